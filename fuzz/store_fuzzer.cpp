// The simulated adapter's store file, any bytes: a store is either refused
// or sane, and what is accepted is written back and read again unchanged;
// loading through the store keeps the program on sane data whatever the file
// holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "simdriver/fake_host.h"
#include "simdriver/store.h"

namespace {

bool Sane(const simdrv::StoreData& d) {
    return d.config.SsidLength <= 32 && d.config.AuthSecuData.PskKeyLen <= 64 && !d.accessList.empty() &&
           d.accessList.size() <= simdrv::kAccessTextBytes && d.accessList.back() == '\0' &&
           d.policyText.size() < simdrv::kAccessTextBytes && d.factoryPassphrase.size() <= 64;
}

bool Same(const simdrv::StoreData& a, const simdrv::StoreData& b) {
    return std::memcmp(&a.config, &b.config, sizeof a.config) == 0 && a.policyText == b.policyText &&
           a.accessList == b.accessList && a.baCapabilityWord == b.baCapabilityWord &&
           a.factoryPassphrase == b.factoryPassphrase;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto parsed = simdrv::ParseStore(text)) {
        FUZZ_CHECK(Sane(*parsed));
        const auto again = simdrv::ParseStore(simdrv::SerializeStore(*parsed));
        FUZZ_CHECK(again && Same(*parsed, *again));
    }

    simdrv::FakeHostState state;
    state.files["/store/NvAPAPI-sim-store.txt"] = text;
    simdrv::FakeHost host(state);
    simdrv::Store store(host, "/store/NvAPAPI-sim-store.txt");
    bool defaultsMade = false;
    const simdrv::StoreData loaded = store.Load([&] {
        defaultsMade = true;
        return simdrv::StoreData{};
    });
    FUZZ_CHECK(Sane(loaded));
    // A refused store is traced and replaced, never kept as it was.
    if (defaultsMade) FUZZ_CHECK(!state.trace.empty() && state.files["/store/NvAPAPI-sim-store.txt"] != text);
    return 0;
}
