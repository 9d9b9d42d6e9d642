/*
 * Collects the texts the About page shows. ReadAboutTexts reads the version resource and
 * modification date of the running executable, then of the driver library beside it, then of the
 * driver file whose path the driver reports. File-system redirection is off only around that last
 * read. It then asks the driver for the EEPROM version, the MAC address and, for some models, the
 * firmware version. ReadIpTexts then looks for the network interface whose hardware address equals
 * the MAC that ReadAboutTexts stored.
 */
#include "monitor/about_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/format.h"
#include "core/nvap_binding.h"
#include "core/value_helpers.h"
#include "monitor/station_table.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kDriverPathBytes = 256;

// Asks for the selected adapter's driver path into a zeroed 256-byte buffer. Forcing the last byte
// to NUL caps the path at 255 characters, even when the driver fills the whole buffer without a
// terminator.
std::string DriverPath(CNvApApi& api) {
    char path[kDriverPathBytes] = {};
    api.NVAP_GetDriverPath(&api.m_SelectedAdapter, path);
    path[kDriverPathBytes - 1] = '\0';  // whatever the driver wrote
    return path;
}

}  // namespace

std::string FormatFileVersion(std::uint32_t versionMS, std::uint32_t versionLS) {
    return FormatString("%d.%d.%d.%d", static_cast<int>(versionMS >> 16), static_cast<int>(versionMS & 0xFFFF),
                        static_cast<int>(versionLS >> 16), static_cast<int>(versionLS & 0xFFFF));
}

// The platform turns the UTC file time into local calendar fields, which are printed
// month-day-year. A failed conversion gives an empty string.
std::string FormatFileDate(std::uint64_t fileTime) {
    const auto local = zelvin::CurrentPlatform().UtcFileTimeToLocalCalendar(fileTime);
    if (!local) return {};
    return FormatString("%02d-%02d-%04d", local->month, local->day, local->year);
}

std::string FormatVersionBytes(unsigned first, unsigned second) {
    return FormatString("%d.%d", static_cast<int>(first), static_cast<int>(second));
}

// Keeps everything up to and including the last backslash, so C:\a\b.exe with x.dll gives
// C:\a\x.dll. A path without a backslash gives the bare file name.
std::string PathBeside(const std::string& executablePath, const std::string& fileName) {
    const std::size_t slash = executablePath.rfind('\\');
    const std::string folder = slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1);
    return folder + fileName;
}

std::string LibraryPathBeside(const std::string& executablePath) { return PathBeside(executablePath, "NvAPAPI.dll"); }

// The date is read only after a version resource is found, so a file without one leaves every
// field empty and hasResource false.
FileVersionTexts ReadFileVersionTexts(const std::string& path) {
    FileVersionTexts row;
    zelvin::Platform& platform = zelvin::CurrentPlatform();
    const std::optional<zelvin::Platform::FileVersion> version = platform.FileVersionResource(path);
    if (!version) return row;
    row.hasResource = true;
    row.version = FormatFileVersion(version->fileVersionMS, version->fileVersionLS);
    row.legalCopyright = version->legalCopyright;
    if (const std::optional<std::uint64_t> modified = platform.FileModificationTime(path)) {
        row.date = FormatFileDate(*modified);
    }
    return row;
}

// True only for a WOW64 process on OS generation 8 or 10 and above. Generation 9 and those below 8
// never switch.
bool DriverFileNeedsRedirectionOff(int winOS, bool isWow64) {
    return (winOS >= 10 || winOS == 8) && isWow64;
}

FsRedirection SystemFsRedirection() {
    return FsRedirection{&EnableWow64FsRedirection, &DisableWow64FsRedirection};
}

AboutTexts ReadAboutTexts(CNvApApi& api, const FsRedirection& redirection) {
    AboutTexts texts;
    const std::string executable = zelvin::CurrentPlatform().ExecutablePath();
    const FileVersionTexts utility = ReadFileVersionTexts(executable);
    // The library beside the executable is read only when the executable has a version resource.
    // Otherwise the library rows stay empty.
    if (utility.hasResource) {
        texts.utilityVersion = utility.version;
        texts.utilityDate = utility.date;
        texts.legalCopyright = utility.legalCopyright;
        const FileVersionTexts library = ReadFileVersionTexts(LibraryPathBeside(executable));
        texts.libraryVersion = library.version;
        texts.libraryDate = library.date;
    }

    const std::string driverPath = DriverPath(api);
    texts.driverPath = driverPath;
    const int winOS = api.NVAP_GetWinOS();
    const bool isWow64 = api.NVAP_IsWow64() != 0;
    const bool redirectionOff = DriverFileNeedsRedirectionOff(winOS, isWow64);
    // Enable is called first, then disable, so the driver-file read below is the only one made
    // with redirection off.
    if (redirectionOff) {
        redirection.enable();
        redirection.disable();
    }
    const FileVersionTexts driver = ReadFileVersionTexts(driverPath);
    // Left off, the redirection would send this thread's later loads of
    // system libraries to the 64-bit folder.
    if (redirectionOff) redirection.enable();
    texts.driverVersion = driver.version;
    texts.driverDate = driver.date;

    unsigned char eeprom[2] = {};
    // Only the low byte of the result decides success, so a result of 0x100 hides the EEPROM row.
    if ((api.NVAP_GetEEPROMVer(eeprom) & 0xFF) != 0) {
        texts.eepromVersion = FormatVersionBytes(eeprom[0], eeprom[1]);
        texts.eepromShown = true;
    }

    // Because of the zero fill, an address the driver never writes shows as 00-00-00-00-00-00, and
    // ReadIpTexts then matches no interface.
    texts.mac.fill(0);
    api.NVAP_GetMacAddrs(texts.mac.data());
    texts.macAddress = FormatMacAddress(texts.mac.data());

    int model = 0;
    // Firmware is asked for only when the model query succeeds and the model is 2 to 8 inclusive.
    // Any nonzero firmware result counts as success, and the bytes are shown second byte first.
    if (api.NVAP_GetCurrentDeviceModel(&model) && model >= 2 && model <= 8) {
        unsigned char firmware[2] = {};
        if (api.NVAP_GetFirmwareVer(firmware) != 0) {
            texts.firmwareVersion = FormatVersionBytes(firmware[1], firmware[0]);
            texts.firmwareShown = true;
        }
    }
    return texts;
}

IpTexts ReadIpTexts(const std::array<unsigned char, 6>& mac) {
    IpTexts texts;
    const auto adapters = zelvin::CurrentPlatform().NetworkAdapters();
    if (!adapters) return texts;
    if (adapters->empty()) {
        std::fputs("\n No Interfaces Present.\n", stdout);
        return texts;
    }
    // This check comes after the empty-list case. An all-zero MAC therefore returns empty texts,
    // even when an interface's address is also all zeros.
    if (std::all_of(mac.begin(), mac.end(), [](unsigned char b) { return b == 0; })) return texts;
    const std::string wanted(reinterpret_cast<const char*>(mac.data()), mac.size());
    // Hardware addresses compare as whole byte strings, so a longer or shorter address never
    // matches. When several interfaces match, the last one's values remain.
    for (const zelvin::Platform::NetworkAdapter& adapter : *adapters) {
        if (adapter.hardwareAddress != wanted) continue;
        texts.address = adapter.ipAddress;
        texts.mask = adapter.ipMask;
        texts.gateway = adapter.gateway;
    }
    return texts;
}
