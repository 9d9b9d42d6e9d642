// The nine counter rows of the statistics page: which rows a user sees, and
// the value text of each from the driver's access-point status record.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/nvap_records.h"

struct ProgramSettings;

// Screen order: five transmit rows, then four receive rows.
enum StatisticRow : std::size_t {
    kRowTxOk,            // frames sent successfully
    kRowTxFailed,        // no ACK after all retries
    kRowTxRetried,       // sent after one or more retries
    kRowRtsSuccess,      // RTS answered by CTS (a setting decides)
    kRowRtsFailure,      // RTS not answered (a setting decides)
    kRowRxOk,            // received successfully
    kRowRxCrcError,      // received with CRC error
    kRowRxDropped,       // dropped for lack of resources
    kRowRxDuplicate,     // duplicates received
    kStatisticRowCount,
};

using StatisticTexts = std::array<std::string, kStatisticRowCount>;

// From this operating-system generation on, received frames come from the
// 64-bit counter.
inline constexpr int kWinOsWith64BitRxCounter = 10;

// The RTS rows are there only when their settings are on; every other row always.
bool StatisticRowPresent(StatisticRow row, const ProgramSettings& settings);

// Value texts of the present rows ("%I64d" for the 64-bit counters, "%u" for
// the 32-bit ones and the low half of the 64-bit received count); an absent
// row's text is empty.
StatisticTexts StatisticValueTexts(const AP_WLAN_STATUS& status, int winOS, const ProgramSettings& settings);

// What a reset shows at once: "0" in every present row, absent rows empty.
StatisticTexts StatisticResetTexts(const ProgramSettings& settings);
