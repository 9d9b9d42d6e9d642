// The rules an address must pass before it joins the access control list,
// by ADD or by MODIFY of an entry in place. They run in a fixed order and the
// first that fails decides the message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class AddressFault {
    None,
    // Not exactly 12 hexadecimal digits.
    NotAnAddress,
    // The first byte has bit 0 set: a group (multicast or broadcast) address.
    GroupAddress,
    // The adapter's own address.
    OwnAddress,
    // Already in the list, ignoring letter case.
    Duplicate,
};

// Checks `digits` (the text of an address field, no dashes) against the
// adapter's own six-byte address and the list's dashed entries:
//   1. every character a hexadecimal digit,
//   2. exactly 12 characters,
//   3. no group address,
//   4. not the adapter's own address,
//   5. not in the list yet.
// MODIFY runs the same rules as ADD: its field takes pasted text, which the
// key filter never sees. The entry being modified is part of the list, so an
// unchanged address is a duplicate.
AddressFault CheckNewAddress(std::string_view digits, const unsigned char (&ownAddress)[6],
                             const std::vector<std::string>& dashedList);
