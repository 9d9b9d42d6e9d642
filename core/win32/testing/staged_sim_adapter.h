// Tests on real windows over the simulated adapter from the stage folder
// (ZELVIN_STAGE_DIR): its own store and scenario in a folder of the test's,
// the library loaded by full path, and the access point brought up the way
// the program brings it up at start-up.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/nvap_binding.h"
#include "platform/win32/win32_text.h"

namespace zelvin::wintest {

// A folder the test environment names, as a full Windows path (the library
// is loaded by full path); empty when the variable is not set.
inline std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::wstring full(MAX_PATH, L'\0');
    full.resize(GetFullPathNameW(ToWide(value).c_str(), MAX_PATH, full.data(), nullptr));
    return std::filesystem::path(full);
}

// A fresh folder of this process under ZELVIN_TEST_TMP, named after the test,
// with an empty store/ and scenario.txt holding `scenario`; the library is
// pointed at both. Returns the folder.
inline std::filesystem::path UsePrivateSimFiles(const std::string& testName, std::string_view scenario) {
    const std::filesystem::path folder =
        EnvPath("ZELVIN_TEST_TMP") / (testName + "_" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder / "store");
    std::ofstream(folder / "scenario.txt") << scenario;
    SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", (folder / "store").wstring().c_str());
    SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", (folder / "scenario.txt").wstring().c_str());
    return folder;
}

// Loads NvAPAPI.dll from the stage folder into `api`, selects the first
// adapter, switches it to access point mode and pushes the stored
// configuration. Empty on success, else what went wrong.
inline std::string BringUpStagedSimAdapter(CNvApApi& api, const char* programName) {
    const std::string library = ToUtf8((EnvPath("ZELVIN_STAGE_DIR") / "NvAPAPI.dll").wstring());
    if (!api.LoadDll(library.c_str())) return "the simulated adapter did not load from " + library;
    api.NVAP_Initial(programName, nullptr);
    std::vector<std::uint32_t> storage((AvailableDevListBytes(1) + 3) / 4, 0);
    auto* list = reinterpret_cast<AVAILABLE_DEV_LIST*>(storage.data());
    if (api.NVAP_GetAvailableAdapters(list, 1) < 1 || list->nCount < 1) return "the simulated adapter lists no adapter";
    api.m_SelectedAdapter = *AvailableDevAt(list, 0);
    api.NVAP_AdapterSelect(&api.m_SelectedAdapter, 0, nullptr);
    api.NVAP_SetOPMode(1);
    api.NVAP_InitAPSettings();
    int state = 0;
    api.NVAP_QueryInitialState(&state);
    AP_CONFIG_DATA record{};
    AP_CONFIG_EXT companion{};
    api.NVAP_ReadConfigData(&record);
    if (api.NVAP_SetConfigData(&record, &companion) != 1) return "the stored configuration was not taken";
    return {};
}

// Ends the library's use and unloads it.
inline void UnloadSimAdapter(CNvApApi& api) {
    if (api.m_hLibrary == nullptr) return;
    api.NVAP_DeInitial();
    FreeLibrary(static_cast<HMODULE>(api.m_hLibrary));
    api.m_hLibrary = nullptr;
}

}  // namespace zelvin::wintest
