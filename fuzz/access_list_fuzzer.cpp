// The stored access policy and list texts as the driver hands them back, any
// bytes and no terminator: the record for the running driver never carries
// more than 32 addresses or a policy beyond 2, and what the page keeps is
// written back as a list the driver accepts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "security/access_control_records.h"

namespace {

bool IsHexDigits(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The buffers the program reads into: 1024 bytes each, whatever fills them.
    char policyText[kAccessTextBytes];
    char listText[kAccessTextBytes];
    std::memset(policyText, 0, sizeof policyText);
    std::memset(listText, 0, sizeof listText);
    const std::string policyBytes = input.ConsumeRandomLengthString(sizeof policyText);
    std::memcpy(policyText, policyBytes.data(), policyBytes.size());
    const std::string listBytes = input.ConsumeRemainingBytesAsString();
    std::memcpy(listText, listBytes.data(), std::min(listBytes.size(), sizeof listText));

    const unsigned policy = ParseLeadingDecimal(policyText, sizeof policyText);
    const KX_802_11_ACCESS_CONTROL record = AccessControlFromStore(policy, listText, sizeof listText);
    FUZZ_CHECK(record.Policy <= 2);
    FUZZ_CHECK(record.EntryCount <= kMaxAccessEntries);
    if (record.EntryCount == 0) FUZZ_CHECK(record.Policy == 0);

    const std::vector<std::string> stored = StoredAddressTexts(listText, sizeof listText);
    for (const std::string& digits : stored) FUZZ_CHECK(digits.size() == kAddressDigits && IsHexDigits(digits.data(), 12));
    const AccessListEntries entries = DistinctAccessEntries(stored);
    FUZZ_CHECK(entries.dashed.size() <= kMaxAccessEntries);

    const AccessControlWrite write = BuildAccessControlWrite(policy % 3, entries.dashed);
    FUZZ_CHECK(write.listLength >= 1 && static_cast<size_t>(write.listLength) <= kStoredAddressBytes * 32 + 1);
    FUZZ_CHECK(write.listText[static_cast<size_t>(write.listLength) - 1] == '\0');
    // Written back and read again, the same addresses come out.
    const std::vector<std::string> reread = StoredAddressTexts(write.listText.data(), write.listText.size());
    FUZZ_CHECK(reread.size() == entries.dashed.size());
    FUZZ_CHECK(write.record.EntryCount == (write.record.Policy == 0 ? 0u : reread.size()));
    return 0;
}
