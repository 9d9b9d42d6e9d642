// The operating-system services the portable logic may use. Portable code
// includes only this header, never an OS header; the Win32 program installs
// the real implementation, native tests the in-memory one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvin {

class Platform {
public:
    virtual ~Platform() = default;

    // Full path of the running executable, UTF-8, with the platform's separators
    // ("C:\\Program Files\\Zelvin\\Zelvin.exe" on Windows).
    virtual std::string ExecutablePath() = 0;

    // One line on the debug-output channel.
    virtual void DebugOutput(std::string_view line) = 0;

    // Loads a library from exactly this path, never through a search order.
    // Returns nullptr when it does not load.
    virtual void* LoadLibraryFromPath(const std::string& fullPath) = 0;
    // The address of a named export, or nullptr.
    virtual void* FindExport(void* library, const char* name) = 0;

    // The whole file as bytes; nullopt when it cannot be read.
    virtual std::optional<std::string> ReadWholeFile(const std::string& path) = 0;
    // At most the first maxBytes + 1 bytes of the file, so that a caller
    // sees a file larger than it takes without holding all of it; nullopt
    // when it cannot be read.
    virtual std::optional<std::string> ReadFileStart(const std::string& path, size_t maxBytes);
    // Replaces the file with these bytes as a whole: they go to a temporary
    // file beside it first, which then takes its place, so a failure midway
    // leaves the old file as it was. False when the file cannot be written.
    virtual bool WriteWholeFile(const std::string& path, std::string_view bytes) = 0;

    // The system default language identifier (LANGID), e.g. 0x0409.
    virtual uint16_t SystemDefaultLanguage() = 0;

    // --- Event log time stamps and the help file of the configuration sheet ---
    struct CalendarTime {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    // A UTC time stamp in 100-ns intervals since 1 January 1601 as local
    // calendar fields under the current time-zone setting; nullopt when the
    // value cannot be converted.
    virtual std::optional<CalendarTime> UtcFileTimeToLocalCalendar(uint64_t fileTime);
    // Opens a document with the shell's "open" verb in a normal window owned
    // by ownerWindow (a native window handle, may be null).
    virtual bool ShellOpen(const std::string& /*path*/, void* /*ownerWindow*/) { return false; }
    // The calling thread's last error code, as the system left it after the
    // most recent call that failed (what a failure trace reports).
    virtual uint32_t LastErrorCode() { return 0; }

    // --- The About page: version resources, file times, network adapters ---
    struct FileVersion {
        uint32_t fileVersionMS = 0;  // the fixed file version, most significant half
        uint32_t fileVersionLS = 0;
        std::string legalCopyright;  // "\\StringFileInfo\\040904B0\\LegalCopyright", UTF-8; empty when absent
    };
    // nullopt when the file does not exist or has no version resource.
    virtual std::optional<FileVersion> FileVersionResource(const std::string& /*path*/) { return std::nullopt; }
    // Last modification time in 100-ns intervals since 1601 UTC; nullopt
    // when the file's status cannot be read.
    virtual std::optional<uint64_t> FileModificationTime(const std::string& /*path*/) { return std::nullopt; }
    struct NetworkAdapter {
        std::string hardwareAddress;  // raw bytes, as long as the system reports it
        std::string ipAddress;        // first IPv4 address, dotted
        std::string ipMask;           // its mask
        std::string gateway;          // first gateway
    };
    // The system's network adapters with their IPv4 settings; nullopt when the
    // list cannot be had.
    virtual std::optional<std::vector<NetworkAdapter>> NetworkAdapters() { return std::nullopt; }
};

// Calendar fields of a time stamp in 100-ns intervals since 1 January 1601,
// shifted by offsetSeconds; nullopt past year 9999.
std::optional<Platform::CalendarTime> CalendarFromFileTime(uint64_t fileTime, int64_t offsetSeconds);

// The process-wide platform. Set once at start (or by a test fixture).
Platform& CurrentPlatform();
void SetCurrentPlatform(Platform* platform);

}  // namespace zelvin
