// The real platform's file writes under Windows (Wine in the test command).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace zelvin {
namespace {

// Each wide character is narrowed by a plain cast, so the result is right only for an all-ASCII
// temporary path. GetTempPathW ends the path with a backslash, so names are appended directly.
std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    std::string path;
    for (const wchar_t* p = buffer; *p; ++p) path.push_back(static_cast<char>(*p));
    return path;
}

TEST(Win32PlatformFiles, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    Platform& platform = CurrentPlatform();
    const std::string path = TempFolder() + "zelvin_write_test.txt";
    ASSERT_TRUE(platform.WriteWholeFile(path, "a longer first content\r\n"));
    // The second content is shorter and holds a NUL byte. Reading it back checks that no tail of
    // the first content is left and that binary bytes pass through unchanged.
    ASSERT_TRUE(platform.WriteWholeFile(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(platform.ReadWholeFile(path), std::string("second\0bytes", 12));
    EXPECT_FALSE(platform.ReadWholeFile(path + ".new").has_value());
    DeleteFileA(path.c_str());
}

TEST(Win32PlatformFiles, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    Platform& platform = CurrentPlatform();
    const std::string path = TempFolder() + "zelvin_no_such_folder\\settings.txt";
    // The temporary file cannot be created in a folder that does not exist, so the write fails
    // before anything is made.
    EXPECT_FALSE(platform.WriteWholeFile(path, "x"));
    EXPECT_FALSE(platform.ReadWholeFile(path).has_value());
}

}  // namespace
}  // namespace zelvin
