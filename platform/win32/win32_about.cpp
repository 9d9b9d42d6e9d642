/*
 * Answers the About page's questions from the Windows API: a file's version resource, a file's
 * last write time and the IPv4 settings of the network adapters. Each function turns a UTF-8 path
 * into a wide string where it needs one, calls the system and copies the result into the Platform
 * structures. A failing system call gives nullopt, except that a system with no adapters gives an
 * empty list.
 */
#include "platform/win32/win32_about.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cwchar>

#include "platform/win32/win32_text.h"

namespace zelvin {

std::optional<Platform::FileVersion> Win32FileVersionResource(const std::string& path) {
    const std::wstring wide = ToWide(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, block.data())) return std::nullopt;
    void* value = nullptr;
    UINT length = 0;
    // The length check makes sure the block is large enough before the fields are read.
    if (!VerQueryValueW(block.data(), L"\\", &value, &length) || !value || length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    Platform::FileVersion version;
    version.fileVersionMS = fixed->dwFileVersionMS;
    version.fileVersionLS = fixed->dwFileVersionLS;
    // Resets the outputs so values from the first query cannot stand in for a failed second one.
    value = nullptr;
    length = 0;
    if (VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\LegalCopyright", &value, &length) && value) {
        const auto* text = static_cast<const wchar_t*>(value);
        // The scan is bounded by the reported length, so text without a terminator cannot run past
        // it.
        version.legalCopyright = ToUtf8(std::wstring_view(text, wcsnlen(text, length)));
    }
    return version;
}

// Joins the two 32-bit halves into one count, so high 1 and low 2 give 0x100000002.
std::optional<uint64_t> Win32FileModificationTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

namespace {

// strnlen stops at the capacity, so a field filled to the end without a terminator still gives at
// most capacity characters.
std::string FixedText(const char* text, size_t capacity) {
    return std::string(text, strnlen(text, capacity));
}

}  // namespace

std::optional<std::vector<Platform::NetworkAdapter>> Win32NetworkAdapters() {
    // The size asked for first may grow before the second call when an
    // adapter arrives in between: ask again a few times.
    ULONG size = 0;
    // The first call, with no buffer, only reports the size needed. ERROR_NO_DATA means there are
    // no adapters, which is an empty list rather than a failure.
    ULONG result = GetAdaptersInfo(nullptr, &size);
    if (result == ERROR_NO_DATA) return std::vector<Platform::NetworkAdapter>{};
    std::vector<unsigned char> buffer;
    // Up to three tries, each with the size that the last call reported.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.assign(size, 0);
        result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    }
    if (result == ERROR_NO_DATA) return std::vector<Platform::NetworkAdapter>{};
    // Any other result, or a first call that never asked for a buffer, counts as failure.
    if (result != ERROR_SUCCESS || buffer.empty()) return std::nullopt;
    std::vector<Platform::NetworkAdapter> adapters;
    for (const IP_ADAPTER_INFO* info = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); info;
         info = info->Next) {
        Platform::NetworkAdapter adapter;
        // Clamps a reported length that is larger than the array.
        const size_t length = info->AddressLength < sizeof info->Address ? info->AddressLength : sizeof info->Address;
        adapter.hardwareAddress.assign(reinterpret_cast<const char*>(info->Address), length);
        // Only the first entry of each address list is used.
        adapter.ipAddress = FixedText(info->IpAddressList.IpAddress.String, sizeof info->IpAddressList.IpAddress.String);
        adapter.ipMask = FixedText(info->IpAddressList.IpMask.String, sizeof info->IpAddressList.IpMask.String);
        adapter.gateway = FixedText(info->GatewayList.IpAddress.String, sizeof info->GatewayList.IpAddress.String);
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

}  // namespace zelvin
