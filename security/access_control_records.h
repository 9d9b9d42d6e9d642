// Client access control as the driver library stores it and the running
// driver takes it: the policy text, the access-list text (one 12-digit
// hexadecimal string per address, ended by an empty string) and the record
// KX_802_11_ACCESS_CONTROL. Card initialisation pushes the stored texts; the
// access control page shows them and writes them back.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/nvap_records.h"

constexpr std::size_t kAccessTextBytes = 1024;
constexpr std::size_t kMaxAccessEntries = 32;
constexpr std::size_t kAddressDigits = 12;
// Each stored address: its 12 digits and a terminator.
constexpr std::size_t kStoredAddressBytes = kAddressDigits + 1;

// The policy codes; the policy list of the page shows them in this order.
enum AccessPolicy : unsigned {
    kAccessPolicyDisabled = 0,
    kAccessPolicyAllow = 1,
    kAccessPolicyReject = 2,
};
constexpr unsigned kAccessPolicyCount = 3;

// The leading decimal integer of a zero-terminated text in a buffer of
// `bufferBytes`; 0 when it has none. Never reads past the buffer.
unsigned ParseLeadingDecimal(const char* text, std::size_t bufferBytes);

// The addresses of a stored list, in stored order, each as its 12 digits in
// the case they were stored. The store is not trusted: a string that runs to
// the end of the buffer ends the walk, a string shorter than 12 characters or
// with other characters is skipped, and a longer one gives its first 12.
std::vector<std::string> StoredAddressTexts(const char* listText, std::size_t bufferBytes);

// The record card initialisation hands the running driver: the first 32
// stored addresses under the stored policy. A policy without any address is
// sent as policy 0.
KX_802_11_ACCESS_CONTROL AccessControlFromStore(unsigned policy, const char* listText, std::size_t bufferBytes);

// "0A1B2C3D4E5F" -> "0A-1B-2C-3D-4E-5F": a dash after every second digit but
// the last pair, letters in the case given.
std::string DashedAddress(std::string_view digits);
// The text with every dash removed.
std::string UndashedAddress(std::string_view dashed);
// Whether two address texts name the same address, ignoring letter case.
bool SameAddressText(std::string_view a, std::string_view b);

// What the page keeps of a stored list: each address once (ignoring case, the
// first spelling wins), in stored order, at most 32; `dropped` counts the
// distinct addresses beyond those.
struct AccessListEntries {
    std::vector<std::string> dashed;
    std::size_t dropped = 0;
};
AccessListEntries DistinctAccessEntries(const std::vector<std::string>& storedDigits);

// Everything one write of the access control hands the library: the list
// text with its length (13 per address plus the final empty string) and the
// record for the running driver.
struct AccessControlWrite {
    std::array<char, kAccessTextBytes> listText{};
    int listLength = 1;
    KX_802_11_ACCESS_CONTROL record{};
};

// Builds the write for a policy and a list of addresses (dashed or not), in
// list order. A text that is not 12 hexadecimal digits once undashed is left
// out, and only the first 32 addresses are taken, so the text never passes
// 13 x 32 + 1 bytes. Under policy 0, or with no address, the record carries
// policy 0, count 0 and no address; the list text is written whatever the
// policy.
AccessControlWrite BuildAccessControlWrite(unsigned policy, const std::vector<std::string>& addresses);
