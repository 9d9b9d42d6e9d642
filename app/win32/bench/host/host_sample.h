// What the lightness benchmark reads about a process from the host's /proc:
// how often its threads went to sleep of their own accord (each a wake-up
// later) and its CPU time. Under Wine a Windows program is one host process;
// the benchmark finds it by the exact path of the program it started, never
// by a bare name, and a process or thread that ends while it is read is
// simply left out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvin::bench {

// "voluntary_ctxt_switches:" of a /proc/<pid>/task/<tid>/status text.
std::optional<std::uint64_t> VoluntarySwitches(std::string_view statusText);

// utime + stime, in clock ticks, of a /proc/<pid>/stat text. The command
// name before them may hold spaces and parentheses: fields are counted
// from the last ')'.
std::optional<std::uint64_t> CpuTicks(std::string_view statText);

// Whether a /proc/<pid>/cmdline text (arguments separated by NUL) runs the
// program at `unixPath`: its first argument is that path, or the same path
// in the form Wine gives it (drive Z:, backslashes; letters in any case).
bool RunsProgram(std::string_view cmdline, std::string_view unixPath);

struct HostSample {
    std::uint64_t voluntarySwitches = 0;  // all threads, as far as they could be read
    std::uint64_t cpuTicks = 0;
    int threads = 0;
};

// Reads /proc/<pid> under `procRoot`; nullopt when the process is gone.
std::optional<HostSample> SampleProcess(const std::filesystem::path& procRoot, int pid);

// The processes under `procRoot` that run the program at `unixPath`.
std::vector<int> FindProcesses(const std::filesystem::path& procRoot, std::string_view unixPath);

// A figure of the program against the baseline's: met when it is at most
// ratioLimit times the baseline plus `slack` (the noise allowed on a shared
// machine, in the figure's own unit).
enum class Verdict { Met, Missed, Unknown };
Verdict Judge(double program, double baseline, double ratioLimit, double slack);
const char* VerdictName(Verdict verdict);

}  // namespace zelvin::bench
