/*
 * Turns the driver's access-point status record into the statistics page's value texts, one per
 * row, and decides which rows are present. The two RTS rows follow their program settings and the
 * other seven are always present. StatisticResetTexts uses the same presence rule to build the
 * zeros that a reset shows.
 */
#include "monitor/statistic_rows.h"

#include <cstdint>

#include "core/format.h"
#include "core/settings.h"

namespace {

// The cast reinterprets the top bit as a sign: 0xFFFFFFFFFFFFFFFF prints "-1" and
// 0x8000000000000000 prints "-9223372036854775808".
std::string Signed64(std::uint64_t counter) {
    return FormatString("%I64d", static_cast<std::int64_t>(counter));
}

std::string Unsigned32(std::uint32_t counter) {
    return FormatString("%u", counter);
}

}  // namespace

// Any other row below kStatisticRowCount is present; kStatisticRowCount itself is not.
bool StatisticRowPresent(StatisticRow row, const ProgramSettings& settings) {
    if (row == kRowRtsSuccess) return settings.rtsSuccessCount;
    if (row == kRowRtsFailure) return settings.rtsFailureCount;
    return row < kStatisticRowCount;
}

StatisticTexts StatisticValueTexts(const AP_WLAN_STATUS& status, int winOS, const ProgramSettings& settings) {
    StatisticTexts texts;
    texts[kRowTxOk] = Signed64(status.TransmittedFragmentCount);
    texts[kRowTxFailed] = Signed64(status.FailedCount);
    texts[kRowTxRetried] = Signed64(status.RetryCount);
    if (settings.rtsSuccessCount) texts[kRowRtsSuccess] = Signed64(status.RTSSuccessCount);
    if (settings.rtsFailureCount) texts[kRowRtsFailure] = Signed64(status.RTSFailureCount);
    // From generation 10 on, only the low 32 bits of the 64-bit counter are shown. For example,
    // 0x1234567890 shows as 0x34567890, which is 878082192.
    texts[kRowRxOk] = winOS >= kWinOsWith64BitRxCounter
                          ? Unsigned32(static_cast<std::uint32_t>(status.ReceivedFrameCount64))
                          : Unsigned32(status.ReceivedFrameCount);
    texts[kRowRxCrcError] = Signed64(status.FCSErrorCount);
    texts[kRowRxDropped] = Unsigned32(status.RxDropNoResourceCount);
    texts[kRowRxDuplicate] = Signed64(status.FrameDuplicateCount);
    return texts;
}

StatisticTexts StatisticResetTexts(const ProgramSettings& settings) {
    StatisticTexts texts;
    // Absent rows keep the empty string that the array starts with.
    for (std::size_t row = 0; row < kStatisticRowCount; ++row) {
        if (StatisticRowPresent(static_cast<StatisticRow>(row), settings)) texts[row].assign(1, '0');
    }
    return texts;
}
