/*
 * Turns stored event log entries into the two text columns of a row. Times go through the current
 * platform's UTC-to-local conversion into one fixed layout. Driver records pick a text by code and
 * put the station address in front of it. The program's own notes pick a reason text and fill it
 * with a downtime built from the seconds, minutes or hours format, always through FormatText.
 */
#include "monitor/event_log_format.h"

#include <cstdio>

#include "core/safe_format.h"
#include "monitor/event_store.h"
#include "platform/platform.h"

std::string FormatEventTime(const KX_802_11_EVENT_LOG& record) { return FormatLocalFileTime(EventFileTime(record)); }

std::string FormatLocalFileTime(std::uint64_t fileTime) {
    const auto local = zelvin::CurrentPlatform().UtcFileTimeToLocalCalendar(fileTime);
    // A stamp the platform cannot convert, such as all bits set, gives an empty time rather than a
    // partial one.
    if (!local) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d / %02d / %02d - %02d : %02d : %02d", local->year, local->month,
                  local->day, local->hour, local->minute, local->second);
    return text;
}

std::string FormatEventMessage(const KX_802_11_EVENT_LOG& record, const EventMessageTexts& texts) {
    const unsigned code = record.Event;
    // Codes 6 and up, e.g. 0xFFFF, give an empty message instead of indexing past the six texts.
    if (code >= texts.size()) return {};
    if (code == 0) return texts[0];
    const unsigned char* mac = record.MacAddress;
    char address[32];
    std::snprintf(address, sizeof address, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    return " " + std::string(address) + " " + texts[code];
}

std::string FormatDowntime(std::uint32_t seconds, const RecoveryTexts& texts) {
    constexpr std::uint32_t kMinute = 60;
    constexpr std::uint32_t kHour = 60 * kMinute;
    if (seconds < kMinute) return FormatText(texts.seconds, {static_cast<unsigned>(seconds)});
    if (seconds < kHour) {
        // E.g. 125 seconds passes 2 and 5.
        return FormatText(texts.minutes, {static_cast<unsigned>(seconds / kMinute), static_cast<unsigned>(seconds % kMinute)});
    }
    // E.g. 11279 seconds passes 3 and 7; leftover seconds are dropped at this step.
    return FormatText(texts.hours,
                      {static_cast<unsigned>(seconds / kHour), static_cast<unsigned>(seconds % kHour / kMinute)});
}

std::string FormatProgramEventMessage(const ProgramEvent& note, const RecoveryTexts& texts) {
    const auto reason = static_cast<std::size_t>(note.reason);
    // A reason outside the five texts gives an empty message.
    if (reason >= texts.reasons.size()) return {};
    return FormatText(texts.reasons[reason], {FormatDowntime(note.downSeconds, texts)});
}

std::string FormatEntryMessage(const EventLogEntry& entry, const EventMessageTexts& driverTexts,
                               const RecoveryTexts& recoveryTexts) {
    if (entry.program) return FormatProgramEventMessage(*entry.program, recoveryTexts);
    return FormatEventMessage(entry.record, driverTexts);
}
