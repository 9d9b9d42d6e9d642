/*
 * Google Test cases that drive GetProfileString and ProfileFile through an in-memory platform.
 * Each test installs that platform with SetCurrentPlatform before any read and clears it at the
 * end. Table-driven cases cover the lookup rules, cutting to the buffer, bad files with their
 * problem and trace line, and the read-size limit. Each case writes the file under kPath first,
 * then reads it.
 */
#include "core/profile.h"

#include <gtest/gtest.h>

#include "core/nvap_binding.h"
#include "core/testing/scoped_globals.h"
#include "platform/memory/memory_platform.h"

namespace {

// Every byte of a literal that holds NULs, without its terminator.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    // The length comes from the array size, so embedded NULs are kept and only the final
    // terminator is dropped.
    return std::string(literal, N - 1);
}

const char kPath[] = "C:\\Apps\\test.ini";

class ProfileTest : public ::testing::Test {
protected:
    // Every read in the fixture goes to platform_; TearDown clears the pointer so no later test
    // uses the fixture's platform after it is destroyed.
    void SetUp() override { zelvin::SetCurrentPlatform(&platform_); }
    void TearDown() override { zelvin::SetCurrentPlatform(nullptr); }

    std::string Read(const std::string& file, std::string_view section, std::string_view key,
                     std::string_view defaultValue = "dflt", size_t bufferChars = 256) {
        // Each call replaces the file's content; the default "dflt" lets a case tell a miss from
        // an empty value.
        platform_.files[kPath] = file;
        return GetProfileString(kPath, section, key, defaultValue, bufferChars);
    }

    zelvin::MemoryPlatform platform_;
};

struct LookupCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;
};

// Streaming each case's name makes a failure report which row broke.
TEST_F(ProfileTest, LooksUpValuesLikeTheWindowsReader) {
    const LookupCase cases[] = {
        {"plain", "[S]\r\nK=v\r\n", "S", "K", "v"},
        {"section and key ignore case", "[SeTTings]\nDebugMode=1\n", "settings", "DEBUGMODE", "1"},
        {"blanks around names and value", "  [S]  \n \t K \t=  some value \t\n", "S", "K", "some value"},
        {"blanks around the query names", "[S]\nK=v\n", " S ", " K ", "v"},
        {"key with blank inside", "[Page]\n11n Setting = 1\n", "Page", "11n Setting", "1"},
        {"double quotes removed", "[S]\nK=\"  quoted  \"\n", "S", "K", "  quoted  "},
        {"single quotes removed", "[S]\nK='x'\n", "S", "K", "x"},
        {"only one pair removed", "[S]\nK=\"\"x\"\"\n", "S", "K", "\"x\""},
        {"mismatched quotes kept", "[S]\nK='x\"\n", "S", "K", "'x\""},
        {"lone quote kept", "[S]\nK=\"\n", "S", "K", "\""},
        {"empty quotes give empty", "[S]\nK=\"\"\n", "S", "K", ""},
        {"empty value is not the default", "[S]\nK=\n", "S", "K", ""},
        {"first key wins", "[S]\nK=first\nK=second\n", "S", "K", "first"},
        {"value keeps later equals signs", "[S]\nK=a=b\n", "S", "K", "a=b"},
        {"key without equals gives default", "[S]\nK\nK=later\n", "S", "K", "dflt"},
        {"missing key", "[S]\nOther=1\n", "S", "K", "dflt"},
        {"missing section", "[T]\nK=1\n", "S", "K", "dflt"},
        {"key in another section", "[T]\nK=t\n[S]\nX=1\n", "S", "K", "dflt"},
        {"later section not searched", "[S]\nX=1\n[T]\nK=t\n", "S", "K", "dflt"},
        {"repeated section not read", "[S]\nX=1\n[S]\nK=2\n", "S", "K", "dflt"},
        {"key before any section", "K=0\n[S]\nK=1\n", "S", "K", "1"},
        {"prefix of a name does not match", "[Settings]\nDebugModeX=1\n", "Setting", "DebugMode", "dflt"},
        {"comment after section header", "[S] ; note\nK=v\n", "S", "K", "v"},
        {"bracket without close is an ordinary line", "[S]\n[broken\nK=v\n", "S", "K", "v"},
        {"carriage returns alone end lines", "[S]\rA=1\rK=v\r", "S", "K", "v"},
        {"no newline at end", "[S]\nK=v", "S", "K", "v"},
        {"utf-8 without byte order mark", "[S]\nK=caf\xC3\xA9\n", "S", "K", "caf\xC3\xA9"},
        {"utf-8 byte order mark", "\xEF\xBB\xBF[S]\nK=\xE7\x84\xA1\n", "S", "K", "\xE7\x84\xA1"},
        {"utf-16le byte order mark",
         Bytes("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE9\0\n\0"), "S", "K", "\xC3\xA9"},
        {"utf-16be byte order mark", Bytes("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0v"), "S", "K", "v"},
        {"empty file", "", "S", "K", "dflt"},
        {"value starting with equals", "[S]\nK==v\n", "S", "K", "=v"},
        {"first key wins whatever its case", "[S]\nk=1\nK=2\n", "S", "K", "1"},
        {"blank value", "[S]\nK=   \n", "S", "K", ""},
        {"outer quotes only", "[S]\nK=\"a\" b\"\n", "S", "K", "a\" b"},
        {"blanks inside the brackets", "[ S ]\nK=v\n", "S", "K", "v"},
        {"inline comment is part of the value", "[S]\nK=v ; note\n", "S", "K", "v ; note"},
        {"commented-out key is another key", "[S]\n;K=old\nK=v\n", "S", "K", "v"},
    };
    for (const auto& c : cases) {
        // Every row uses the fixture's defaults: "dflt" and a 256-unit buffer.
        EXPECT_EQ(Read(c.file, c.section, c.key), c.expected) << c.name;
    }
}

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
    // The path was never written into platform.files, so the file is missing.
    EXPECT_EQ(GetProfileString("C:\\nowhere\\absent.ini", "S", "K", "5", 64), "5");
}

