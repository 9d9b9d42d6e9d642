// The hidden window's whole life over a driver library that answers with
// any bytes: the adapter list with any count, the stored configuration
// record, the stored access policy and list texts without terminators, event
// tables with any count, any authentication modes and signal quality, mixed
// with device changes, sleep, radio switches and the station-mode switch.
// Whatever the driver says, what the window hands back to it stays within the
// records' bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/hide_dlg.h"
#include "app/testing/fake_host.h"
#include "app/testing/scripted_driver.h"
#include "core/nvap_binding.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/record_bytes.h"
#include "platform/memory/memory_platform.h"

namespace {

constexpr const char* kLibraryPath = "C:\\Zelvin\\NvAPAPI.dll";

// Consumption order here fixes which input bytes become which driver answer, so reordering or
// adding a consume changes what every saved input means.
void FillDriver(FuzzedDataProvider& input, ScriptedDriver& driver) {
    const int adapters = input.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < adapters; ++i) driver.adapters.push_back(RecordFrom<AVAILABLE_DEV>(input));
    driver.answerMinus10 = input.ConsumeBool();
    driver.extraCountOnSecondCall = input.ConsumeIntegral<int>();
    driver.winOS = input.ConsumeIntegralInRange<int>(0, 12);
    driver.opMode = input.ConsumeIntegralInRange<int>(0, 1);
    driver.zeroConfig = input.ConsumeIntegralInRange<int>(0, 1);
    // Zero to three full-range ints go to initialStates, then a 0 or 1 value to
    // initialStateAfterwards.
    for (int i = input.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) driver.initialStates.push_back(input.ConsumeIntegral<int>());
    driver.initialStateAfterwards = input.ConsumeIntegralInRange<int>(0, 1);
    driver.stored = RecordFrom<AP_CONFIG_DATA>(input);
    // ConsumeBytes can return fewer than the buffer's size near the end of the input, so only
    // policy.size() bytes are copied, and a full-size copy leaves policyText without a terminator.
    const auto policy = input.ConsumeBytes<char>(sizeof driver.policyText);
    if (!policy.empty()) std::memcpy(driver.policyText, policy.data(), policy.size());
    // The length is picked first, from 0 up to the whole array, so listText may be filled exactly
    // to its end with no terminator.
    const auto list = input.ConsumeBytes<char>(input.ConsumeIntegralInRange<size_t>(0, sizeof driver.listText));
    if (!list.empty()) std::memcpy(driver.listText, list.data(), list.size());
    // These three are taken from the full int range on purpose; nothing limits them to known modes
    // or qualities.
    driver.runningAuthMode = input.ConsumeIntegral<int>();
    driver.storedAuthMode = input.ConsumeIntegral<int>();
    driver.quality = input.ConsumeIntegral<int>();
}

