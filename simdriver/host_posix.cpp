// The host on Linux and other POSIX systems, where the library is built as a
// shared object for the native tests.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "simdriver/host.h"

namespace simdrv {

namespace {

// Seconds from 1 January 1601 to 1 January 1970. NowFileTime adds them to the Unix seconds to move
// the count onto the FILETIME epoch.
constexpr uint64_t kUnixEpochInFileTimeSeconds = 11644473600ull;

// write may take only part of the buffer, so this loops until every byte is written. A call cut
// short by a signal (EINTR) is retried, and any other error or a zero-byte write returns false.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

class PosixHost : public Host {
public:
    // Converts seconds plus nanoseconds into 100-ns ticks. For example, tv_sec 0 and tv_nsec 250
    // give 11644473600 * 10000000 + 2, because the sub-tick remainder is dropped.
    uint64_t NowFileTime() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return (static_cast<uint64_t>(ts.tv_sec) + kUnixEpochInFileTimeSeconds) * 10000000ull +
               static_cast<uint64_t>(ts.tv_nsec) / 100u;
    }

    std::optional<std::string> GetEnv(const char* name) override {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    }

    // Asks for one byte more than the limit. A gcount of kMaxReadBytes + 1 means the file is too
    // big, so the result is nullopt. A shorter read stops at end of file, which sets eof/fail but
    // not bad(), and the buffer is then cut to the bytes read.
    std::optional<std::string> ReadFile(const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::string bytes(kMaxReadBytes + 1, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (in.bad() || static_cast<size_t>(in.gcount()) > kMaxReadBytes) return std::nullopt;
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    }

    bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
        // Write a private temporary file, flush it to disk, then rename it over
        // the store: rename is atomic, so a crash leaves the old or new file.
        const std::string temp = path + ".tmp." + std::to_string(::getpid());
        // The temporary name carries the process id, so two processes writing the same path do not
        // share one temporary file. O_TRUNC empties a leftover from a crashed run, and mode 0600
        // limits a newly created file to its owner.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        // The file is always closed, even after a failed write, and a failing close also fails the
        // whole operation.
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        // The rename runs only when write, fsync and close all succeeded. On any failure the
        // temporary file is unlinked and the target keeps its old content.
        if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
        ::unlink(temp.c_str());
        return false;
    }

    bool AppendFile(const std::string& path, std::string_view bytes) override {
        // O_APPEND puts each write at the current end of the file, and O_CREAT makes a missing
        // file. Nothing is flushed to disk here.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool ok = WriteAll(fd, bytes);
        return ::close(fd) == 0 && ok;
    }

    bool FileExists(const std::string& path) override {
        struct stat st{};
        // A directory at the path counts as absent, and so does a path that stat cannot reach.
        return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }

    // Creates each prefix that ends before a '/' and then the whole path, so "/a/b" makes "/a" and
    // then "/a/b". Starting at 1 skips the empty prefix of an absolute path. A prefix that already
    // exists (EEXIST) is accepted.
    bool MakeDirectories(const std::string& path) override {
        for (size_t pos = 1; pos <= path.size(); ++pos) {
            if (pos == path.size() || path[pos] == '/') {
                const std::string prefix = path.substr(0, pos);
                if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
            }
        }
        return true;
    }

    std::string LibraryPath() override {
        Dl_info info{};
        // dladdr on a function of this library names the shared object that contains it. The
        // result is empty when the loader cannot tell.
        if (::dladdr(reinterpret_cast<void*>(&MakeSystemHost), &info) == 0 || !info.dli_fname) return {};
        char resolved[PATH_MAX];
        // realpath makes the name absolute when it can. Otherwise the name is returned exactly as
        // the loader reported it.
        if (::realpath(info.dli_fname, resolved)) return resolved;
        return info.dli_fname;
    }

    std::string DefaultStoreFolder() override {
        // An empty XDG_STATE_HOME or HOME counts as unset, and /tmp is the last resort.
        if (auto state = GetEnv("XDG_STATE_HOME"); state && !state->empty()) return *state + "/zelvin-simadapter";
        if (auto home = GetEnv("HOME"); home && !home->empty()) return *home + "/.local/state/zelvin-simadapter";
        return "/tmp/zelvin-simadapter";
    }

    char PathSeparator() override { return '/'; }
    // No Windows here: report the current generation unless a scenario says otherwise.
    int OsGenerationCode() override { return 10; }
    // There is no Windows administrator group to check; the scenario can deny it.
    bool UserIsAdmin() override { return true; }
    bool IsWow64() override { return false; }
    void PostWindowMessage(void*, unsigned, uintptr_t) override {}

    void DebugOutput(std::string_view line) override {
        // Trace lines reach standard error only while NVAPAPI_SIM_TRACE is set, to any value. The
        // check runs on every call, so setting the variable takes effect at once.
        if (std::getenv("NVAPAPI_SIM_TRACE")) std::cerr << line << std::flush;
    }

    uint64_t RandomSeed() override {
        std::random_device device;
        // Two 32-bit draws fill the high and low halves, and the current time is xor-ed in as
        // well.
        return (uint64_t{device()} << 32) ^ device() ^ NowFileTime();
    }
};

}  // namespace

// Each call makes a new host.
std::unique_ptr<Host> MakeSystemHost() { return std::make_unique<PosixHost>(); }

}  // namespace simdrv
