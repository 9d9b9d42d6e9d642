/*
 * Reads the figures the benchmark needs from a /proc-shaped tree and passes verdicts on them.
 * ReadAll takes whole files, and an unreadable file means the process or thread is gone. CpuTicks
 * and VoluntarySwitches parse stat and status texts. RunsProgram matches a cmdline against a path.
 * SampleProcess and FindProcesses walk the directories and feed those parsers, so tests can point
 * them at any root in place of /proc.
 */
#include "app/win32/bench/host/host_sample.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zelvin::bench {

namespace fs = std::filesystem;

namespace {

// Leading blanks and tabs are skipped; a value too large for 64 bits makes from_chars fail and
// gives nullopt, as does text with no leading digit.
std::optional<std::uint64_t> ParseNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

// The whole file, or nothing when it cannot be read (the process ended).
std::optional<std::string> ReadAll(const fs::path& path) {
    // Binary mode keeps the NUL separators of cmdline texts intact.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Folds one character to the form Wine paths compare in, so '/' and '\\' meet and case is ignored.
char WindowsFold(char c) {
    if (c == '/') return '\\';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Both sides are folded, e.g. "\\TMP\\x" and "/tmp/x" both become "\\tmp\\x" and compare equal.
bool SameWindowsPath(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (WindowsFold(a[i]) != WindowsFold(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::uint64_t> VoluntarySwitches(std::string_view statusText) {
    constexpr std::string_view kKey = "voluntary_ctxt_switches:";
    size_t at = 0;
    // The first hit of a key preceded by other text is skipped and the search moves past it, so
    // "nonvoluntary_ctxt_switches:\t7\nvoluntary_ctxt_switches:\t9\n" yields 9 from its second
    // line.
    while ((at = statusText.find(kKey, at)) != std::string_view::npos) {
        // "nonvoluntary_ctxt_switches:" holds the same words.
        if (at == 0 || statusText[at - 1] == '\n') {
            std::string_view rest = statusText.substr(at + kKey.size());
            // A last line without a newline is read to the end, because find gives npos and
            // substr(0, npos) keeps the rest.
            return ParseNumber(rest.substr(0, rest.find('\n')));
        }
        at += kKey.size();
    }
    return std::nullopt;
}

std::optional<std::uint64_t> CpuTicks(std::string_view statText) {
    const size_t close = statText.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    // After ") ": state is field 3; utime and stime are fields 14 and 15.
    std::istringstream fields{std::string(statText.substr(close + 1))};
    std::string field;
    std::uint64_t total = 0;
    for (int number = 3; number <= 15; ++number) {
        // Running out of fields before 15, as in a cut-short text, gives nullopt rather than a
        // partial sum.
        if (!(fields >> field)) return std::nullopt;
        if (number < 14) continue;
        const std::optional<std::uint64_t> ticks = ParseNumber(field);
        if (!ticks) return std::nullopt;
        total += *ticks;
    }
    return total;
}

bool RunsProgram(std::string_view cmdline, std::string_view unixPath) {
    // A relative unixPath matches nothing, whatever cmdline holds.
    if (unixPath.empty() || unixPath.front() != '/') return false;
    // Without a NUL, the whole text counts as the first argument.
    const std::string_view first = cmdline.substr(0, cmdline.find('\0'));
    if (first == unixPath) return true;
    // Only drive Z: in either case is accepted; any other drive letter is not a match.
    if (first.size() < 2 || (first[0] != 'Z' && first[0] != 'z') || first[1] != ':') return false;
    return SameWindowsPath(first.substr(2), unixPath);
}

std::optional<HostSample> SampleProcess(const fs::path& procRoot, int pid) {
    const fs::path process = procRoot / std::to_string(pid);
    // stat is read before the task folder, so the ticks and the switch counts are taken moments
    // apart.
    const std::optional<std::string> stat = ReadAll(process / "stat");
    if (!stat) return std::nullopt;
    const std::optional<std::uint64_t> ticks = CpuTicks(*stat);
    if (!ticks) return std::nullopt;
    HostSample sample;
    sample.cpuTicks = *ticks;
    std::error_code error;
    // Iteration stops quietly on any error; a missing task folder leaves threads at zero and the
    // sample becomes nullopt.
    for (fs::directory_iterator task(process / "task", error), end; !error && task != end; task.increment(error)) {
        // A thread that ended meanwhile has no status left: it is skipped.
        const std::optional<std::string> status = ReadAll(task->path() / "status");
        if (!status) continue;
        // A status with no voluntary line adds neither switches nor a thread.
        if (const std::optional<std::uint64_t> switches = VoluntarySwitches(*status)) {
            sample.voluntarySwitches += *switches;
            ++sample.threads;
        }
    }
    if (sample.threads == 0) return std::nullopt;
    return sample;
}

std::vector<int> FindProcesses(const fs::path& procRoot, std::string_view unixPath) {
    std::vector<int> found;
    std::error_code error;
    // Pids come back in directory order, which the code does not sort.
    for (fs::directory_iterator entry(procRoot, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        int pid = 0;
        const auto [stop, bad] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // Entries such as "self", or names with trailing non-digits or values out of int range,
        // are skipped.
        if (bad != std::errc() || stop != name.data() + name.size()) continue;
        const std::optional<std::string> cmdline = ReadAll(entry->path() / "cmdline");
        if (cmdline && RunsProgram(*cmdline, unixPath)) found.push_back(pid);
    }
    return found;
}

Verdict Judge(double program, double baseline, double ratioLimit, double slack) {
    // ratioLimit and slack are used as given. host_meter's Number turns unparsable program or
    // baseline text into -1.0, which lands here as Unknown.
    if (!std::isfinite(program) || !std::isfinite(baseline) || program < 0 || baseline < 0) return Verdict::Unknown;
    // E.g. 1.6 against 1.0 × 1.0 + 0.5 = 1.5 is Missed; 1.5 is Met.
    return program <= baseline * ratioLimit + slack ? Verdict::Met : Verdict::Missed;
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Met: return "met";
        case Verdict::Missed: return "MISSED";
        case Verdict::Unknown: return "unknown";
    }
    // Reached only by a value outside the three enumerators.
    return "unknown";
}

}  // namespace zelvin::bench
