// The two columns of an event log row: the local time of the event and its
// message, built from the record and the six event texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/nvap_records.h"
#include "ui/event_log_entry.h"

// Texts of event codes 0 to 5, in code order.
using EventMessageTexts = std::array<std::string, 6>;

// Texts of the program's notes that the access point is back. Each is a
// format from the language file, used only through the safe formatter.
struct RecoveryTexts {
    // By RecoveryReason, each with one %s: how long the access point was down.
    std::array<std::string, 5> reasons;
    std::string seconds;  // %d: seconds, under a minute
    std::string minutes;  // %d %d: minutes and seconds, under an hour
    std::string hours;    // %d %d: hours and minutes
};

// "YYYY / MM / DD - hh : mm : ss" in local time under the platform's current
// time-zone setting; empty when the stamp cannot be converted.
std::string FormatEventTime(const KX_802_11_EVENT_LOG& record);
// The same for a time given as 100-ns intervals since 1601, UTC.
std::string FormatLocalFileTime(std::uint64_t fileTime);

// Code 0: its text alone. Codes 1 to 5: a space, the station address, a
// space and the text. Any other code: empty.
std::string FormatEventMessage(const KX_802_11_EVENT_LOG& record, const EventMessageTexts& texts);

// How long the access point was down: seconds under a minute, minutes and
// seconds under an hour, else hours and minutes.
std::string FormatDowntime(std::uint32_t seconds, const RecoveryTexts& texts);

// The message of a note of the program's: its reason's text with the time down.
std::string FormatProgramEventMessage(const ProgramEvent& note, const RecoveryTexts& texts);

// The message column of any stored entry: a driver record by its code, a
// note of the program's by its reason.
std::string FormatEntryMessage(const EventLogEntry& entry, const EventMessageTexts& driverTexts,
                               const RecoveryTexts& recoveryTexts);
