// What a page or dialog of the configuration sheet is given to work with: the
// driver binding (with the program settings), the text table, the event store
// and the hidden window's services. The program hands in the process-wide
// objects; tests hand in their own, so a page never reaches for a global.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "core/nvap_records.h"
#include "ui/event_log_entry.h"
#include "ui/uistr.h"

struct PageContext {
    CNvApApi& api;        // driver calls; api.m_Settings are the program settings
    const CUISTR& text;   // every user-visible text
    // The event store: driver records and the program's notes, oldest first,
    // and how many of them the event log page has listed.
    std::vector<EventLogEntry>& eventLog;
    std::size_t& eventLogShown;
    // Asks the hidden window to update the system's wireless profile for an SSID.
    std::function<void(const std::string& ssid)> updateVistaProfile;
    // "Block this device" of the station list: keeps the station out as the
    // access control page's APPLY would write it. Returns the text that tells
    // the user why the address was refused, empty once it is blocked. Unset
    // where nothing can block (the page then offers no blocking).
    std::function<std::string(const std::array<unsigned char, 6>& station)> blockStation = {};
    // After an import has replaced the stored settings as a whole: the pages
    // that keep what they once read show the new store. Unset outside a sheet.
    std::function<void()> storedSettingsReplaced = {};
};
