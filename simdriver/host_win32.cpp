// The host on Windows: the library's edge to the operating system.
#include <windows.h>

#include <algorithm>
#include <random>

#include "platform/platform.h"
#include "platform/win32/win32_text.h"
#include "simdriver/host.h"

namespace simdrv {

namespace {

using zelvin::ToUtf8;
using zelvin::ToWide;

class Win32Host : public Host {
public:
    uint64_t NowFileTime() override {
        FILETIME ft{};
        GetSystemTimeAsFileTime(&ft);
        // Joins the high and low 32-bit halves of the system FILETIME into one 64-bit tick count.
        return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
    }

    std::optional<std::string> GetEnv(const char* name) override {
        const std::wstring wideName = ToWide(name);
        // With an empty buffer the call returns the size needed, terminator included, or 0 when
        // the variable is unset.
        DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
        if (size == 0) return std::nullopt;
        std::wstring value(size, L'\0');
        DWORD got = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
        // On success the second call returns the length without the terminator, so got is below
        // size. A result of size or more means the value grew between the two calls, and nullopt
        // is returned.
        if (got == 0 || got >= size) return std::nullopt;
        value.resize(got);
        return ToUtf8(value);
    }

    std::optional<std::string> ReadFile(const std::string& path) override {
        // Shares read, write and delete, so a file that another process holds open, even for
        // writing, can still be read.
        HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return std::nullopt;
        std::string bytes;
        char chunk[4096];
        DWORD got = 0;
        bool ok = true;
        // Reads 4 KB chunks until end of file (got 0), a failed read, or a total past
        // kMaxReadBytes. A file one byte over the limit therefore ends the loop with ok true but
        // too many bytes, and nullopt is returned.
        while ((ok = ::ReadFile(file, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0 &&
               bytes.size() <= kMaxReadBytes)
            bytes.append(chunk, got);
        CloseHandle(file);
        if (!ok || bytes.size() > kMaxReadBytes) return std::nullopt;
        return bytes;
    }

    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
        // Write a private temporary file, flush it, then move it over the store
        // in one step, so a crash leaves the old or the new file.
        const std::wstring target = ToWide(path);
        const std::wstring temp = target + L".tmp." + std::to_wstring(GetCurrentProcessId());
        // Share mode 0 keeps other openers out while the temporary file is written. CREATE_ALWAYS
        // truncates a leftover from an earlier run.
        HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        // A single WriteFile call must report every byte written. FlushFileBuffers runs only after
        // that and must succeed too.
        bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size() && FlushFileBuffers(file);
        ok = CloseHandle(file) && ok;
        // MOVEFILE_REPLACE_EXISTING lets the move overwrite the old file. MOVEFILE_WRITE_THROUGH
        // makes the call return only once the move is on disk. If anything fails, the temporary
        // file is deleted and the target is left as it was.
        if (ok && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        DeleteFileW(temp.c_str());
        return false;
    }

    bool AppendFile(const std::string& path, std::string_view bytes) override {
        // FILE_APPEND_DATA without write access sends every write to the end of the file.
        // OPEN_ALWAYS creates a missing file. Other processes may only read it meanwhile.
        HANDLE file = CreateFileW(ToWide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
        return CloseHandle(file) && ok;
    }

    bool FileExists(const std::string& path) override {
        DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
        // INVALID_FILE_ATTRIBUTES covers both a missing path and an unreadable one. A directory
        // counts as absent.
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool MakeDirectories(const std::string& path) override {
        const std::wstring wide = ToWide(path);
        // Starts at index 3 to step over a drive root such as "C:\". From there, every prefix that
        // ends before a backslash or slash, and then the whole path, is created. Folders that
        // already exist are accepted.
        for (size_t pos = 3; pos <= wide.size(); ++pos) {
            if (pos == wide.size() || wide[pos] == L'\\' || wide[pos] == L'/') {
                const std::wstring prefix = wide.substr(0, pos);
                if (!CreateDirectoryW(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
            }
        }
        return true;
    }

    std::string LibraryPath() override {
        HMODULE self = nullptr;
        // FROM_ADDRESS finds the module that contains MakeSystemHost, which is this library.
        // UNCHANGED_REFCOUNT means the handle is not counted and must not be freed.
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCWSTR>(&MakeSystemHost), &self))
            return {};
        std::wstring path(MAX_PATH, L'\0');
        DWORD n = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
        // A return equal to the buffer size means the path was cut at MAX_PATH characters. An
        // empty string is returned then rather than a truncated path.
        if (n == 0 || n >= path.size()) return {};
        path.resize(n);
        return ToUtf8(path);
    }

    std::string DefaultStoreFolder() override {
        for (const char* variable : {"LOCALAPPDATA", "APPDATA"}) {
            if (auto base = GetEnv(variable); base && !base->empty()) return *base + "\\ZelvinSimAdapter";
        }
        std::string self = LibraryPath();
        // Without either variable the store folder is the library's own folder: everything before
        // the last backslash of its path.
        return self.substr(0, self.find_last_of('\\'));
    }

    char PathSeparator() override { return '\\'; }

    int OsGenerationCode() override {
        // GetVersionEx lies to programs without a manifest; ask ntdll (always loaded).
        using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        auto getVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                                : nullptr;
        OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof info;
        // Status 0 means success. A missing export or a failing call falls back to code 10.
        if (!getVersion || getVersion(&info) != 0) return 10;
        if (info.dwMajorVersion >= 10) return 10;  // Windows 10 and 11
        // Major version 6 covers four generations that differ by minor version. Any minor above 2
        // maps to 9.
        if (info.dwMajorVersion == 6) {
            switch (info.dwMinorVersion) {
                case 0: return 6;   // Vista
                case 1: return 7;   // 7
                case 2: return 8;   // 8
                default: return 9;  // 8.1
            }
        }
        return static_cast<int>(info.dwMajorVersion);  // XP and older: 5
    }

    // Builds the SID of the built-in Administrators group from two sub-authorities and asks
    // whether the calling thread's token holds it. A null token means the thread's or process's
    // own token. Any failure along the way counts as not admin, and the SID is freed in every path
    // after allocation.
    bool UserIsAdmin() override {
        SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
        PSID administrators = nullptr;
        if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                      &administrators))
            return false;
        BOOL member = FALSE;
        if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
        FreeSid(administrators);
        return member != FALSE;
    }

    bool IsWow64() override {
        BOOL wow64 = FALSE;
        // A failing IsWow64Process counts as not running under WOW64.
        return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
    }

    void PostWindowMessage(void* window, unsigned message, uintptr_t wParam) override {
        // PostMessageW's result is not checked, and lParam is always 0. The message is queued, not
        // delivered synchronously.
        PostMessageW(static_cast<HWND>(window), message, static_cast<WPARAM>(wParam), 0);
    }

    // Converts the UTF-8 line to UTF-16 for the wide debug-output call.
    void DebugOutput(std::string_view line) override { OutputDebugStringW(ToWide(line).c_str()); }

    uint64_t RandomSeed() override {
        std::random_device device;
        // Besides the two random draws and the time, the process id is xor-ed in.
        return (uint64_t{device()} << 32) ^ device() ^ NowFileTime() ^ GetCurrentProcessId();
    }

    std::optional<std::array<unsigned char, 6>> NetworkInterfaceMac() override {
        const auto adapters = zelvin::CurrentPlatform().NetworkAdapters();
        if (!adapters) return std::nullopt;
        for (const zelvin::Platform::NetworkAdapter& adapter : *adapters) {
            if (adapter.hardwareAddress.size() != 6 || adapter.ipAddress.empty() || adapter.ipAddress == "0.0.0.0") {
                continue;
            }
            std::array<unsigned char, 6> mac{};
            std::copy(adapter.hardwareAddress.begin(), adapter.hardwareAddress.end(), mac.begin());
            return mac;
        }
        return std::nullopt;
    }
};

}  // namespace

std::unique_ptr<Host> MakeSystemHost() { return std::make_unique<Win32Host>(); }

}  // namespace simdrv
