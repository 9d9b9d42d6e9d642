// What the access control page shows and enables, as plain functions of its
// state: which controls are enabled, where the in-place editor goes, and
// which text tells the user why an address was refused.
#pragma once

#include <string>

#include "security/mac_address_rules.h"
#include "security/station_block.h"
#include "toolkit/types.h"
#include "ui/uistr.h"

struct AccessControlEnabling {
    bool policy = true;  // the policy list
    bool list = false;   // the list box
    bool address = false;
    bool add = false;
    bool remove = false;  // DELETE
    bool removeAll = false;
    bool apply = true;
};

// The list controls follow the policy (off while it is disabled), ADD also
// stops at 32 entries, and while an entry is edited in place everything but
// the editor is off so nothing changes under it.
AccessControlEnabling EnablingFor(int policy, int entryCount, bool editingInPlace);

struct InPlaceEditorPlacement {
    zelvin::tk::Rect edit;
    zelvin::tk::Rect modify;
    zelvin::tk::Rect cancel;
};

// Over the entry (page coordinates): the edit 90 pixels wide from the entry's
// left edge, MODIFY from 91 to 146 and CANCEL from 147 to 202 pixels right of
// it, all from the entry's top to one pixel above its bottom.
InPlaceEditorPlacement PlaceInPlaceEditor(const zelvin::tk::Rect& entry);

// The text that explains a refused address; nullptr for AddressFault::None.
std::string CUISTR::*MessageFor(AddressFault fault);

// The text that explains why a station could not be blocked: the page's own
// messages for the addresses it refuses; nullptr for BlockOutcome::Blocked.
std::string CUISTR::*MessageFor(BlockOutcome outcome);
