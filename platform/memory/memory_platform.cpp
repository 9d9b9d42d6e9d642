/*
 * Serves a test double of the operating system. Each call records what it was asked (debug lines,
 * library paths, version lookups) in public fields that tests read back. Each answer comes from a
 * table the test fills in. Reads fall back to the real file system, and outside Windows an
 * absolute library path falls back to dlopen. A fake library's handle is the address of its entry
 * in fakeLibraries_, so FindExport tells fake handles from real ones by comparing addresses.
 * Writes go only into `files`.
 */
#include "platform/memory/memory_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace zelvin {

// The line is stored even when it is echoed, and it is echoed as given, with no newline added.
void MemoryPlatform::DebugOutput(std::string_view line) {
    debugLines.emplace_back(line);
    if (echoToStderr) std::fprintf(stderr, "%.*s", static_cast<int>(line.size()), line.data());
}

// Registering the same path again replaces its exports. The map entry stays where it is, so a
// handle returned earlier still points at it.
void MemoryPlatform::RegisterLibrary(const std::string& path, std::map<std::string, void*> exports) {
    fakeLibraries_[path] = FakeLibrary{std::move(exports)};
}

// Each request is recorded, including ones that fail. Registered fakes are checked first, so a
// fake shadows a real file at the same path. On Windows, a path that is not registered gives
// nullptr.
void* MemoryPlatform::LoadLibraryFromPath(const std::string& fullPath) {
    loadRequests.push_back(fullPath);
    auto fake = fakeLibraries_.find(fullPath);
    if (fake != fakeLibraries_.end()) return &fake->second;
#if !defined(_WIN32)
    // Only an absolute path: dlopen must never search.
    if (!fullPath.empty() && fullPath[0] == '/') return dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    return nullptr;
}

// Scans the fakes by address. Outside Windows, a handle that is not a fake's address is taken to
// come from dlopen and goes to dlsym.
void* MemoryPlatform::FindExport(void* library, const char* name) {
    if (!library) return nullptr;
    for (auto& [path, fake] : fakeLibraries_) {
        if (&fake == library) {
            auto it = fake.exports.find(name);
            return it == fake.exports.end() ? nullptr : it->second;
        }
    }
#if !defined(_WIN32)
    return dlsym(library, name);
#else
    return nullptr;
#endif
}

// An entry in `files` wins even when it is an empty string, so bytes a test wrote with
// WriteWholeFile come back here in place of the disk's.
std::optional<std::string> MemoryPlatform::ReadWholeFile(const std::string& path) {
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// No temporary file is involved. A refused path leaves `files` unchanged.
bool MemoryPlatform::WriteWholeFile(const std::string& path, std::string_view bytes) {
    if (std::find(unwritablePaths.begin(), unwritablePaths.end(), path) != unwritablePaths.end()) return false;
    files[path] = std::string(bytes);
    return true;
}

// The path is recorded before the lookup, so lookups that fail are listed too.
std::optional<Platform::FileVersion> MemoryPlatform::FileVersionResource(const std::string& path) {
    fileVersionRequests.push_back(path);
    auto it = fileVersions.find(path);
    if (it == fileVersions.end()) return std::nullopt;
    return it->second;
}

std::optional<uint64_t> MemoryPlatform::FileModificationTime(const std::string& path) {
    auto it = fileModificationTimes.find(path);
    if (it == fileModificationTimes.end()) return std::nullopt;
    return it->second;
}

#if !defined(_WIN32)
// Every call returns the same static instance but reads the environment again and resets
// echoToStderr. "1" or "yes" turns echoing on, while "", "0" or "01" leave it off, because only
// the first character is tested.
Platform* CreateDefaultPlatform() {
    static MemoryPlatform platform;
    const char* echo = std::getenv("ZELVIN_TRACE_STDERR");
    platform.echoToStderr = echo && *echo && *echo != '0';
    return &platform;
}
#endif

}  // namespace zelvin
