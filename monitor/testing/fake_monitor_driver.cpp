/*
 * Answers the driver entry points of a CNvApApi binding from the fields of one FakeMonitorDriver.
 * Install stores the object in the static current and points the binding's slots at free
 * functions. Each of these functions reaches the object through current and appends its
 * entry-point name to calls before answering. Install must run before any page calls the binding,
 * and current must be cleared once the object is gone. AddStation fills the 802.11n and the
 * non-11n MAC tables in step.
 */
#include "monitor/testing/fake_monitor_driver.h"

#include <algorithm>
#include <cstring>

// Set by Install and dereferenced by every entry point.
FakeMonitorDriver* FakeMonitorDriver::current = nullptr;

namespace {

// The name is recorded before any answer is given, so calls lists every call in order, including
// calls that return only a number.
FakeMonitorDriver& Driver(const char* call) {
    FakeMonitorDriver& driver = *FakeMonitorDriver::current;
    driver.calls.push_back(call);
    return driver;
}

int NVAP_CALL GetCurrentDeviceModel(int* model) {
    FakeMonitorDriver& driver = Driver("NVAP_GetCurrentDeviceModel");
    // The model is written only when modelResult is nonzero.
    if (driver.modelResult) *model = driver.model;
    return driver.modelResult;
}

int NVAP_CALL QueryMacTable(KX_802_11_MAC_TABLE* table) {
    FakeMonitorDriver& driver = Driver("NVAP_QueryMacTable");
    // Only the low byte of the result decides whether the table is written. With 0x100, for
    // example, the call returns nonzero but leaves the table untouched.
    if (driver.macTableResult & 0xFF) *table = driver.macTable;
    return driver.macTableResult;
}

int NVAP_CALL QueryMacTableNot11n(KX_802_11_MAC_TABLE_NOT_11N* table) {
    FakeMonitorDriver& driver = Driver("NVAP_QueryMacTableNOT_11N");
    if (driver.macTableResult & 0xFF) *table = driver.macTableNot11n;
    return driver.macTableResult;
}

// Always succeeds and copies the whole current status record.
int NVAP_CALL QueryApWLANStatus(AP_WLAN_STATUS* status) {
    *status = Driver("NVAP_QueryApWLANStatus").status;
    return 1;
}

int NVAP_CALL ResetStatisticsCounter() {
    FakeMonitorDriver& driver = Driver("NVAP_ResetStatisticsCounter");
    // The hook runs first, so a test sees what the page showed before the counters were zeroed.
    if (driver.onReset) driver.onReset();
    driver.status = AP_WLAN_STATUS{};
    return 1;
}

int NVAP_CALL GetWinOS() { return Driver("NVAP_GetWinOS").winOS; }
int NVAP_CALL IsWow64() { return Driver("NVAP_IsWow64").wow64; }

int NVAP_CALL GetDriverPath(const AVAILABLE_DEV* dev, char* path256) {
    FakeMonitorDriver& driver = Driver("NVAP_GetDriverPath");
    // Each adapter passed in is kept, so a test can check which adapter the page asked about.
    driver.driverPathAdapters.push_back(*dev);
    // A path of 256 characters or more fills the buffer without a terminator.
    const std::size_t length = std::min<std::size_t>(driver.driverPath.size(), 256);
    std::memcpy(path256, driver.driverPath.data(), length);
    // A terminator is written only when there is room after the copied characters.
    if (length < 256) path256[length] = '\0';
    return 1;
}

int NVAP_CALL GetEEPROMVer(unsigned char* ver2) {
    FakeMonitorDriver& driver = Driver("NVAP_GetEEPROMVer");
    // As with the MAC table, only the low byte of the result gates the copy; the firmware call
    // below tests the whole value.
    if (driver.eepromResult & 0xFF) std::memcpy(ver2, driver.eeprom.data(), 2);
    return driver.eepromResult;
}

int NVAP_CALL GetFirmwareVer(unsigned char* ver2) {
    FakeMonitorDriver& driver = Driver("NVAP_GetFirmwareVer");
    if (driver.firmwareResult) std::memcpy(ver2, driver.firmware.data(), 2);
    return driver.firmwareResult;
}

int NVAP_CALL GetMacAddrs(unsigned char* mac6) {
    FakeMonitorDriver& driver = Driver("NVAP_GetMacAddrs");
    // With writeMac off the buffer is left as the caller had it, yet the call still returns 1.
    if (driver.writeMac) std::memcpy(mac6, driver.mac.data(), 6);
    return 1;
}

}  // namespace

void FakeMonitorDriver::AddStation(const std::array<unsigned char, 6>& address, unsigned char aid,
                                   unsigned char powerSave, std::uint16_t txRate) {
    // The slot is the count before the increment, so the first station goes to entry 0. Both
    // tables then have the same count.
    const std::uint32_t index = macTable.EntryCount++;
    macTableNot11n.EntryCount = macTable.EntryCount;
    KX_802_11_MAC_ENTRY& entry = macTable.Entry[index];
    std::copy(address.begin(), address.end(), entry.MacAddress);
    entry.AssocId = aid;
    entry.PowerSave = powerSave;
    entry.TxRate = txRate;
    // The non-11n entry gets the same address, association id and power-save flag, but no rate.
    KX_802_11_MAC_ENTRY_NOT_11N& plain = macTableNot11n.Entry[index];
    std::copy(address.begin(), address.end(), plain.MacAddress);
    plain.AssocId = aid;
    plain.PowerSave = powerSave;
}

void FakeMonitorDriver::Install(CNvApApi& api) {
    // Only one fake answers at a time: a later Install takes over current.
    current = this;
    api.NVAP_GetCurrentDeviceModel = &GetCurrentDeviceModel;
    api.NVAP_QueryMacTable = &QueryMacTable;
    api.NVAP_QueryMacTableNOT_11N = &QueryMacTableNot11n;
    api.NVAP_QueryApWLANStatus = &QueryApWLANStatus;
    api.NVAP_ResetStatisticsCounter = &ResetStatisticsCounter;
    api.NVAP_GetWinOS = &GetWinOS;
    api.NVAP_IsWow64 = &IsWow64;
    api.NVAP_GetDriverPath = &GetDriverPath;
    api.NVAP_GetEEPROMVer = &GetEEPROMVer;
    api.NVAP_GetFirmwareVer = &GetFirmwareVer;
    api.NVAP_GetMacAddrs = &GetMacAddrs;
}
