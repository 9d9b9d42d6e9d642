// "Block this device" on real windows under Wine, over the simulated adapter
// from the stage folder: a right click on a station of the station list opens
// the menu, its command blocks the station, the adapter lets it go, its row
// leaves the list and the access control page lists it. The menu and both
// pages are photographed in English and Traditional Chinese.
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "core/win32/testing/staged_sim_adapter.h"
#include "monitor/mac_table_page.h"
#include "platform/win32/win32_text.h"
#include "security/access_control_page.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "ui/sheet/nv_prop_sheet.h"

namespace fs = std::filesystem;
using namespace zelvin::tk;

namespace {

using zelvin::wintest::BringUpStagedSimAdapter;
using zelvin::wintest::EnvPath;
using zelvin::wintest::UnloadSimAdapter;
using zelvin::wintest::UsePrivateSimFiles;

using zelvin::tk::wintest::Pump;
using zelvin::tk::wintest::PumpFor;
using zelvin::tk::wintest::PumpUntil;
using zelvin::tk::wintest::ShowAndPaint;

// What the screen shows over a window's rectangle (a menu over it included).
bool SavePicture(HWND window, const std::string& name) {
    Pixels pixels = CaptureWindow(window);
    if (pixels.width == 0) return false;
    auto [low, high] = std::minmax_element(pixels.rgb.begin(), pixels.rgb.end());
    fs::create_directories(fs::path(ZELVIN_SCREENSHOT_DIR) / "screens");
    return *high - *low > 100 && WritePng(pixels, (fs::path(ZELVIN_SCREENSHOT_DIR) / "screens" / name).wstring());
}

// Runs inside the menu's own loop: photographs the sheet with the menu open,
// then chooses the menu's first command with the keyboard.
struct MenuPhotographer {
    static inline HWND sheet = nullptr;
    static inline std::string picture;
    static inline bool menuSeen = false;
    static inline bool pictureSaved = false;
    static void CALLBACK Run(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HWND menu = FindWindowW(L"#32768", nullptr);
        menuSeen = menu != nullptr && IsWindowVisible(menu);
        pictureSaved = SavePicture(sheet, picture);
        for (WPARAM key : {WPARAM{VK_DOWN}, WPARAM{VK_RETURN}}) {
            PostMessageW(menu, WM_KEYDOWN, key, 0);
            PostMessageW(menu, WM_KEYUP, key, 0xC0000000);
        }
    }
};

struct Language {
    const char* suffix;
    const char* file;
};
constexpr Language kLanguages[] = {{"en", "APStr0409.ini"}, {"zh", "APStr0404.ini"}};

class StationBlockWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentBackend(&backend_);
        // Busy air: a station every tenth of a second, staying for an hour.
        folder_ = UsePrivateSimFiles("station_block",
                                     "seed = 5\nstation_arrivals_per_minute = 600\nstation_stay_seconds = 3600\n");
        const std::string failure = BringUpStagedSimAdapter(api_, "Zelvin block test");
        ASSERT_TRUE(failure.empty()) << failure;
    }
    void TearDown() override {
        Pump();
        SetCurrentBackend(nullptr);
        UnloadSimAdapter(api_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    Win32Backend backend_;
    CNvApApi api_;
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    fs::path folder_;
};

std::vector<std::string> Rows(Control& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.ItemCount(); ++row) rows.push_back(list.ItemText(row));
    return rows;
}

TEST_F(StationBlockWin32Test, TheListsMenuBlocksAStationThatThenLeavesAndIsListedOnTheAccessControlPage) {
    std::vector<std::string> blocked;
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.file);
        CUISTR texts;
        texts.LoadFile(zelvin::ToUtf8((EnvPath("ZELVIN_SOURCE_DIR") / "resources" / "Languages" / language.file).wstring()));
        ASSERT_FALSE(texts.IDS_BLOCK_DEVICE.empty());
        ScopedTextTableForWindows inUse(texts);
        const PageContext context{api_, texts, events_, eventsShown_, {}};

        CNvPropSheet probe(texts.IDS_NORVANE_CONFIG_TITLE, nullptr, context);
        const int stationsTab = probe.PageIndex(*probe.PageNamed("stations"));
        CNvPropSheet sheet(texts.IDS_NORVANE_CONFIG_TITLE, nullptr, context, stationsTab);
        ASSERT_TRUE(sheet.Create());
        HWND window = ToHwnd(sheet.Handle());
        ShowAndPaint(window);
        auto& stations = dynamic_cast<CMacTablePage&>(*sheet.PageNamed("stations"));
        Control& list = stations.Item(CMacTablePage::kIdMacList);
        ASSERT_TRUE(PumpUntil([&] { return list.ItemCount() >= 3; })) << "rows: " << list.ItemCount();
        EXPECT_FALSE(stations.Item(CMacTablePage::kIdBlock).IsEnabled()) << "nothing selected yet";

        // A right click on the second row, where the pointer is.
        HWND listWindow = ToHwnd(list.Handle());
        RECT row{};
        row.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessageW(listWindow, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
        POINT at{row.left + 60, (row.top + row.bottom) / 2};
        POINT onScreen = at;
        ClientToScreen(listWindow, &onScreen);
        SetCursorPos(onScreen.x, onScreen.y);
        const std::string station = list.ItemText(1);
        MenuPhotographer::sheet = window;
        MenuPhotographer::picture = std::string("stations_menu.") + language.suffix + ".png";
        SetTimer(nullptr, 0, 400, &MenuPhotographer::Run);
        PostMessageW(listWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(listWindow, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        ASSERT_TRUE(PumpUntil([&] { return MenuPhotographer::menuSeen; }, 5000)) << "the menu never opened";
        EXPECT_TRUE(MenuPhotographer::pictureSaved);
        blocked.push_back(station);

        // The adapter let the station go: its row is gone, now and after the next refresh.
        EXPECT_TRUE(PumpUntil([&] {
            const std::vector<std::string> now = Rows(list);
            return std::count(now.begin(), now.end(), station) == 0;
        }, 3000)) << station;
        const DWORD start = GetTickCount();
        PumpUntil([&] { return GetTickCount() - start > 2500; });
        const std::vector<std::string> rows = Rows(list);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), station), 0) << station;

        ASSERT_TRUE(sheet.SetActivePage(sheet.PageIndex(*sheet.PageNamed("access_control"))));
        auto& accessControl = dynamic_cast<CAccessControlPage&>(*sheet.PageNamed("access_control"));
        EXPECT_EQ(accessControl.ListEntries(), blocked);
        EXPECT_EQ(accessControl.Item(CAccessControlPage::kIdPolicy).Text(), texts.IDS_REJECTALL);
        ShowAndPaint(window);
        EXPECT_TRUE(SavePicture(window, std::string("access_control_blocked.") + language.suffix + ".png"));
        sheet.DestroyWindow();
        Pump();
    }
}

}  // namespace
