// The lightness benchmark's reader of the host's /proc (Linux side of a run
// under Wine). Commands:
//   host_meter find <unix path of a program>   the ids of the processes running it
//   host_meter sample <pid>                    "<voluntary switches> <cpu ticks> <threads>", or "gone"
//   host_meter judge <program> <baseline> <ratio limit> <slack>   "met", "MISSED" or "unknown"
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/win32/bench/host/host_sample.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: host_meter find PATH | sample PID | judge PROGRAM BASELINE RATIO SLACK\n");
    return 2;
}

double Number(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && *end == '\0' ? value : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zelvin::bench;
    const std::filesystem::path proc = "/proc";
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "find" && argc == 3) {
        const std::vector<int> pids = FindProcesses(proc, argv[2]);
        for (size_t i = 0; i < pids.size(); ++i) std::printf("%s%d", i ? " " : "", pids[i]);
        std::printf("\n");
        return pids.empty() ? 1 : 0;
    }
    if (command == "sample" && argc == 3) {
        const std::optional<HostSample> sample = SampleProcess(proc, std::atoi(argv[2]));
        if (!sample) {
            std::printf("gone\n");
            return 1;
        }
        std::printf("%llu %llu %d\n", static_cast<unsigned long long>(sample->voluntarySwitches),
                    static_cast<unsigned long long>(sample->cpuTicks), sample->threads);
        return 0;
    }
    if (command == "judge" && argc == 6) {
        std::printf("%s\n", VerdictName(Judge(Number(argv[2]), Number(argv[3]), Number(argv[4]), Number(argv[5]))));
        return 0;
    }
    return Usage();
}