TEST_F(ProfileTest, DefaultLosesTrailingBlanksOnly) {
    // Leading and inner blanks of the default are kept; only the two trailing spaces go.
    EXPECT_EQ(Read("", "S", "K", "  d e  "), "  d e");
}

struct CutCase {
    const char* name;
    std::string file;
    const char* defaultValue;
    size_t bufferChars;
    const char* expected;
};

TEST_F(ProfileTest, CutsToTheBufferWithoutSplittingCharacters) {
    const CutCase cases[] = {
        {"fits exactly", "[S]\nK=abc\n", "", 4, "abc"},
        {"one too long", "[S]\nK=abcd\n", "", 4, "abc"},
        {"buffer of one holds only the terminator", "[S]\nK=abc\n", "", 1, ""},
        {"buffer of zero", "[S]\nK=abc\n", "", 0, ""},
        {"quoted value cut after the quotes go", "[S]\nK=\"abcdef\"\n", "", 4, "abc"},
        {"default is cut too", "", "abcdef", 3, "ab"},
        // U+00E9 is one unit; U+1F4F6 is a surrogate pair and is dropped whole.
        {"two-byte character counts once", "[S]\nK=\xC3\xA9\xC3\xA9\xC3\xA9\n", "", 3, "\xC3\xA9\xC3\xA9"},
        {"pair not split", "[S]\nK=a\xF0\x9F\x93\xB6\n", "", 3, "a"},
        {"pair kept when it fits", "[S]\nK=a\xF0\x9F\x93\xB6\n", "", 4, "a\xF0\x9F\x93\xB6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.file, "S", "K", c.defaultValue, c.bufferChars), c.expected) << c.name;
    }
}

TEST_F(ProfileTest, LongValueIsCutAtTheCapacity) {
    const std::string longValue(1000, 'x');
    // A 64-unit buffer holds 63 characters; a 2000-unit buffer holds all 1000.
    EXPECT_EQ(Read("[S]\nK=" + longValue + "\n", "S", "K", "", 64), std::string(63, 'x'));
    EXPECT_EQ(Read("[S]\nK=" + longValue + "\n", "S", "K", "", 2000), longValue);
}

// Counts the file reads, so a reader that goes back to the disk per value shows.
class CountingPlatform : public zelvin::MemoryPlatform {
public:
    // Counts each ReadWholeFile call before passing it on to the memory platform.
    std::optional<std::string> ReadWholeFile(const std::string& path) override {
        ++reads;
        return MemoryPlatform::ReadWholeFile(path);
    }
    int reads = 0;
};

TEST(ProfileFileTest, ReadsTheFileOnceForManyLookups) {
    CountingPlatform platform;
    zelvin::SetCurrentPlatform(&platform);
    // The second [Strings] header holds IDS_C, which the lookups must never reach.
    platform.files[kPath] = "[Font]\nFaceName=\"Tahoma\"\n[Strings]\nIDS_A=first\nIDS_B=second\n[Strings]\nIDS_C=x\n";
    const ProfileFile file(kPath);
    // The content is changed after construction; the lookups below must still see the first
    // content.
    platform.files[kPath] = "[Strings]\nIDS_A=changed\n";  // later edits are not seen

    EXPECT_EQ(file.GetString("Strings", "IDS_B", "", 512), "second");
    EXPECT_EQ(file.GetString("strings", "ids_a", "", 512), "first");
    EXPECT_EQ(file.GetString("Font", "FaceName", "Trebuchet MS", 512), "Tahoma");
    EXPECT_EQ(file.GetString("Strings", "IDS_C", "none  ", 512), "none");  // repeated section stays unread
    // A 4-unit buffer leaves 3 units, so "first" becomes "fir".
    EXPECT_EQ(file.GetString("Strings", "IDS_A", "", 4), "fir");
    EXPECT_EQ(file.GetString("Strings", "IDS_A", "", 0), "");
    EXPECT_EQ(platform.reads, 1);
    zelvin::SetCurrentPlatform(nullptr);
}

// Puts a NUL byte after each character, after an FF FE mark; this is valid little-endian UTF-16
// only for ASCII input.
std::string Utf16LittleEndianWithMark(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Files a user can break: too large, cut off, binary, in another encoding.
// Each is read as far as it can be, the rest takes the defaults, and what is
// wrong with the file is traced.
TEST(ProfileFileTest, BadFilesGiveDefaultsAndATrace) {
    const std::string good = "[S]\r\nK=v\r\n";
    const struct {
        const char* name;
        std::string file;
        ProfileFileProblem problem;
        const char* valueOfK;  // "dflt" when the key is not read
        const char* traced;    // part of the trace line; empty: none
    } cases[] = {
        {"larger than the limit", good + std::string(kMaxProfileFileBytes, ';'), ProfileFileProblem::TooLarge,
         "dflt", "is not read"},
        {"exactly at the limit", good + std::string(kMaxProfileFileBytes - good.size(), ';'), ProfileFileProblem::None,
         "v", ""},
        {"truncated in the middle of the key's line", "[S]\r\nK=v\r\n[T]\r\nX=", ProfileFileProblem::None, "v", ""},
        {"truncated in the middle of the key's name", "[S]\r\nL=1\r\nK", ProfileFileProblem::None, "dflt", ""},
        {"binary after the key", good + Bytes("\x00\x01\xFF\xFE\x80 junk"), ProfileFileProblem::NotText, "v",
         "not UTF-8"},
        {"Latin-1 value", "[S]\nK=caf\xE9\n", ProfileFileProblem::NotText, "caf\xEF\xBF\xBD", "not UTF-8"},
        {"UTF-16 with a byte-order mark", Utf16LittleEndianWithMark(good), ProfileFileProblem::None, "v", ""},
        {"UTF-16 without a mark", Utf16LittleEndianWithMark(good).substr(2), ProfileFileProblem::NotText, "dflt",
         "not UTF-8"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + good, ProfileFileProblem::None, "v", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zelvin::MemoryPlatform platform;
        zelvin::SetCurrentPlatform(&platform);
        platform.files[kPath] = c.file;
        // debugMode is set true for each case before the file is read, when the trace is written.
        ScopedGlobal<bool> debugMode(NVAPAPI.m_Settings.debugMode, true);
        const ProfileFile file(kPath);
        EXPECT_EQ(file.Problem(), c.problem);
        EXPECT_EQ(file.GetString("S", "K", "dflt", 256), c.valueOfK);
        // Only the last trace line is checked; a case without a trace compares against "".
        const std::string traced = platform.debugLines.empty() ? "" : platform.debugLines.back();
        // A non-empty traced field must appear in the trace; an empty one demands no trace at all.
        if (*c.traced) EXPECT_NE(traced.find(c.traced), std::string::npos) << traced;
        else EXPECT_TRUE(platform.debugLines.empty()) << traced;
        // The platform is local to the loop body, so the pointer is cleared before it goes out of
        // scope.
        zelvin::SetCurrentPlatform(nullptr);
    }
}

// The platform hands the reader no more than it takes, however large the file.
class LargeFilePlatform : public zelvin::MemoryPlatform {
public:
    // Any request for the whole file fails the test.
    std::optional<std::string> ReadWholeFile(const std::string&) override {
        ADD_FAILURE() << "the whole file was asked for";
        return std::nullopt;
    }
    std::optional<std::string> ReadFileStart(const std::string&, size_t maxBytes) override {
        asked = maxBytes;
        // Returns one byte more than asked, so the reader sees a file over the limit without a
        // large file existing.
        return std::string(maxBytes + 1, ';');
    }
    size_t asked = 0;
};

TEST(ProfileFileTest, AsksThePlatformForNoMoreThanTheLimit) {
    LargeFilePlatform platform;
    zelvin::SetCurrentPlatform(&platform);
    // The oversized file is not read, so the default comes back, and the size asked for is checked
    // next.
    EXPECT_EQ(GetProfileString(kPath, "S", "K", "dflt", 64), "dflt");
    EXPECT_EQ(platform.asked, kMaxProfileFileBytes);
    zelvin::SetCurrentPlatform(nullptr);
}

TEST(ProfileFileTest, MissingFileGivesEveryDefault) {
    zelvin::MemoryPlatform platform;
    zelvin::SetCurrentPlatform(&platform);
    const ProfileFile file("C:\\nowhere\\absent.ini");
    // Path is kept even when the file is missing.
    EXPECT_EQ(file.Path(), "C:\\nowhere\\absent.ini");
    EXPECT_EQ(file.GetString("Font", "CharSet", "DEFAULT_CHARSET", 512), "DEFAULT_CHARSET");
    // An empty default stays empty.
    EXPECT_EQ(file.GetString("Strings", "IDS_OK", "", 512), "");
    zelvin::SetCurrentPlatform(nullptr);
}

}  // namespace
