// Lifecycle, scenario, faults and the adapter's identity and modes.
#include "simdriver/sim_adapter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "simdriver/trace.h"

namespace simdrv {

namespace {

// Takes the folder from the store-folder environment variable, or from the host's default when
// that is unset or empty. A separator is added only when the folder is non-empty and does not
// already end in the host separator or '/'. For example, "C:\sim" with separator '\' gives
// "C:\sim\NvAPAPI-sim-store.txt". If both sources are empty, the result is the bare file name.
std::string StorePathFor(Host& host) {
    std::string folder = host.GetEnv(kStoreFolderVariable).value_or("");
    if (folder.empty()) folder = host.DefaultStoreFolder();
    if (!folder.empty() && folder.back() != host.PathSeparator() && folder.back() != '/') folder += host.PathSeparator();
    return folder + kStoreFileName;
}

// snprintf cuts text longer than N-1 characters and always writes a terminator, so each fixed
// field stays a valid C string.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

}  // namespace

// Members are initialised in declaration order, and host_ is declared before store_ and air_, so
// dereferencing host_ in their initialisers is valid.
SimAdapter::SimAdapter(std::unique_ptr<Host> host)
    : host_(std::move(host)), store_(*host_, StorePathFor(*host_)), air_(host_->RandomSeed()) {
    // An unset or empty variable leaves scenarioPath_ empty, so ReloadScenario returns at once and
    // the adapter keeps the default Scenario.
    std::string scenario = host_->GetEnv(kScenarioVariable).value_or("");
    if (!scenario.empty()) scenarioPath_ = scenario;
    Trace(*host_, "simulated adapter; store %s; scenario %s", store_.Path().c_str(),
          scenarioPath_ ? scenarioPath_->c_str() : "(none)");
    // The countdown is set here whether or not a file was read, because ApplyScenario copies
    // driverNotReadyPolls only when it differs from the previous scenario.
    ReloadScenario();
    notReadyPolls_ = scenario_.driverNotReadyPolls;
}

// --- Scenario and faults ---------------------------------------------------

void SimAdapter::ReloadScenario() {
    if (!scenarioPath_) return;
    std::optional<std::string> text = host_->ReadFile(*scenarioPath_);
    // Re-applying only on changed text keeps fault call counts and state across calls. A file that
    // disappears reads as nullopt, which differs from any text read before, and is then applied as
    // an empty scenario.
    if (text == scenarioText_) return;
    scenarioText_ = text;
    std::vector<std::string> problems;
    // A problem line is traced and skipped; the rest of the scenario is still applied.
    Scenario next = ParseScenario(text.value_or(""), problems);
    for (const std::string& p : problems) Trace(*host_, "scenario %s %s (ignored)", scenarioPath_->c_str(), p.c_str());
    ApplyScenario(next);
}

void SimAdapter::ApplyScenario(const Scenario& next) {
    // The previous scenario is kept so that each check below acts only on a transition, not on
    // every reload.
    const Scenario previous = scenario_;
    const bool wasPresent = Present();
    scenario_ = next;
    Trace(*host_, "scenario applied: present %d, adapters %d, model %d, radio %d", scenario_.adapterPresent,
          scenario_.adapters, scenario_.model, scenario_.radioOn);

    // Posted on both arrival and removal of the device.
    if (wasPresent != Present()) Post(kMsgDeviceChange, kDevNodesChanged);
    if (wasPresent && !Present()) {
        // The device is gone: when it returns it comes back as a fresh device.
        opMode_ = 0;
        running_.reset();
        notReadyPolls_ = scenario_.driverNotReadyPolls;
    }
    // A changed countdown takes effect at once, even while the access point is running.
    if (next.driverNotReadyPolls != previous.driverNotReadyPolls) notReadyPolls_ = next.driverNotReadyPolls;
    // The configuration is dropped only on a change to a nonzero value, so later reloads that keep
    // the same nonzero value drop nothing more.
    if (next.dropRunningConfig != previous.dropRunningConfig && next.dropRunningConfig != 0) {
        Trace(*host_, "scenario: running configuration dropped");
        running_.reset();
    }
    if (next.radioOn != previous.radioOn) Post(next.radioOn ? kMsgRadioOn : kMsgRadioOff);
    // The scenario can only switch the service on, and only on a false-to-true change.
    // StopXpZeroConfig clears it in between.
    if (next.osWirelessService && !previous.osWirelessService) osWirelessService_ = true;
    if (next.seed && next.seed != previous.seed) air_.Reseed(*next.seed);

    std::vector<ArmedFault> armed;
    for (const FaultSpec& faultSpec : next.faults) {
        // A fault whose text matches one already armed keeps its call count and fired flag. New
        // text starts at zero, and a fault no longer listed is discarded.
        auto kept = std::find_if(faults_.begin(), faults_.end(), [&](const ArmedFault& f) { return f.faultSpec.text == faultSpec.text; });
        armed.push_back(kept != faults_.end() ? *kept : ArmedFault{faultSpec, 0, false});
    }
    faults_ = std::move(armed);
    // Runs last so the access point starts or stops under the scenario just applied.
    Reconcile();
}

// Only faults that have not fired and whose entry point matches are counted. The calls counter
// goes up on each matching call, and the fault fires once, when the counter reaches onCall. With
// onCall 3, the first two calls pass and the third returns the fault's result. The loop stops at
// the first fault that fires, so later faults for the same entry point are not counted on that
// call.
bool SimAdapter::FaultFires(const char* entryPoint, int& result) {
    for (ArmedFault& f : faults_) {
        if (f.fired || f.faultSpec.entryPoint != entryPoint) continue;
        if (++f.calls < f.faultSpec.onCall) continue;
        f.fired = true;
        result = f.faultSpec.result;
        Trace(*host_, "fault fired: %s call %d returns %d", entryPoint, f.calls, result);
        if (scenarioPath_) {
            // Tests read this report to prove that the fault they armed fired.
            char line[160];
            // Each report line holds the entry point, the call number and the result returned,
            // appended to the scenario path plus ".fired".
            std::snprintf(line, sizeof line, "%s %d %d\n", entryPoint, f.calls, result);
            host_->AppendFile(*scenarioPath_ + ".fired", line);
        }
        return true;
    }
    return false;
}

// --- Running state -----------------------------------------------------------

bool SimAdapter::Present() const { return scenario_.adapterPresent && scenario_.adapters > 0; }
// If a scenario lowers the adapter count below the selected index, the selection counts as absent,
// even though the device is still present.
bool SimAdapter::SelectedPresent() const { return Present() && selected_ < scenario_.adapters; }

bool SimAdapter::ApShouldRun() const {
    // All five conditions must hold. Losing any one of them makes the next Reconcile stop the
    // access point.
    return SelectedPresent() && opMode_ == 1 && Ready() && running_.has_value() && scenario_.radioOn;
}

// With no running configuration, the config field keeps its default. With no capability in force,
// a value-initialised capability is reported.
BssSettings SimAdapter::Bss() const {
    BssSettings bss;
    bss.running = apStarted_;
    if (running_) bss.config = *running_;
    bss.acl = acl_;
    bss.baCapability = baInForce_.value_or(KX_802_11_BA_CAPABILITY{});
    bss.arrivalsPerMinute = scenario_.stationArrivalsPerMinute;
    bss.staySeconds = scenario_.stationStaySeconds;
    return bss;
}

// Acts only on edges: an access point that is already running is not restarted, and a stopped one
// is not stopped again.
void SimAdapter::Reconcile() {
    const uint64_t now = host_->NowFileTime();
    const bool shouldRun = ApShouldRun();
    if (shouldRun && !apStarted_) {
        // BaInForce is called before Bss() reads baInForce_ for the snapshot handed to Restart.
        BaInForce();
        apStarted_ = true;
        unsigned char mac[6];
        SelectedMac(mac);
        air_.Restart(now, mac, Bss());
        Trace(*host_, "access point started");
    } else if (!shouldRun && apStarted_) {
        apStarted_ = false;
        air_.Stop(now);
        Trace(*host_, "access point stopped");
    }
}

void SimAdapter::BeginCall() {
    // The scenario is applied first, so Reconcile and the air both see the current faults and
    // flags. The air then advances to the host's current time.
    ReloadScenario();
    Reconcile();
    air_.Advance(host_->NowFileTime(), Bss());
}

void SimAdapter::Post(unsigned message, uintptr_t wParam) {
    Trace(*host_, "post 0x%X to the program window", message);
    // The message is always traced but only posted once a window is known.
    if (window_) host_->PostWindowMessage(window_, message, wParam);
}

// --- Start and shutdown ------------------------------------------------------

int SimAdapter::Initial(const char* name, void* window) {
    // The window is only stored, and the call always reports 1.
    window_ = window;
    Trace(*host_, "NVAP_Initial(%s)", name ? name : "(null)");
    return 1;
}

int SimAdapter::DeInitial() {
    Trace(*host_, "NVAP_DeInitial");
    window_ = nullptr;
    return 1;
}

int SimAdapter::Unused(const char* entryPoint) {
    // Names are compared by content, so each unsupported entry point is traced only once per
    // object. The call always returns 0.
    if (std::find(unusedTraced_.begin(), unusedTraced_.end(), entryPoint) == unusedTraced_.end()) {
        unusedTraced_.push_back(entryPoint);
        Trace(*host_, "%s is not supported", entryPoint);
    }
    return 0;
}

// --- System ------------------------------------------------------------------

int SimAdapter::GetWinOS() { return scenario_.osGeneration.value_or(host_->OsGenerationCode()); }
// A null or empty path returns 0 without asking the host.
int SimAdapter::IsFileExist(const char* path) { return path && *path && host_->FileExists(path) ? 1 : 0; }
int SimAdapter::IsWow64() { return host_->IsWow64() ? 1 : 0; }
// The scenario's admin value, when set, overrides the host's answer.
int SimAdapter::DetectUserAdmin() { return scenario_.admin.value_or(host_->UserIsAdmin()) ? 1 : 0; }
int SimAdapter::DetectMoreThanOneProcess() { return scenario_.otherProcess ? 1 : 0; }

// --- Adapters ----------------------------------------------------------------

void SimAdapter::AdapterMac(int index, unsigned char mac[6]) {
    // Locally administered (bit 1 of the first byte), unicast.
    const unsigned char base[6] = {0x02, 0x5A, 0x45, 0x4C, 0x56, static_cast<unsigned char>(0x10 + index)};
    // The last byte is 0x10 plus the index, so adapter 2 ends in 0x12.
    std::memcpy(mac, base, 6);
}

// Every field is derived from the index alone, so rebuilding a record gives identical bytes. Index
// 0 has hardware id "USB\VID_FFFF&PID_5A01\SIM1000".
AVAILABLE_DEV SimAdapter::AdapterRecord(int index) {
    AVAILABLE_DEV dev{};
    char text[128];
    std::snprintf(text, sizeof text, "Simulated 802.11n USB Wireless Adapter #%d", index + 1);
    CopyText(dev.DeviceDesc, text);
    std::snprintf(text, sizeof text, "USB\\VID_FFFF&PID_5A%02d\\SIM%04d", index + 1, 1000 + index);
    CopyText(dev.HardwareId, text);
    std::snprintf(text, sizeof text, "{4d36e972-e325-11ce-bfc1-08002be10318}\\%04d", 20 + index);
    CopyText(dev.ExtraText1, text);
    std::snprintf(text, sizeof text, "SimAp%d", index + 1);
    CopyText(dev.ExtraText2, text);
    std::snprintf(text, sizeof text, "Port_#%04d.Hub_#0001", index + 1);
    CopyText(dev.LocationInfo, text);
    std::snprintf(text, sizeof text, "Simulated Radio Works, unit %d", index + 1);
    CopyText(dev.Manufacturer, text);
    return dev;
}

int SimAdapter::AdapterIndexOf(const AVAILABLE_DEV* dev) const {
    if (!dev || !Present()) return -1;
    for (int i = 0; i < scenario_.adapters; ++i) {
        const AVAILABLE_DEV known = AdapterRecord(i);
        // The whole HardwareId array is compared, zero padding included. A caller's record matches
        // only if it was copied whole from an AdapterRecord.
        if (std::memcmp(known.HardwareId, dev->HardwareId, sizeof known.HardwareId) == 0) return i;
    }
    return -1;
}

void SimAdapter::SelectedMac(unsigned char mac[6]) const {
    AdapterMac(selected_, mac);
    // Only adapter 0 can take the scenario's MAC or the host's MAC. Other adapters, and adapter 0
    // when the host reports none, keep the derived address.
    if (selected_ != 0) return;
    if (scenario_.adapterMac) {
        std::memcpy(mac, scenario_.adapterMac->data(), 6);
    } else if (scenario_.adapterMacFromHost) {
        // So that the program finds its adapter among the machine's interfaces.
        if (const auto own = host_->NetworkInterfaceMac()) std::memcpy(mac, own->data(), 6);
    }
}

int SimAdapter::GetAvailableAdapters(AVAILABLE_DEV_LIST* list, int capacity) {
    // A negative capacity returns 0 without touching the list.
    if (!list || capacity < 0) return 0;
    const int count = Present() ? scenario_.adapters : 0;
    // nCount is written even when the list is too small, so the caller learns how many entries it
    // needs. No entries are written in that case.
    list->nCount = static_cast<uint32_t>(count);
    if (capacity < count) {
        Trace(*host_, "adapter list has room for %d of %d adapters", capacity, count);
        return -10;
    }
    for (int i = 0; i < count; ++i) *AvailableDevAt(list, static_cast<size_t>(i)) = AdapterRecord(i);
    return 1;
}

int SimAdapter::AdapterSelect(AVAILABLE_DEV* dev, void* window) {
    const int index = AdapterIndexOf(dev);
    if (index < 0) return 0;
    selected_ = index;
    // A null window keeps the one given earlier.
    if (window) window_ = window;
    Trace(*host_, "adapter %d selected", index);
    return 1;
}

int SimAdapter::IsDeviceExist(const AVAILABLE_DEV* dev) { return AdapterIndexOf(dev) >= 0 ? 1 : 0; }

int SimAdapter::GetDriverPath(const AVAILABLE_DEV* dev, char* path256) {
    if (!dev || !path256) return 0;
    const std::string path = host_->LibraryPath();
    // The path plus its terminator must fit in 256 bytes. An empty or longer path leaves an empty
    // string and returns 0.
    if (path.empty() || path.size() > 255) {
        path256[0] = '\0';
        return 0;
    }
    std::memcpy(path256, path.c_str(), path.size() + 1);
    return 1;
}

int SimAdapter::GetMacAddrs(unsigned char* mac6) {
    if (!mac6 || !SelectedPresent()) return 0;
    SelectedMac(mac6);
    return 1;
}

int SimAdapter::GetEEPROMVer(unsigned char* ver2) {
    // The version bytes are fixed. They are reported only while the selected adapter is present.
    if (!ver2 || !SelectedPresent()) return 0;
    ver2[0] = 1;
    ver2[1] = 4;
    return 1;
}

int SimAdapter::GetFirmwareVer(unsigned char* ver2) {
    if (!ver2 || !SelectedPresent()) return 0;
    ver2[0] = 0x05;
    ver2[1] = 0x02;
    return 1;
}

int SimAdapter::Is80211ASupport() { return Present() && scenario_.supports5G ? 1 : 0; }
int SimAdapter::Is80211NSupport() { return Present() && scenario_.supports11n ? 1 : 0; }
// Unlike the two calls above, this one does not require an adapter.
int SimAdapter::CheckIEEE80211H() { return scenario_.ieee80211h ? 1 : 0; }

int SimAdapter::GetCurrentDeviceModel(int* model) {
    if (!model || !Present()) return 0;
    *model = scenario_.model;
    return 1;
}

int SimAdapter::GetSideBandParaFromE2PROM_BG(int* value) {
    if (!value || !Present()) return 0;
    *value = scenario_.sideBand;
    return 1;
}

// --- Modes -------------------------------------------------------------------

int SimAdapter::QueryOPMode() { return SelectedPresent() ? opMode_ : 0; }

int SimAdapter::SetOPMode(int mode) {
    // Only 0 and 1 are accepted. Switching to station drops the running configuration, and
    // Reconcile then stops or starts the access point to match.
    if ((mode != 0 && mode != 1) || !SelectedPresent()) return 0;
    if (mode != opMode_) Trace(*host_, "operation mode %s", mode ? "access point" : "station");
    opMode_ = mode;
    if (mode == 0) running_.reset();
    Reconcile();
    return 1;
}

int SimAdapter::IsZeroConfig() { return osWirelessService_ ? 1 : 0; }

int SimAdapter::StopXpZeroConfig() {
    // Stays cleared until the scenario switches the service from off to on.
    osWirelessService_ = false;
    return 1;
}

int SimAdapter::InitAPSettings() {
    if (!SelectedPresent()) return 0;
    // Restarts the not-ready countdown, so QueryInitialState reports not ready again for that many
    // polls.
    notReadyPolls_ = scenario_.driverNotReadyPolls;
    Reconcile();
    return 1;
}

int SimAdapter::QueryInitialState(int* state) {
    if (!state) return 0;
    if (!SelectedPresent()) {
        *state = 0;
        return 0;
    }
    // With a countdown of 2, the polls report 0, 0 and then 1. Reconcile runs afterwards because
    // Ready may have just become true.
    if (notReadyPolls_ > 0) {
        --notReadyPolls_;
        *state = 0;
    } else {
        *state = 1;
    }
    Reconcile();
    return 1;
}

int SimAdapter::RestoreStationSetting() {
    // Works with or without an adapter and always returns 1.
    opMode_ = 0;
    running_.reset();
    Reconcile();
    return 1;
}

int SimAdapter::SetVistaWindowsProfile(const unsigned char* ssid, int length) {
    if (!ssid || length < 0 || length > 32) return 0;
    // GetWinOS returns the scenario's OS code first, or else the host's code.
    if (GetWinOS() < 10) return 0;
    profile_ = true;
    Trace(*host_, "wireless profile made for an SSID of %d bytes", length);
    // Posted only when the profile is made.
    Post(kMsgConnectComplete);
    return 1;
}

int SimAdapter::DeleteVistaWindowsProfile() {
    profile_ = false;
    return 1;
}

int SimAdapter::EnableDhcpServer() {
    dhcpServer_ = true;
    return 1;
}

int SimAdapter::DisableDhcpServer() {
    dhcpServer_ = false;
    return 1;
}

}  // namespace simdrv
