/*
 * Converts client access control between the stored texts, the driver record and the page's dashed
 * address list. On the read side, StoredAddressTexts parses the stored list text;
 * AccessControlFromStore turns the result into the record, and DistinctAccessEntries turns the
 * same digits into page entries. On the write side, BuildAccessControlWrite undashes page
 * addresses into a new list text and record, keeping only texts that StoredAddressTexts will read
 * back. The list is capped at kMaxAccessEntries both when it is read and when it is written.
 */
#include "security/access_control_records.h"

#include <algorithm>
#include <cstring>

#include "core/value_helpers.h"

namespace {

bool StartsWithAddress(std::string_view text) {
    return text.size() >= kAddressDigits && IsHexString(text.substr(0, kAddressDigits));
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

unsigned ParseLeadingDecimal(const char* text, std::size_t bufferBytes) {
    unsigned value = 0;
    // Stops at the first non-digit or at the buffer end, so "2 allow" gives 2 and " 1" gives 0.
    for (std::size_t i = 0; i < bufferBytes && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

std::vector<std::string> StoredAddressTexts(const char* listText, std::size_t bufferBytes) {
    std::vector<std::string> addresses;
    std::size_t pos = 0;
    while (pos < bufferBytes) {
        const char* text = listText + pos;
        // memchr is bounded by the bytes left, so an unterminated tail is never scanned past the
        // buffer.
        const void* end = std::memchr(text, '\0', bufferBytes - pos);
        if (end == nullptr) break;  // no terminator left: the rest is not a string
        const std::string_view string(text, static_cast<std::size_t>(static_cast<const char*>(end) - text));
        // An empty string marks the end of the list, and anything after it is ignored.
        if (string.empty()) break;
        if (StartsWithAddress(string)) addresses.emplace_back(string.substr(0, kAddressDigits));
        // Steps over the string and its terminator: after "0011" at offset 0, the walk resumes at
        // 5.
        pos += string.size() + 1;
    }
    return addresses;
}

KX_802_11_ACCESS_CONTROL AccessControlFromStore(unsigned policy, const char* listText, std::size_t bufferBytes) {
    KX_802_11_ACCESS_CONTROL acl;
    // Zeroing first leaves unused entries and their Reserved bytes at zero, including in the
    // record returned on the early exit.
    std::memset(&acl, 0, sizeof acl);
    // A code the driver does not know would have the whole record refused and
    // leave the access point without the control the page shows as off.
    if (policy == kAccessPolicyDisabled || policy >= kAccessPolicyCount) return acl;
    acl.Policy = policy;

    const std::vector<std::string> addresses = StoredAddressTexts(listText, bufferBytes);
    // Stored addresses beyond kMaxAccessEntries are read but dropped here.
    const std::size_t count = std::min(addresses.size(), kMaxAccessEntries);
    for (std::size_t i = 0; i < count; ++i) HexStrToBytes(addresses[i], acl.Entry[i].MacAddress, 6);
    acl.EntryCount = static_cast<std::uint32_t>(count);
    // An allow or reject policy with no usable address is sent as off rather than as an empty
    // list.
    if (count == 0) acl.Policy = 0;
    return acl;
}

std::string DashedAddress(std::string_view digits) {
    std::string dashed;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dash goes before each even index except the first: "0A1B2C" gives "0A-1B-2C".
        if (i > 0 && i % 2 == 0) dashed += '-';
        dashed += digits[i];
    }
    return dashed;
}

std::string UndashedAddress(std::string_view dashed) {
    std::string digits;
    for (char c : dashed) {
        if (c != '-') digits += c;
    }
    return digits;
}

bool SameAddressText(std::string_view a, std::string_view b) {
    // The length check comes first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

AccessListEntries DistinctAccessEntries(const std::vector<std::string>& storedDigits) {
    AccessListEntries entries;
    for (const std::string& digits : storedDigits) {
        const std::string dashed = DashedAddress(digits);
        // Compares against the dashed forms kept so far, ignoring case, so the first spelling
        // stays and a repeat of a kept address neither takes a place nor counts as dropped.
        const bool known = std::any_of(entries.dashed.begin(), entries.dashed.end(),
                                       [&](const std::string& kept) { return SameAddressText(kept, dashed); });
        if (known) continue;
        if (entries.dashed.size() < kMaxAccessEntries) {
            entries.dashed.push_back(dashed);
        } else {
            ++entries.dropped;
        }
    }
    return entries;
}

AccessControlWrite BuildAccessControlWrite(unsigned policy, const std::vector<std::string>& addresses) {
    std::vector<std::string> digitsList;
    for (const std::string& address : addresses) {
        std::string digits = UndashedAddress(address);
        // Anything else would end the stored list early when it is read back.
        if (digits.size() == kAddressDigits && IsHexString(digits)) digitsList.push_back(std::move(digits));
        // Stops once 32 addresses are kept, and later texts are not examined.
        if (digitsList.size() == kMaxAccessEntries) break;
    }

    AccessControlWrite write;
    std::memset(&write.record, 0, sizeof write.record);
    write.record.Policy = policy;
    write.record.EntryCount = static_cast<std::uint32_t>(digitsList.size());
    for (std::size_t i = 0; i < digitsList.size(); ++i) {
        // Under policy 0 the list text is still filled, but the record gets no address bytes.
        if (policy != kAccessPolicyDisabled) HexStrToBytes(digitsList[i], write.record.Entry[i].MacAddress, 6);
        // Each address takes a 13-byte slot; its terminator and the closing empty string are the
        // zeros that listText starts with.
        std::memcpy(write.listText.data() + kStoredAddressBytes * i, digitsList[i].data(), kAddressDigits);
    }
    // Two addresses give 13 x 2 + 1 = 27, where the last byte is the empty string that ends the
    // list; no address gives 1.
    write.listLength = static_cast<int>(kStoredAddressBytes * digitsList.size() + 1);
    if (policy == kAccessPolicyDisabled || digitsList.empty()) {
        write.record.Policy = 0;
        write.record.EntryCount = 0;
    }
    return write;
}
