/*
 * Tests the /proc parsers, the path match and Judge with tables of texts and expected results. A
 * FakeProc fixture builds a small /proc-shaped tree in a temporary folder to test FindProcesses
 * and SampleProcess. Those tests check that only the started program is found, that figures are
 * summed over threads, and that parts removed mid-read are left out. Each table case carries a
 * label streamed into its failure message.
 */
#include "app/win32/bench/host/host_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zelvin::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each case pairs a status text with the count VoluntarySwitches should return, or nullopt.
TEST(HostSample, VoluntarySwitchesAreReadFromTheirOwnLineOnly) {
    struct Case {
        const char* what;
        std::string status;
        std::optional<std::uint64_t> expected;
    };
    // "involuntary first" tests the line-start check; "first line, no newline" covers a match at
    // offset 0, the end with no newline, and the two leading spaces ParseNumber skips.
    const Case cases[] = {
        {"both counts", "Name:\tZelvin.exe\nvoluntary_ctxt_switches:\t1234\nnonvoluntary_ctxt_switches:\t7\n", 1234},
        {"involuntary first", "nonvoluntary_ctxt_switches:\t7\nvoluntary_ctxt_switches:\t9\n", 9},
        {"only involuntary", "Name:\tx\nnonvoluntary_ctxt_switches:\t7\n", std::nullopt},
        {"first line, no newline at the end", "voluntary_ctxt_switches:  42", 42},
        {"not a number", "voluntary_ctxt_switches:\tmany\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    // The label is streamed so a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(VoluntarySwitches(c.status), c.expected) << c.what;
}

TEST(HostSample, CpuTicksAreCountedFromTheLastParenthesis) {
    struct Case {
        const char* what;
        std::string stat;
        std::optional<std::uint64_t> expected;
    };
    // S is field 3, 1 to 10 are fields 4 to 13, and 250 and 40 are fields 14 and 15, giving 290.
    const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 250 40 0 0 20 0 7\n";
    // In "(a) b (c d)" the last ')' is the one after d, so the tail is counted the same as for the
    // plain name.
    const Case cases[] = {
        {"plain name", "4242 (Zelvin.exe)" + tail, 290},
        {"name with spaces and parentheses", "4242 (a) b (c d)" + tail, 290},
        {"cut short", "4242 (Zelvin.exe) S 1 2 3", std::nullopt},
        {"no name", "4242 Zelvin.exe S", std::nullopt},
        {"times not numbers", "1 (x) S 1 2 3 4 5 6 7 8 9 10 u s\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CpuTicks(c.stat), c.expected) << c.what;
}

TEST(HostSample, AProgramIsKnownByItsWholePathNeverByItsName) {
    const std::string path = "/tmp/tmp.Ab12/Zelvin.exe";
    struct Case {
        std::string cmdline;
        bool runs;
    };
    // The string literals with the s suffix keep embedded NULs that a const char* would cut off.
    const Case cases[] = {
        {"/tmp/tmp.Ab12/Zelvin.exe\0-S\0"s, true},
        {"Z:\\tmp\\tmp.Ab12\\Zelvin.exe\0-S\0"s, true},
        {"z:\\TMP\\tmp.ab12\\zelvin.EXE\0"s, true},
        {"Z:\\tmp\\tmp.Ab12\\Zelvin.exe"s, true},
        // Another run's copy, or the name alone, is someone else's process.
        {"Z:\\tmp\\tmp.Other\\Zelvin.exe\0-S\0"s, false},
        {"Zelvin.exe\0"s, false},
        {"C:\\tmp\\tmp.Ab12\\Zelvin.exe\0"s, false},
        {"/usr/bin/wine\0/tmp/tmp.Ab12/Zelvin.exe\0"s, false},
        {"Z:\\tmp\\tmp.Ab12\\Zelvin.exe.bak\0"s, false},
        {""s, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RunsProgram(c.cmdline, path), c.runs) << c.cmdline;
    // The relative path is refused before the cmdline is looked at.
    EXPECT_FALSE(RunsProgram("Zelvin.exe\0"s, "Zelvin.exe")) << "a bare name is never a path";
}

TEST(HostSample, VerdictsAllowTheGivenNoiseAndNothingMore) {
    struct Case {
        double program, baseline, ratio, slack;
        Verdict expected;
    };
    // The cases sit on either side of each boundary. 1.3 against 1.0 × 1.3 is equal and Met. 0
    // against 0 is Met. A negative or NaN figure is Unknown.
    const Case cases[] = {
        {1.0, 1.0, 1.0, 0.0, Verdict::Met},       {1.01, 1.0, 1.0, 0.0, Verdict::Missed},
        {1.3, 1.0, 1.3, 0.0, Verdict::Met},       {1.31, 1.0, 1.3, 0.0, Verdict::Missed},
        {1.5, 1.0, 1.0, 0.5, Verdict::Met},       {1.6, 1.0, 1.0, 0.5, Verdict::Missed},
        {0.0, 0.0, 1.0, 0.0, Verdict::Met},       {-1.0, 1.0, 1.0, 0.0, Verdict::Unknown},
        {1.0, -1.0, 1.0, 0.0, Verdict::Unknown},  {std::nan(""), 1.0, 1.0, 0.0, Verdict::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Judge(c.program, c.baseline, c.ratio, c.slack), c.expected)
            << c.program << " against " << c.baseline << " x " << c.ratio << " + " << c.slack;
    }
}

// A /proc of its own: one process of two threads, one running another program.
class FakeProc : public ::testing::Test {
protected:
    void SetUp() override {
        // The tree goes under ZELVIN_TEST_TMP when set, else the system temp folder, in a folder
        // named by gtest's random seed.
        const char* tmp = std::getenv("ZELVIN_TEST_TMP");
        root_ = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
                ("host_sample_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Leftovers from an earlier run with the same seed are cleared first.
        fs::remove_all(root_);
        // Pid 100 gets threads 100 and 101 with 5 and 7 switches; pid 200 runs another program.
        Process(100, "Z:\\w\\Zelvin.exe\0-S\0"s, {5, 7});
        Process(200, "Z:\\w\\other.exe\0"s, {1});
    }
    void TearDown() override { fs::remove_all(root_); }

    void Process(int pid, const std::string& cmdline, std::initializer_list<int> threadSwitches) {
        const fs::path dir = root_ / std::to_string(pid);
        fs::create_directories(dir);
        std::ofstream(dir / "cmdline", std::ios::binary) << cmdline;
        // 30 and 12 are fields 14 and 15, so every fake process has 42 ticks.
        std::ofstream(dir / "stat") << pid << " (x) S 1 2 3 4 5 6 7 8 9 10 30 12 0\n";
        // Thread ids start at the pid, as the main thread's does.
        int tid = pid;
        for (int switches : threadSwitches) {
            fs::create_directories(dir / "task" / std::to_string(tid));
            std::ofstream(dir / "task" / std::to_string(tid) / "status")
                << "Name:\tx\nvoluntary_ctxt_switches:\t" << switches << "\nnonvoluntary_ctxt_switches:\t99\n";
            ++tid;
        }
    }

    fs::path root_;
};

TEST_F(FakeProc, FindsOnlyTheProgramItStartedAndSumsAllItsThreads) {
    // A non-numeric entry must be skipped without stopping the walk.
    fs::create_directories(root_ / "self");  // not a process id
    EXPECT_EQ(FindProcesses(root_, "/w/Zelvin.exe"), std::vector<int>{100});
    const std::optional<HostSample> sample = SampleProcess(root_, 100);
    ASSERT_TRUE(sample);
    // 5 + 7 from the two threads; 42 is 30 + 12 from stat.
    EXPECT_EQ(sample->voluntarySwitches, 12u);
    EXPECT_EQ(sample->cpuTicks, 42u);
    EXPECT_EQ(sample->threads, 2);
}

TEST_F(FakeProc, AThreadOrProcessThatEndedWhileReadIsLeftOut) {
    // The thread's folder stays but its status is gone, as for a thread that ended mid-walk.
    fs::remove(root_ / "100" / "task" / "101" / "status");
    const std::optional<HostSample> sample = SampleProcess(root_, 100);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->voluntarySwitches, 5u);
    EXPECT_EQ(sample->threads, 1);

    fs::remove_all(root_ / "100");
    // With no stat left, SampleProcess returns nullopt before looking at threads.
    EXPECT_FALSE(SampleProcess(root_, 100));
    // Pid 200 is still there but runs other.exe, so nothing is found.
    EXPECT_TRUE(FindProcesses(root_, "/w/Zelvin.exe").empty());
    // A pid that never existed is treated like one that ended.
    EXPECT_FALSE(SampleProcess(root_, 12345));
}

}  // namespace
}  // namespace zelvin::bench
