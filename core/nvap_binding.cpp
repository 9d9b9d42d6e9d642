/*
 * Binds the driver library's exports into the process-wide CNvApApi NVAPAPI. NVAP_ENTRY_POINTS
 * expands three times: into the name table, into the binding loop of LoadDll and into the name
 * match of IsBound, so all three follow one order. A slot the library does not export holds its
 * MissingEntryPoint fallback rather than null. ReportMissingEntryPoint keeps one process-wide flag
 * per entry so each name is reported once, until ForgetReportedMissingEntryPoints clears the
 * flags.
 */
#include "core/nvap_binding.h"

#include <array>
#include <cstring>

#include "core/trace.h"
#include "platform/platform.h"

// Constant-initialised, so a trace from any static initialiser finds it ready.
// clang before 17 cannot evaluate libstdc++'s constexpr std::string, so the
// fuzz build (clang) leaves the promise out; the object is the same.
#if defined(__clang__) && __clang_major__ < 17 && defined(__GLIBCXX__)
CNvApApi NVAPAPI;
#else
constinit CNvApApi NVAPAPI;
#endif

namespace nvap {

namespace {

// Indexed directly by the EntryPoint value in EntryPointName, so the order here must match the
// enumeration.
constexpr const char* kEntryPointNames[] = {
#define NVAP_NAME(name, params) #name,
    NVAP_ENTRY_POINTS(NVAP_NAME)
#undef NVAP_NAME
};
static_assert(sizeof kEntryPointNames / sizeof kEntryPointNames[0] == kEntryPointCount);

std::array<bool, kEntryPointCount> g_reportedMissing{};

}  // namespace

const char* EntryPointName(EntryPoint entry) { return kEntryPointNames[static_cast<int>(entry)]; }

// The first call for an entry sets its flag and traces its name. Later calls for the same entry
// return early.
void ReportMissingEntryPoint(EntryPoint entry) {
    bool& reported = g_reportedMissing[static_cast<size_t>(entry)];
    if (reported) return;
    reported = true;
    TraceOut("[Zelvin] missing entry point %s\n", EntryPointName(entry));
}

void ForgetReportedMissingEntryPoints() { g_reportedMissing.fill(false); }

}  // namespace nvap

namespace {

template <typename Fn>
Fn FindEntryPoint(void* library, const char* name, Fn fallback) {
    void* address = zelvin::CurrentPlatform().FindExport(library, name);
    return address ? reinterpret_cast<Fn>(address) : fallback;
}

void ClearText(char* field, size_t size) { std::memset(field, 0, size); }

}  // namespace

bool CNvApApi::LoadDll(const char* path) {
    // Settings are read before the path is checked, so a null or empty path still fills
    // m_Settings.
    LoadSettings(m_Settings);
    if (!path || !*path) return false;
    void* library = zelvin::CurrentPlatform().LoadLibraryFromPath(path);
    if (!library) return false;
    // m_hLibrary is set only after a successful load. A failed load returns before any export
    // lookup and leaves every slot as it was.
    m_hLibrary = library;
#define NVAP_BIND_SLOT(name, params) \
    name = FindEntryPoint(library, #name, &nvap::MissingEntryPoint<nvap::EntryPoint::name, nvap::name##_fn>::Call);
    NVAP_ENTRY_POINTS(NVAP_BIND_SLOT)
#undef NVAP_BIND_SLOT
    ClearText(m_SelectedAdapter.DeviceDesc, sizeof m_SelectedAdapter.DeviceDesc);
    ClearText(m_SelectedAdapter.HardwareId, sizeof m_SelectedAdapter.HardwareId);
    ClearText(m_SelectedAdapter.ExtraText1, sizeof m_SelectedAdapter.ExtraText1);
    ClearText(m_SelectedAdapter.ExtraText2, sizeof m_SelectedAdapter.ExtraText2);
    return true;
}

// Matches the name by strcmp against each entry in list order. It reports true only when the slot
// differs from its own fallback. A null or unknown name gives false.
bool CNvApApi::IsBound(const char* entryPointName) const {
    if (!entryPointName) return false;
#define NVAP_CHECK_SLOT(name, params)                                                                   \
    if (std::strcmp(entryPointName, #name) == 0) {                                                     \
        return name != &nvap::MissingEntryPoint<nvap::EntryPoint::name, nvap::name##_fn>::Call;        \
    }
    NVAP_ENTRY_POINTS(NVAP_CHECK_SLOT)
#undef NVAP_CHECK_SLOT
    return false;
}
