// Every screen of the screen list (each page state of the configuration
// sheet, each dialog) in every shipped language, on real windows bound to the
// simulated adapter: a picture of each under the build's screenshot folder,
// "screens/<name>.<language>.png", and the layout check on the live windows
// (controls inside their page, none on top of another, captions that fit in
// the language's font).
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "platform/win32/win32_text.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "ui/sheet/nv_prop_sheet.h"
#include "ui/sheet/screen_list.h"
#include "ui/sheet/sheet_pages.h"
#include "ui/uistr.h"

namespace fs = std::filesystem;
using namespace zelvin::tk;

namespace {

using zelvin::tk::wintest::Pump;

struct Language {
    const char* suffix;  // of the picture's name
    const char* file;    // in resources/Languages
};
constexpr Language kLanguages[] = {{"en", "APStr0409.ini"}, {"zh", "APStr0404.ini"}};

// Every screen starts from the same simulated air, so pictures compare run
// to run.
constexpr const char* kBaseScenario = "seed = 1\n";

// A folder named by the environment, as a full path with its drive: the
// build passes POSIX paths, and libraries load by full path only.
fs::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::wstring relative = zelvin::ToWide(value);
    std::wstring full(MAX_PATH, L'\0');
    full.resize(GetFullPathNameW(relative.c_str(), MAX_PATH, full.data(), nullptr));
    return fs::path(full);
}

// Lets the window come to the front and paint; the X server needs a moment,
// and the process's first window may need a second request to be activated.
void ShowAndPaint(HWND window) {
    SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    for (int round = 0; round < 15; ++round) {
        if (GetForegroundWindow() != window) SetForegroundWindow(window);
        Pump();
        Sleep(20);
    }
    // The frame drawn active: the process's first window may be painted
    // inactive although it has been activated.
    SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Pump();
}

// The picture and the layout check of one open window; failures are the
// test's, named after the screen.
void PhotographAndCheck(HWND window, const std::string& picture) {
    ShowAndPaint(window);
    Pixels pixels = CaptureWindow(window);
    ASSERT_GT(pixels.width, 0) << picture << ": the window could not be captured";
    auto [low, high] = std::minmax_element(pixels.rgb.begin(), pixels.rgb.end());
    EXPECT_GT(*high - *low, 100) << picture << ": the capture is one flat colour";
    const fs::path folder = fs::path(ZELVIN_SCREENSHOT_DIR) / "screens";
    fs::create_directories(folder);
    EXPECT_TRUE(WritePng(pixels, (folder / picture).wstring())) << picture;

    std::vector<std::string> problems = CheckLayout(FromHwnd(window));
    EXPECT_TRUE(problems.empty()) << picture << " has layout faults:\n" << JoinProblems(problems);
}

// The simulated adapter, loaded by full path from the stage folder and
// brought up as the program brings it up, once for all screens.
class SimulatedAdapter {
public:
    bool Load(std::string& why) {
        const fs::path stage = EnvPath("ZELVIN_STAGE_DIR");
        folder_ = EnvPath("ZELVIN_TEST_TMP") / ("screens_" + std::to_string(GetCurrentProcessId()));
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::create_directories(folder_ / "store");
        SetEnvironmentVariableW(L"NVAPAPI_SIM_STORE_DIR", (folder_ / "store").wstring().c_str());
        SetEnvironmentVariableW(L"NVAPAPI_SIM_SCENARIO", ScenarioPath().wstring().c_str());
        UseScenario("");
        const std::string library = zelvin::ToUtf8((stage / "NvAPAPI.dll").wstring());
        if (!api.LoadDll(library.c_str())) {
            why = "the simulated adapter did not load from " + library;
            return false;
        }
        api.NVAP_Initial("Zelvin screens", nullptr);
        std::vector<std::uint32_t> storage((AvailableDevListBytes(1) + 3) / 4, 0);
        auto* list = reinterpret_cast<AVAILABLE_DEV_LIST*>(storage.data());
        if (api.NVAP_GetAvailableAdapters(list, 1) < 1 || list->nCount < 1) {
            why = "the simulated adapter lists no adapter";
            return false;
        }
        api.m_SelectedAdapter = *AvailableDevAt(list, 0);
        api.NVAP_AdapterSelect(&api.m_SelectedAdapter, 0, nullptr);
        api.NVAP_SetOPMode(1);
        api.NVAP_InitAPSettings();
        int state = 0;
        api.NVAP_QueryInitialState(&state);
        AP_CONFIG_DATA record{};
        AP_CONFIG_EXT companion{};
        api.NVAP_ReadConfigData(&record);
        api.NVAP_SetConfigData(&record, &companion);
        return true;
    }

    // A fresh store with the factory configuration, and the screen's knobs.
    void Reset(const char* scenario) {
        std::error_code ignored;
        fs::remove(folder_ / "store" / "NvAPAPI-sim-store.txt", ignored);
        UseScenario(scenario);
    }

