/*
 * Pure functions behind the access control page: which controls are enabled for a given policy,
 * entry count and in-place editing state, where the editor's three rectangles go over a list
 * entry, and which text member explains each refusal. Nothing here reads or writes the driver
 * library.
 */
#include "security/access_control_view.h"

#include "security/access_control_records.h"

using zelvin::tk::Rect;

AccessControlEnabling EnablingFor(int policy, int entryCount, bool editingInPlace) {
    AccessControlEnabling enabling;
    // The list fields keep their default false here, so only the editor stays usable.
    if (editingInPlace) {
        enabling.policy = false;
        enabling.apply = false;
        return enabling;
    }
    const bool listInUse = policy != kAccessPolicyDisabled;
    enabling.list = listInUse;
    enabling.address = listInUse;
    // With a policy set and 32 entries, ADD is off while DELETE and REMOVE ALL stay on.
    enabling.add = listInUse && entryCount < static_cast<int>(kMaxAccessEntries);
    enabling.remove = listInUse;
    enabling.removeAll = listInUse;
    return enabling;
}

InPlaceEditorPlacement PlaceInPlaceEditor(const Rect& entry) {
    const int top = entry.top;
    // The editor ends one pixel short of the entry's bottom. Each button starts one pixel past the
    // right edge of the rectangle before it.
    const int bottom = entry.bottom - 1;
    return {
        Rect{entry.left, top, entry.left + 90, bottom},
        Rect{entry.left + 91, top, entry.left + 146, bottom},
        Rect{entry.left + 147, top, entry.left + 202, bottom},
    };
}

// Returns a pointer to a CUISTR member, so the caller reads the text from its own string table.
std::string CUISTR::*MessageFor(AddressFault fault) {
    switch (fault) {
        case AddressFault::None: return nullptr;
        case AddressFault::NotAnAddress: return &CUISTR::IDS_INVALIDMACADDR;
        case AddressFault::GroupAddress: return &CUISTR::IDS_NOTACCEPTB;
        case AddressFault::OwnAddress: return &CUISTR::IDS_NOTOWNADDR;
        case AddressFault::Duplicate: return &CUISTR::IDS_DUPLIMAC;
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

std::string CUISTR::*MessageFor(BlockOutcome outcome) {
    switch (outcome) {
        case BlockOutcome::Blocked: return nullptr;
        // The group and own address refusals reuse the page's address messages, so both paths show
        // the same text.
        case BlockOutcome::GroupAddress: return MessageFor(AddressFault::GroupAddress);
        case BlockOutcome::OwnAddress: return MessageFor(AddressFault::OwnAddress);
        case BlockOutcome::ListFull: return &CUISTR::IDS_BLOCK_LIST_FULL;
        case BlockOutcome::LastAllowed: return &CUISTR::IDS_BLOCK_LAST_ALLOWED;
    }
    return nullptr;
}