// What the window handed the driver, checked against the records' bounds.
void CheckHandedBack(const ScriptedDriver& driver, const FakeHost& host) {
    for (const KX_802_11_ACCESS_CONTROL& acl : driver.acls) {
        FUZZ_CHECK(acl.EntryCount <= 32);
        FUZZ_CHECK(acl.Policy <= 2);
    }
    for (int length : driver.profileLengths) FUZZ_CHECK(length >= 0 && length <= 32);
    for (const std::string& ssid : driver.keySsids) FUZZ_CHECK(ssid.size() <= 32);
    // At most one sheet object may be alive at any moment, however the events interleave.
    FUZZ_CHECK(host.sheet.liveObjects <= 1);
    for (const auto& program : host.startedPrograms) {
        // The adapter's hardware ID on the companion's command line is the
        // field's text, never more than its 64 bytes.
        const AVAILABLE_DEV& selected = NVAPAPI.m_SelectedAdapter;
        // strnlen stops at the field's size, so a HardwareId of 64 non-zero bytes yields a 64-byte
        // id rather than running past the record.
        const std::string id(selected.HardwareId, strnlen(selected.HardwareId, sizeof selected.HardwareId));
        const std::string& line = program[1];
        // The size test keeps the compare offset non-negative and leaves one byte after the id.
        // For example, a 5-byte id in a 9-byte line is compared at offset 3, covering bytes 3 to
        // 7, with byte 8 after it.
        FUZZ_CHECK(line.size() >= id.size() + 2 && line.compare(line.size() - id.size() - 1, id.size(), id) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    zelvin::MemoryPlatform platform;
    zelvin::SetCurrentPlatform(&platform);
    // WaitforDriverInitialized takes a value from -1 to 4.
    platform.files["C:\\Zelvin\\Zelvin.ini"] = "[Settings]\r\nDebugMode=1\r\n[Advance]\r\nWaitforDriverInitialized=" +
                                              std::to_string(input.ConsumeIntegralInRange<int>(-1, 4)) + "\r\n";
    // The binding and the removal flag are globals that outlive one input, so both are reset
    // before the window sees them.
    NVAPAPI = CNvApApi{};
    G_bDeviceRemoved = 0;

    ScriptedDriver driver;
    FillDriver(input, driver);
    platform.RegisterLibrary(kLibraryPath, ScriptedDriver::Exports());
    // The exports reach this run's driver through current, which is cleared before driver goes out
    // of scope.
    ScriptedDriver::current = &driver;

    FakeHost host;
    host.adapterChoice = input.ConsumeIntegral<int>();
    host.windowsByTitle["SoftAP Utility Help"] = input.ConsumeIntegralInRange<int>(0, 2);
    {
        // The dialog lives in an inner scope so that it is destroyed before current and the
        // binding are reset.
        CHideDlg dlg(host);
        host.dlg = &dlg;
        dlg.m_bShowSheet = input.ConsumeBool();
        // When start-up fails no events are played, but the handed-back checks still run.
        if (dlg.OnInitDialog()) {
            bool ended = false;
            // The loop stops when the input runs out or when a station-mode switch produced an end
            // result.
            while (!ended && input.remaining_bytes() > 0) {
                switch (input.ConsumeIntegralInRange<int>(0, 12)) {
                    case 0: host.Advance(input.ConsumeIntegralInRange<int>(0, 5000)); break;
                    case 1: dlg.OnDeviceChange(); break;
                    case 2: driver.plugged = !driver.plugged; break;
                    case 3: dlg.OnPowerBroadcast(hidedlg::kPowerSuspend); break;
                    case 4: dlg.OnPowerBroadcast(hidedlg::kPowerResumeAutomatic); break;
                    case 5: dlg.OnTurnOffRadio(); break;
                    case 6: dlg.OnTurnOnRadio(); break;
                    case 7: dlg.OnConnectComplete(); break;
                    case 8: dlg.OnLaunchConfig(); break;
                    case 9:
                        driver.runningAuthMode = input.ConsumeIntegral<int>();
                        driver.quality = input.ConsumeIntegral<int>();
                        break;
                    case 10: driver.events.push_back(RecordFrom<KX_802_11_EVENT_TABLE>(input)); break;
                    case 11: dlg.OnTrayNotify(input.ConsumeIntegral<unsigned>()); break;
                    default:
                        dlg.OnSwitchToStationMode();
                        // A switch that did not end the window lets the loop go on.
                        ended = host.endResult.has_value();
                        break;
                }
            }
            // A window that did not end through the station-mode switch is closed through the tray
            // exit, so closing is exercised on every started run.
            if (!host.endResult) dlg.OnTrayExit();
        }
        CheckHandedBack(driver, host);
        // The host must not keep a pointer to the dialog past its destruction.
        host.dlg = nullptr;
    }
    ScriptedDriver::current = nullptr;
    // Reset again so the next input starts from an empty binding.
    NVAPAPI = CNvApApi{};
    zelvin::SetCurrentPlatform(nullptr);
    return 0;
}