    void Unload() {
        if (api.m_hLibrary != nullptr) {
            api.NVAP_DeInitial();
            FreeLibrary(static_cast<HMODULE>(api.m_hLibrary));
            api.m_hLibrary = nullptr;
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    CNvApApi api;

private:
    fs::path ScenarioPath() const { return folder_ / "scenario.txt"; }
    void UseScenario(const char* knobs) { std::ofstream(ScenarioPath()) << kBaseScenario << knobs; }

    fs::path folder_;
};

class ScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        adapter_ = new SimulatedAdapter;
        if (!adapter_->Load(loadFailure_)) adapter_->Unload();
    }
    static void TearDownTestSuite() {
        adapter_->Unload();
        delete adapter_;
        adapter_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(loadFailure_.empty()) << loadFailure_;
        SetCurrentBackend(&backend_);
    }
    void TearDown() override {
        Pump();
        SetCurrentBackend(nullptr);
    }

    // Opens one screen in the language whose table is in use.
    void Open(const ScreenEntry& screen, const CUISTR& texts, const std::string& picture) {
        adapter_->Reset(screen.scenario);
        CNvApApi& api = adapter_->api;
        api.m_Settings = ProgramSettings{};
        api.m_Settings.page11nSetting = true;  // so the block-ack page can show
        std::vector<EventLogEntry> eventLog;
        std::size_t eventLogShown = 0;
        const PageContext context{api, texts, eventLog, eventLogShown, {}};
        if (screen.prepare) screen.prepare(context);
        if (screen.page) {
            OpenPage(screen, context, picture);
        } else if (screen.runDialog) {
            OpenDialog(screen, context, picture);
        } else {
            ADD_FAILURE() << screen.name << ": the entry names neither a page nor a dialog";
        }
    }

    void OpenPage(const ScreenEntry& screen, const PageContext& context, const std::string& picture) {
        CNvPropSheet sheet(context.text.IDS_NORVANE_CONFIG_TITLE, nullptr, context);
        ASSERT_TRUE(sheet.Create()) << picture;
        sheet.UpdateBlockAckPage();
        // Sized as the hidden window sizes it: 10 pixels below Help.
        Rect rect = sheet.WindowRect();
        rect.bottom = sheet.HelpButtonRect().bottom + 10;
        sheet.Move(rect);
        PropertyPage* page = sheet.PageNamed(screen.page);
        ASSERT_NE(page, nullptr) << picture << ": no page named " << screen.page;
        const int index = sheet.PageIndex(*page);
        ASSERT_GE(index, 0) << picture << ": the sheet does not show page " << screen.page;
        ASSERT_TRUE(sheet.SetActivePage(index)) << picture;
        Pump();
        if (screen.onPage) {
            EXPECT_TRUE(screen.onPage(*page, context)) << picture << ": the page is not the one the entry expects";
        }
        PhotographAndCheck(ToHwnd(sheet.Handle()), picture);
        sheet.DestroyWindow();
    }

    void OpenDialog(const ScreenEntry& screen, const PageContext& context, const std::string& picture) {
        bool shown = false;
        backend_.QueueModalScript([&](Dialog& dialog) {
            shown = true;
            PhotographAndCheck(ToHwnd(dialog.Handle()), picture);
            dialog.EndDialog(kIdCancel);
        });
        screen.runDialog(context, nullptr);
        EXPECT_TRUE(shown) << picture << ": the dialog never opened";
    }

    static SimulatedAdapter* adapter_;
    static std::string loadFailure_;
    Win32Backend backend_;
};

SimulatedAdapter* ScreensTest::adapter_ = nullptr;
std::string ScreensTest::loadFailure_;

TEST_F(ScreensTest, EveryPageOfTheSheetHasAScreen) {
    for (const SheetPageEntry& page : SheetPages()) {
        const bool listed = std::any_of(Screens().begin(), Screens().end(), [&](const ScreenEntry& screen) {
            return screen.page != nullptr && std::string_view(screen.page) == page.name;
        });
        EXPECT_TRUE(listed) << "page \"" << page.name << "\" has no entry in ui/sheet/screen_list.cpp";
    }
}

TEST_F(ScreensTest, EveryScreenInEveryLanguageKeepsItsControlsInsideApartAndReadable) {
    const fs::path languages = EnvPath("ZELVIN_SOURCE_DIR") / "resources" / "Languages";
    for (const Language& language : kLanguages) {
        const fs::path file = languages / language.file;
        ASSERT_TRUE(fs::exists(file)) << file;
        CUISTR texts;
        texts.LoadFile(zelvin::ToUtf8(file.wstring()));
        ASSERT_FALSE(texts.IDS_TAB_CONFIG.empty()) << file << " gave no texts";
        ScopedTextTableForWindows inUse(texts);
        for (const ScreenEntry& screen : Screens()) {
            const std::string picture = std::string(screen.name) + "." + language.suffix + ".png";
            SCOPED_TRACE(picture);
            Open(screen, texts, picture);
        }
    }
}

}  // namespace
