// The real platform on Windows.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/utf.h"
#include "platform/win32/win32_about.h"
#include "platform/win32/win32_text.h"

namespace zelvin {

namespace {

// Implements each Platform call with wide-character Win32 APIs. Paths and text arrive as UTF-8 and
// are converted with ToWide and ToUtf8 at the boundary.
class Win32Platform : public Platform {
public:
    // GetModuleFileNameW returns the full buffer size when it truncates, so a result equal to the
    // size means try again with a doubled buffer (MAX_PATH, then twice that, and so on). A zero
    // result gives an empty string.
    std::string ExecutablePath() override {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (n == 0) return {};
            if (n < path.size()) {
                path.resize(n);
                return ToUtf8(path);
            }
            path.resize(path.size() * 2);
        }
    }

    void DebugOutput(std::string_view line) override { OutputDebugStringW(ToWide(line).c_str()); }

    void* LoadLibraryFromPath(const std::string& fullPath) override {
        // Dependencies resolve from the library's own folder, never the
        // current directory; a relative path is refused outright.
        std::wstring wide = ToWide(fullPath);
        // Only a drive path such as "C:\dir\a.dll" (a colon as the second character) or a path
        // starting with two backslashes gets through. Something like "lib\a.dll" returns null
        // without any load.
        if (wide.size() < 3 || !(wide[1] == L':' || (wide[0] == L'\\' && wide[1] == L'\\'))) return nullptr;
        return LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }

    void* FindExport(void* library, const char* name) override {
        // A null library gives null without calling GetProcAddress.
        if (!library) return nullptr;
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
    }

    std::optional<std::string> ReadWholeFile(const std::string& path) override {
        // Sharing both read and write lets the file be read while another handle has it open for
        // writing.
        HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return std::nullopt;
        std::string bytes;
        char chunk[4096];
        DWORD got = 0;
        bool ok = true;
        while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0) bytes.append(chunk, got);
        CloseHandle(file);
        if (!ok) return std::nullopt;
        return bytes;
    }

    bool WriteWholeFile(const std::string& path, std::string_view bytes) override {
        const std::wstring target = ToWide(path);
        // The bytes go to "<path>.new" first, and the target is replaced only once that file is
        // complete and flushed. If any step fails, the target is left untouched and the temporary
        // is deleted.
        const std::wstring temporary = target + L".new";
        // CREATE_ALWAYS truncates any leftover temporary, and share mode 0 keeps other handles out
        // while it is written.
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        bool ok = true;
        for (size_t done = 0; ok && done < bytes.size();) {
            // Each write is at most 1 MiB (1 << 20), so the count always fits a DWORD. For
            // example, 3.5 MiB takes four writes: three of 1 MiB and one of 0.5 MiB.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
            DWORD written = 0;
            // A short write counts as a failure, which stops the loop.
            ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) != FALSE && written == chunk;
            done += written;
        }
        // The flush is called before ok is tested, so it runs even after a failed write; its own
        // result is folded into ok.
        ok = FlushFileBuffers(file) != FALSE && ok;
        CloseHandle(file);
        // MOVEFILE_WRITE_THROUGH makes the call wait until the rename is on disk, and
        // MOVEFILE_REPLACE_EXISTING lets it take the target's place.
        if (ok && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DeleteFileW(temporary.c_str());
        return false;
    }

    std::optional<std::string> ReadFileStart(const std::string& path, size_t maxBytes) override {
        HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return std::nullopt;
        std::string bytes;
        char chunk[4096];
        DWORD got = 0;
        bool ok = true;
        // Reading stops once more than maxBytes bytes are held. A file of exactly maxBytes
        // therefore gets one further read to find out whether anything follows.
        while (bytes.size() <= maxBytes && (ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0)
            bytes.append(chunk, got);
        CloseHandle(file);
        if (!ok) return std::nullopt;
        // The result holds at most maxBytes + 1 bytes, so a length above maxBytes tells the caller
        // the file is longer. For example, with maxBytes 10 and a 5000-byte file, one 4096-byte
        // chunk is read and cut to 11 bytes.
        if (bytes.size() > maxBytes) bytes.resize(maxBytes + 1);
        return bytes;
    }

    uint16_t SystemDefaultLanguage() override { return GetSystemDefaultLangID(); }

    // --- Event log time stamps and the help file of the configuration sheet ---
    std::optional<CalendarTime> UtcFileTimeToLocalCalendar(uint64_t fileTime) override {
        // FILETIME keeps the 64-bit count as low and high 32-bit halves, so the value is split
        // into them.
        FILETIME utc{static_cast<DWORD>(fileTime & 0xFFFFFFFFu), static_cast<DWORD>(fileTime >> 32)};
        FILETIME local{};
        SYSTEMTIME fields{};
        // The UTC time is moved into the current time zone first, then split into calendar fields;
        // the milliseconds are dropped.
        if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields)) return std::nullopt;
        return CalendarTime{fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond};
    }

    bool ShellOpen(const std::string& path, void* ownerWindow) override {
        HINSTANCE result = ShellExecuteW(static_cast<HWND>(ownerWindow), L"open", ToWide(path).c_str(), nullptr,
                                         nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;  // the documented success threshold
    }

    // --- The About page: version resources, file times, network adapters ---
    std::optional<FileVersion> FileVersionResource(const std::string& path) override {
        return Win32FileVersionResource(path);
    }
    std::optional<uint64_t> FileModificationTime(const std::string& path) override {
        return Win32FileModificationTime(path);
    }
    std::optional<std::vector<NetworkAdapter>> NetworkAdapters() override { return Win32NetworkAdapters(); }

    // Returns the calling thread's last error, so it means something only right after a call that
    // failed.
    uint32_t LastErrorCode() override { return GetLastError(); }
};

}  // namespace

Platform* CreateDefaultPlatform() {
    // A function-local static is built once, on the first call. Every call returns the same
    // object, which lives until the program exits.
    static Win32Platform platform;
    return &platform;
}

}  // namespace zelvin
