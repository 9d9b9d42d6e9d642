// What the About page shows: versions and dates of the program, the driver
// library and the adapter's driver file, the EEPROM and firmware versions,
// the adapter's MAC address and the IPv4 settings of the network interface
// that has that address.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CNvApApi;

struct AboutTexts {
    std::string utilityVersion, utilityDate, legalCopyright;
    std::string libraryVersion, libraryDate;
    std::string driverPath;  // as the driver named it
    std::string driverVersion, driverDate;
    std::string eepromVersion;
    bool eepromShown = false;
    std::string firmwareVersion;
    bool firmwareShown = false;
    std::array<unsigned char, 6> mac{};
    std::string macAddress;
};

struct IpTexts {
    std::string address, mask, gateway;
    bool operator==(const IpTexts&) const = default;
};

// "%d.%d.%d.%d" of the fixed file version's four 16-bit parts.
std::string FormatFileVersion(std::uint32_t versionMS, std::uint32_t versionLS);
// "%m-%d-%Y" of a UTC file time in the platform's local time; empty when it
// cannot be converted.
std::string FormatFileDate(std::uint64_t fileTime);
// "%d.%d" of two version bytes, in the order given.
std::string FormatVersionBytes(unsigned first, unsigned second);
// A file beside the executable: everything up to and including the last
// backslash, then `fileName`.
std::string PathBeside(const std::string& executablePath, const std::string& fileName);
// The driver library's path beside the executable.
std::string LibraryPathBeside(const std::string& executablePath);

// Version and date of one file, as the page shows them; both empty without
// a version resource, the date empty when the file's status cannot be read.
struct FileVersionTexts {
    std::string version, date, legalCopyright;
    bool hasResource = false;
};
FileVersionTexts ReadFileVersionTexts(const std::string& path);
// A 32-bit program on a 64-bit system (generation 8, or 10 and later) must
// switch the file-system redirection off to read the real system folder.
bool DriverFileNeedsRedirectionOff(int winOS, bool isWow64);

// The platform's redirection switch; tests watch it.
struct FsRedirection {
    std::function<int()> enable;
    std::function<int()> disable;
};
FsRedirection SystemFsRedirection();

// Reads everything the page shows once: the version resources and file
// times through the platform, then the driver's answers.
AboutTexts ReadAboutTexts(CNvApApi& api, const FsRedirection& redirection = SystemFsRedirection());

// The IPv4 address, mask and gateway of the last network interface whose
// 6-byte hardware address is `mac`; empty texts when there is none (an
// all-zero address matches nothing) or the list cannot be had.
IpTexts ReadIpTexts(const std::array<unsigned char, 6>& mac);
