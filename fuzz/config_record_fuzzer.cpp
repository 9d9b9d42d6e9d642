// The AP configuration record as the driver gives it back, any bytes: the
// SSID never runs past its 32 bytes, the key fields past their 64, the
// 802.11n word unpacks into its field widths, and what the pages keep of the
// security block is written back the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "config/ap_config_record.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/record_bytes.h"
#include "security/auth_secu_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto record = RecordFrom<AP_CONFIG_DATA>(input);

    const std::string ssid = SsidFromRecord(record);
    FUZZ_CHECK(ssid.size() <= kMaxSsidBytes && ssid.size() <= record.SsidLength);
    FUZZ_CHECK(ssid.find('\0') == std::string::npos);
    AP_CONFIG_DATA rebuilt;
    std::memset(&rebuilt, 0, sizeof rebuilt);
    SsidToRecord(ssid, rebuilt);
    FUZZ_CHECK(SsidFromRecord(rebuilt) == ssid);

    const HtPhyModeFields ht = UnpackHtPhyMode(record.HT_PhyMode);
    FUZZ_CHECK(ht.MCS < 128 && ht.BW < 2 && ht.GI < 2 && ht.STBC < 2 && ht.HTMODE < 2 && ht.EXTCHA < 4);
    const int bw40 = RememberedBw40(record);
    FUZZ_CHECK(bw40 == 0 || bw40 == 1);

    const AUTH_SECU_DATA kept = AuthSecuFromLibrary(record.AuthSecuData);
    FUZZ_CHECK(kept.PskKeyLen <= 64);
    FUZZ_CHECK(KeyFieldText(kept.RadiusKey).size() <= 64);
    AUTH_SECU_DATA written;
    std::memset(&written, 0, sizeof written);
    AuthSecuIntoRecord(kept, written);
    FUZZ_CHECK(AuthSecuFromLibrary(written).PskKeyLen == kept.PskKeyLen);

    const AuthSecuValues values = AuthSecuValuesFromRecord(record.AuthSecuData);
    FUZZ_CHECK(values.pskKey.size() <= 64 && values.radiusKey.size() <= 64);
    FUZZ_CHECK(values.defaultKeyIndex >= 0 && values.defaultKeyIndex <= 3);
    for (const std::string& key : values.wepKey) FUZZ_CHECK(key.size() <= 64);
    const AUTH_SECU_DATA again = AuthSecuRecordFromValues(values);
    FUZZ_CHECK(again.PskKeyLen <= 64);

    const AP_CONFIG_EXT companion = CompanionOf(record);
    FUZZ_CHECK(companion.nIdleTime == static_cast<uint16_t>(record.nIdleTime));
    return 0;
}
