// The simulated adapter's scenario file, any bytes: every knob stays inside
// its documented range and every line that cannot be used is reported.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "simdriver/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    // Unusable lines are collected in problems while the returned scenario keeps its knobs in
    // range.
    const simdrv::Scenario s = simdrv::ParseScenario(text, problems);

    FUZZ_CHECK(s.adapters >= 0 && s.adapters <= 3);
    FUZZ_CHECK(s.driverNotReadyPolls >= 0);
    FUZZ_CHECK(s.dropRunningConfig >= 0);
    FUZZ_CHECK(s.model >= 0 && s.model <= 255);
    // An absent osGeneration passes; a present one must lie from 0 to 99.
    FUZZ_CHECK(!s.osGeneration || (*s.osGeneration >= 0 && *s.osGeneration <= 99));
    FUZZ_CHECK(s.signalDbm >= -120 && s.signalDbm <= 0);
    FUZZ_CHECK(s.stationArrivalsPerMinute >= 0.0 && s.stationArrivalsPerMinute <= 600.0);
    FUZZ_CHECK(s.stationStaySeconds >= 1 && s.stationStaySeconds <= 86400);
    // Both custom channel lists are checked the same way: at most 32 channels, in ascending order,
    // each from 1 to 196.
    for (const auto* channels : {&s.customChannels24G, &s.customChannels5G}) {
        FUZZ_CHECK(channels->size() <= 32);
        FUZZ_CHECK(std::is_sorted(channels->begin(), channels->end()));
        for (int c : *channels) FUZZ_CHECK(c >= 1 && c <= 196);
    }
    for (const simdrv::FaultSpec& fault : s.faults) {
        FUZZ_CHECK(fault.onCall >= 1);
        // rfind from position 0 succeeds only when the name starts with NVAP_.
        FUZZ_CHECK(fault.entryPoint.rfind("NVAP_", 0) == 0);
    }
    // No more problems than lines.
    FUZZ_CHECK(problems.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    return 0;
}
