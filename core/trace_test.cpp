/*
 * Tests TraceOut against an in-memory platform that records debug lines. The tests cover the
 * DebugMode switch, the cutting of long lines, the ring's order and wrap-around, clearing, and
 * writers on several threads. Each test starts and ends with an empty ring, and its settings are
 * restored by ScopedGlobal, so the order the tests run in does not matter.
 */
#include "core/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/nvap_binding.h"
#include "core/testing/scoped_globals.h"
#include "platform/memory/memory_platform.h"

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ring is process-wide, so it is emptied here and again in TearDown to keep one test's
        // lines out of another's counts.
        zelvin::SetCurrentPlatform(&platform_);
        ClearRecentTraceLines();
    }
    void TearDown() override {
        ClearRecentTraceLines();
        zelvin::SetCurrentPlatform(nullptr);
    }

    zelvin::MemoryPlatform platform_;
    // Gives back the process's own settings when the fixture is destroyed, so each test can set
    // debugMode freely.
    ScopedGlobal<ProgramSettings> settings_{NVAPAPI.m_Settings};
};

TEST_F(TraceTest, WritesNothingWhileDebugModeIsOff) {
    NVAPAPI.m_Settings.debugMode = false;
    EXPECT_EQ(TraceOut("[Zelvin] value %d\n", 42), 18);  // still formatted: "[Zelvin] value 42\n"
    EXPECT_TRUE(platform_.debugLines.empty());
}

TEST_F(TraceTest, SendsTheFormattedLineWhenDebugModeIsOn) {
    NVAPAPI.m_Settings.debugMode = true;
    const std::string first = "[Zelvin] HideDlg::OnTimer : G_bDeviceRemoved = 1\n";
    // A null %p is expected to print as zeros, twice as many as a pointer has bytes: 16 on a
    // 64-bit build.
    const std::string second = "[Zelvin] x -5 " + std::string(2 * sizeof(void*), '0') + "\n";
    EXPECT_EQ(TraceOut("[Zelvin] HideDlg::OnTimer : G_bDeviceRemoved = %d\n", 1), static_cast<int>(first.size()));
    EXPECT_EQ(TraceOut("[Zelvin] %s %I64d %p\n", "x", -5LL, static_cast<void*>(nullptr)),
              static_cast<int>(second.size()));
    ASSERT_EQ(platform_.debugLines.size(), 2u);
    EXPECT_EQ(platform_.debugLines[0], first);
    EXPECT_EQ(platform_.debugLines[1], second);
}

TEST_F(TraceTest, CutsALongLineAt511Characters) {
    NVAPAPI.m_Settings.debugMode = true;
    const std::string longText(2000, 'z');
    // The prefix takes 9 characters, so 511 minus 9 leaves 502 'z's, and the cut drops the newline
    // as well.
    EXPECT_EQ(TraceOut("[Zelvin] %s\n", longText.c_str()), 511);
    ASSERT_EQ(platform_.debugLines.size(), 1u);
    EXPECT_EQ(platform_.debugLines[0], "[Zelvin] " + std::string(502, 'z'));
    ASSERT_EQ(RecentTraceLines().size(), 1u);
    EXPECT_EQ(RecentTraceLines()[0], platform_.debugLines[0]);
}

// The ring keeps the newest lines in order whatever DebugMode says; DebugMode
// alone decides what reaches the debug-output channel.
TEST_F(TraceTest, RingKeepsTheNewestLinesInOrderInEitherMode) {
    struct Case {
        bool debugMode;
        int lines;
    };
    // The cases straddle the ring's capacity: below it, exactly at it, one past it, and far past
    // it with debug output on.
    for (const Case c : {Case{false, 5}, Case{true, 5}, Case{false, static_cast<int>(kTraceRingLines)},
                         Case{false, static_cast<int>(kTraceRingLines) + 1}, Case{true, 1000}}) {
        SCOPED_TRACE(testing::Message() << "debugMode " << c.debugMode << ", lines " << c.lines);
        ClearRecentTraceLines();
        platform_.debugLines.clear();
        NVAPAPI.m_Settings.debugMode = c.debugMode;
        for (int i = 0; i < c.lines; ++i) TraceOut("[Zelvin] line %d\n", i);

        const std::vector<std::string> kept = RecentTraceLines();
        const int expectedKept = std::min(c.lines, static_cast<int>(kTraceRingLines));
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(expectedKept));
        const int firstKept = c.lines - expectedKept;
        for (int i = 0; i < expectedKept; ++i) {
            EXPECT_EQ(kept[i], "[Zelvin] line " + std::to_string(firstKept + i) + "\n");
        }
        // The debug channel receives every line while debugMode is on, however many lines the ring
        // drops.
        EXPECT_EQ(platform_.debugLines.size(), c.debugMode ? static_cast<std::size_t>(c.lines) : 0u);
    }
}

TEST_F(TraceTest, ClearingTheRingForgetsEveryLine) {
    TraceOut("[Zelvin] before\n");
    ClearRecentTraceLines();
    EXPECT_TRUE(RecentTraceLines().empty());
    TraceOut("[Zelvin] after\n");
    EXPECT_EQ(RecentTraceLines(), std::vector<std::string>{"[Zelvin] after\n"});
}

// Lines traced from several threads at once arrive whole, and each thread's
// own lines keep their order.
TEST_F(TraceTest, RingTakesLinesFromSeveralThreads) {
    NVAPAPI.m_Settings.debugMode = false;
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) TraceOut("[Zelvin] thread %d line %d\n", t, i);
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::vector<std::string> kept = RecentTraceLines();
    // Four threads wrote 800 lines in all, so the ring must be full.
    ASSERT_EQ(kept.size(), kTraceRingLines);
    int lastSeen[kThreads] = {-1, -1, -1, -1};
    for (const std::string& line : kept) {
        int thread = -1;
        int index = -1;
        // sscanf recovers the thread and the index, and the exact-text check below shows that no
        // line was torn or mixed with another.
        ASSERT_EQ(std::sscanf(line.c_str(), "[Zelvin] thread %d line %d\n", &thread, &index), 2) << line;
        ASSERT_TRUE(thread >= 0 && thread < kThreads) << line;
        EXPECT_EQ(line, "[Zelvin] thread " + std::to_string(thread) + " line " + std::to_string(index) + "\n");
        // Lines from different threads may interleave in any order, so only each thread's own
        // indices must rise.
        EXPECT_GT(index, lastSeen[thread]) << line;
        lastSeen[thread] = index;
    }
}

}  // namespace
