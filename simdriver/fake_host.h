// A host for tests: a clock they set, files in memory, recorded posts and
// trace lines, a fixed seed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "simdriver/host.h"

namespace simdrv {

// The test owns and inspects this state, and FakeHost keeps only a reference to it. The state must
// therefore outlive the host, and any change a test makes shows up on the host's next call.
struct FakeHostState {
    // NowFileTime returns this value unchanged, so time moves only when a test assigns it.
    uint64_t now = 133000000000000000ull;  // some day in 2022
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> files;
    // posts records each PostWindowMessage in call order, and the defaulted operator== lets a test
    // compare whole vectors of expected posts.
    struct Post {
        void* window;
        unsigned message;
        uintptr_t wParam;
        bool operator==(const Post&) const = default;
    };
    std::vector<Post> posts;
    std::vector<std::string> trace;
    int osGeneration = 10;
    bool admin = true;
    bool wow64 = false;
    // When set, WriteFileAtomic fails before counting or storing anything, so writes counts only
    // successful atomic writes. AppendFile ignores this flag.
    bool failWrites = false;
    int writes = 0;
    std::vector<std::string> madeDirectories;
    std::optional<std::array<unsigned char, 6>> interfaceMac;  // the machine's network interface
};

class FakeHost : public Host {
public:
    explicit FakeHost(FakeHostState& state) : s_(state) {}

    uint64_t NowFileTime() override { return s_.now; }
    std::optional<std::string> GetEnv(const char* name) override {
        auto it = s_.env.find(name);
        if (it == s_.env.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> ReadFile(const std::string& path) override {
        auto it = s_.files.find(path);
        // A file larger than kMaxReadBytes reads as absent, just like a missing path.
        if (it == s_.files.end() || it->second.size() > kMaxReadBytes) return std::nullopt;
        return it->second;
    }
    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
        if (s_.failWrites) return false;
        ++s_.writes;
        s_.files[path] = std::string(bytes);
        return true;
    }
    bool AppendFile(const std::string& path, std::string_view bytes) override {
        // Appending to a missing path creates it, because operator[] inserts an empty string
        // first.
        s_.files[path] += std::string(bytes);
        return true;
    }
    // Reports an oversize file as existing even though ReadFile treats it as absent.
    bool FileExists(const std::string& path) override { return s_.files.count(path) != 0; }
    bool MakeDirectories(const std::string& path) override {
        s_.madeDirectories.push_back(path);
        return true;
    }
    std::string LibraryPath() override { return "/opt/sim/NvAPAPI.so"; }
    std::string DefaultStoreFolder() override { return "/default-store"; }
    char PathSeparator() override { return '/'; }
    int OsGenerationCode() override { return s_.osGeneration; }
    bool UserIsAdmin() override { return s_.admin; }
    bool IsWow64() override { return s_.wow64; }
    void PostWindowMessage(void* window, unsigned message, uintptr_t wParam) override {
        s_.posts.push_back({window, message, wParam});
    }
    void DebugOutput(std::string_view line) override { s_.trace.emplace_back(line); }
    // The fixed seed makes anything seeded from it repeat the same way on every run.
    uint64_t RandomSeed() override { return 42; }
    std::optional<std::array<unsigned char, 6>> NetworkInterfaceMac() override { return s_.interfaceMac; }

private:
    FakeHostState& s_;
};

}  // namespace simdrv
