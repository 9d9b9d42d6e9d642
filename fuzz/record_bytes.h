// A driver record filled from fuzz bytes, as a hostile or broken driver
// library could fill it: every byte, counts and lengths included, is the
// input's.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <type_traits>
#include <vector>

template <typename Record>
Record RecordFrom(FuzzedDataProvider& input) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    std::memset(&record, 0, sizeof record);
    const std::vector<unsigned char> bytes = input.ConsumeBytes<unsigned char>(sizeof record);
    if (!bytes.empty()) std::memcpy(&record, bytes.data(), bytes.size());
    return record;
}
