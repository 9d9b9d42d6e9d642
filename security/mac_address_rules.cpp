/*
 * Checks the address rules in the header's order and returns the first that fails. The hex and
 * length checks run before any parsing, so HexStrToBytes only ever sees 12 digits. The parsed
 * bytes feed the group and own-address checks, and the dashed form feeds the case-insensitive list
 * lookup.
 */
#include "security/mac_address_rules.h"

#include <algorithm>
#include <cstring>

#include "core/value_helpers.h"
#include "security/access_control_records.h"

AddressFault CheckNewAddress(std::string_view digits, const unsigned char (&ownAddress)[6],
                             const std::vector<std::string>& dashedList) {
    if (!IsHexString(digits)) return AddressFault::NotAnAddress;
    if (digits.size() != kAddressDigits) return AddressFault::NotAnAddress;

    unsigned char address[6];
    HexStrToBytes(digits, address, sizeof address);
    if ((address[0] & 0x01) != 0) return AddressFault::GroupAddress;
    if (std::memcmp(address, ownAddress, sizeof address) == 0) return AddressFault::OwnAddress;

    const std::string dashed = DashedAddress(digits);
    const bool listed = std::any_of(dashedList.begin(), dashedList.end(),
                                    [&](const std::string& entry) { return SameAddressText(entry, dashed); });
    return listed ? AddressFault::Duplicate : AddressFault::None;
}
