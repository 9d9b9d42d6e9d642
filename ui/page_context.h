// What a page or dialog of the configuration sheet is given to work with: the
// driver binding (with the program settings), the text table, the event store
// and the hidden window's services. The program hands in the process-wide
// objects; tests hand in their own, so a page never reaches for a global.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "core/nvap_records.h"
#include "ui/uistr.h"

struct PageContext {
    CNvApApi& api;        // driver calls; api.m_Settings are the program settings
    const CUISTR& text;   // every user-visible text
    // The event store: driver records oldest first, and how many of them the
    // event log page has listed.
    std::vector<KX_802_11_EVENT_LOG>& eventLog;
    std::size_t& eventLogShown;
    // Asks the hidden window to update the system's wireless profile for an SSID.
    std::function<void(const std::string& ssid)> updateVistaProfile;
};
