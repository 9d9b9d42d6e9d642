// The access-point status record with any counters, on any generation code
// and with any RTS settings: every present row shows a decimal number, every
// absent row nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "core/settings.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/record_bytes.h"
#include "monitor/statistic_rows.h"

namespace {

bool IsDecimal(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    ProgramSettings settings;
    settings.rtsSuccessCount = input.ConsumeBool();
    settings.rtsFailureCount = input.ConsumeBool();
    const int winOS = input.ConsumeIntegral<int>();
    const auto status = RecordFrom<AP_WLAN_STATUS>(input);

    const StatisticTexts texts = StatisticValueTexts(status, winOS, settings);
    for (size_t row = 0; row < kStatisticRowCount; ++row) {
        if (StatisticRowPresent(static_cast<StatisticRow>(row), settings)) FUZZ_CHECK(IsDecimal(texts[row]));
        else FUZZ_CHECK(texts[row].empty());
    }
    return 0;
}
