// The private-profile reader and the settings loader on a file of any bytes:
// every value comes back as UTF-8 that fits the caller's buffer, and every
// setting as one of its allowed values.
#include <cstddef>
#include <cstdint>

#include "core/profile.h"
#include "core/settings.h"
#include "fuzz/fuzz_check.h"
#include "platform/memory/memory_platform.h"

namespace {

struct Lookup {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Names as the program asks for them, and a few the files are likely to hold.
constexpr Lookup kLookups[] = {
    {"Settings", "DebugMode", "0"},  {"Advance", "WaitforDriverInitialized", "5"},
    {"NvSwap", "UTILITY_FILE_NAME", "Corvella_WLAN_Utility"},
    {"Strings", "IDS_OK", ""},       {"Font", "FaceName", "Trebuchet MS"},
    {"Font", "CharSet", "DEFAULT_CHARSET"}, {"s", "k", "  default  "}, {"", "", ""},
};

constexpr size_t kBufferSizes[] = {1, 2, 64, 256, 512};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelvin::MemoryPlatform platform;
    zelvin::SetCurrentPlatform(&platform);
    const std::string path = "C:\\Zelvin\\Zelvin.ini";
    platform.files[path] = std::string(reinterpret_cast<const char*>(data), size);

    const ProfileFile file(path);
    for (const Lookup& lookup : kLookups) {
        for (size_t buffer : kBufferSizes) {
            const std::string value = file.GetString(lookup.section, lookup.key, lookup.defaultValue, buffer);
            FUZZ_CHECK(IsUtf8(value));
            FUZZ_CHECK(Utf16Units(value) <= buffer - 1);
            FUZZ_CHECK(value == GetProfileString(path, lookup.section, lookup.key, lookup.defaultValue, buffer));
        }
    }

    ProgramSettings settings;
    LoadSettings(settings);
    FUZZ_CHECK(settings.utilityFileName.size() <= 63 * 3);
    FUZZ_CHECK(!settings.utilityFileName.empty() && !settings.shortcutFolderName.empty() &&
               !settings.shortcutUiName.empty());
    if (settings.select11nDialog) FUZZ_CHECK(settings.txRate && settings.htSetting);

    zelvin::SetCurrentPlatform(nullptr);
    return 0;
}
