// The configuration sheet and the adapter selection dialog on real windows.
// Each test also saves a screenshot (PNG) into the test folder of the build.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "monitor/event_log_page.h"
#include "monitor/event_store.h"
#include "platform/win32/win32_text.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "ui/adapter_select_dlg.h"
#include "ui/sheet/nv_prop_sheet.h"
#include "toolkit/win32/screenshot.h"

using namespace zelvin::tk;

namespace {

using zelvin::tk::wintest::Pump;
using zelvin::tk::wintest::PumpFor;
using zelvin::tk::wintest::PumpUntil;
using zelvin::tk::wintest::ShowAndPaint;

// Fixed answers for the three driver entries SetUp installs into api_; FakeIsFileExist says every
// path it is asked about exists.
int NVAP_CALL FakeGetWinOS() { return 10; }
int NVAP_CALL FakeIs80211NSupport() { return 1; }
int NVAP_CALL FakeIsFileExist(const char*) { return 1; }

// Lets the window paint, captures it and writes it into the build's
// screenshot folder; true when the picture holds more than one flat colour.
bool SaveScreenshot(HWND window, const char* name) {
    ShowAndPaint(window);
    Pixels pixels = CaptureWindow(window);
    // A zero width means nothing was captured, so no file is written.
    if (pixels.width == 0) return false;
    // The extremes are taken over every colour byte of the picture; a spread above 100 shows more
    // than one flat colour, while an evenly grey window gives a spread of 0.
    auto [low, high] = std::minmax_element(pixels.rgb.begin(), pixels.rgb.end());
    std::filesystem::create_directories(ZELVIN_SCREENSHOT_DIR);
    // Because of the short circuit, the PNG is written only when the contrast check has passed.
    return *high - *low > 100 && WritePng(pixels, zelvin::ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/" + name));
}

// Builds one log record. The 64-bit FILETIME count of 100 ns ticks is split into its low and high
// 32-bit halves, so adding 30 * 10000000 puts a record 30 seconds later. Records with the same
// last byte share a station address.
KX_802_11_EVENT_LOG Event(unsigned long long fileTime, unsigned char last, uint16_t code) {
    KX_802_11_EVENT_LOG record{};
    record.EventTime.dwLowDateTime = static_cast<uint32_t>(fileTime);
    record.EventTime.dwHighDateTime = static_cast<uint32_t>(fileTime >> 32);
    const unsigned char mac[6] = {0x00, 0x0C, 0x43, 0x28, 0x60, last};
    std::memcpy(record.MacAddress, mac, 6);
    record.Event = code;
    return record;
}

// The Event Log tab's index; the test expects TabText(3) to be "Event Log".
constexpr int kEventLogTab = 3;

// Members are built in declaration order. useTexts_ follows texts_, so it hooks a table that
// already exists and is destroyed before that table. context_ follows api_ and texts_, the objects
// it is built from.
class Win32SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be current before any window is made; TearDown clears it again.
        SetCurrentBackend(&backend_);
        // A page's message box would wait for a person; record it instead.
        backend_.SetMessageBoxResponder([this](WindowHandle, std::string_view text, std::string_view, unsigned) {
            messages_.emplace_back(text);
            // Each box is answered as if OK had been pressed. Its text is kept so the test can
            // check that no box appeared.
            return kIdOk;
        });
        api_.NVAP_GetWinOS = &FakeGetWinOS;
        api_.NVAP_Is80211NSupport = &FakeIs80211NSupport;
        api_.NVAP_IsFileExist = &FakeIsFileExist;
        api_.m_Settings.page11nSetting = true;
        // Only the texts the test checks or the shown pages need are set; every other member stays
        // empty.
        texts_.IDS_TAB_CONFIG = "Config";
        texts_.IDS_TAB_ACCESSCONTROL = "Access Control";
        texts_.IDS_TAB_MACTABLE = "Station List";
        texts_.IDS_TAB_EVENTLOG = "Event Log";
        texts_.IDS_TAB_STATISTICS = "Statistics";
        texts_.IDS_TAB_ABOUT = "About";
        texts_.IDS_TAB_BLOCK_ACK = "Block Ack";
        texts_.IDS_EVENTTIME = "Time";
        texts_.IDS_EVENTMSG = "Message";
        texts_.IDS_CLEAR = "CLEAR";
        texts_.IDS_EVENTMSG0 = "Access point started";
        texts_.IDS_EVENTMSG1 = "associated";
        texts_.IDS_EVENTMSG2 = "disassociated";
        // The event store is global, so it is cleared both before and after each test to keep
        // tests from seeing each other's records.
        ClearEventStore();
    }
    void TearDown() override {
        ClearEventStore();
        SetCurrentBackend(nullptr);
    }

    Win32Backend backend_;
    std::vector<std::string> messages_;
    CNvApApi api_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    PageContext context_{api_, texts_, G_EventLogArray, G_nEventLogShown, {}};
};

TEST_F(Win32SheetTest, SheetOpensWithItsTabsAndTheEventLogShowsRows) {
    const unsigned long long stamp = 134170743670000000ull;  // 2026-03-04 05:06:07 UTC
    // The three records lie 0, 30 and 95 seconds after stamp; the last two share the address
    // ending 2A, with event codes 1 and 2.
    KX_802_11_EVENT_LOG records[] = {Event(stamp, 0x01, 0), Event(stamp + 30 * 10000000ull, 0x2A, 1),
                                     Event(stamp + 95 * 10000000ull, 0x2A, 2)};
    AppendEventRecords(records, 3);
    G_nEventLogShown = 0;

    // The last argument opens the sheet on tab 3.
    auto sheet = std::make_unique<CNvPropSheet>("Zelvin Configuration", nullptr, context_, kEventLogTab);
    ASSERT_TRUE(sheet->Create());
    ASSERT_TRUE(sheet->IsWindowAlive());
    HWND window = ToHwnd(sheet->Handle());
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(sheet->PageCount(), 6);
    EXPECT_EQ(sheet->TabText(0), "Config");
    EXPECT_EQ(sheet->TabText(3), "Event Log");
    EXPECT_EQ(sheet->TabText(5), "About");
    EXPECT_TRUE(sheet->Button(kSheetHelp).IsVisible());

    // A seventh page is appended after the six built at creation, at index 6.
    sheet->UpdateBlockAckPage();
    ASSERT_EQ(sheet->PageCount(), 7);
    EXPECT_EQ(sheet->TabText(6), "Block Ack");

    // The sheet as the hidden window lays it out: 10 pixels below Help.
    Rect rect = sheet->WindowRect();
    rect.bottom = sheet->HelpButtonRect().bottom + 10;
    sheet->Move(rect);
    sheet->BringToForeground();

    // The sheet opens on the event log: this driver's other slots are empty,
    // and the configuration page would rightly refuse to be left with the
    // all-zero record they give.
    ASSERT_EQ(sheet->ActiveIndex(), kEventLogTab);
    Control& list = sheet->Page(kEventLogTab).Item(CEventLogPage::kIdEventList);
    // The rows arrive through window messages, so messages are pumped until three rows are
    // present; on failure the count is printed.
    EXPECT_TRUE(PumpUntil([&] { return list.ItemCount() == 3; })) << "rows: " << list.ItemCount();
    EXPECT_EQ(list.SubItemText(0, 1), "Access point started");
    // The message column is a leading space, the address in dash-separated hexadecimal, a space
    // and the event text; the first row carries no address.
    EXPECT_EQ(list.SubItemText(1, 1), " 00-0C-43-28-60-2A associated");
    EXPECT_EQ(list.SubItemText(2, 1), " 00-0C-43-28-60-2A disassociated");
    // Only the length is compared, so the check holds whatever clock digits the row shows, as long
    // as it keeps this fixed-width layout.
    EXPECT_EQ(list.ItemText(0).size(), std::string("2026 / 03 / 04 - 05 : 06 : 07").size());
    EXPECT_EQ(sheet->Page(kEventLogTab).Item(CEventLogPage::kIdClear).Text(), "CLEAR");

    EXPECT_TRUE(SaveScreenshot(window, "config_sheet_event_log.png"));

    sheet->Page(kEventLogTab).Item(CEventLogPage::kIdClear).Click();
    // No pumping happens between the click and these checks: the list and the global store must
    // already be empty when the click returns.
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_TRUE(G_EventLogArray.empty());

    sheet->DestroyWindow();
    EXPECT_FALSE(sheet->IsWindowAlive());
    EXPECT_FALSE(IsWindow(window));
    // messages_.front() is evaluated only when the expectation fails, that is, when a box was
    // recorded.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(Win32SheetTest, AdapterDialogListsTheAdaptersAndReturnsTheChoice) {
    // The first and third adapters have the same description and differ only in hardware id.
    std::vector<AVAILABLE_DEV> adapters(3);
    const char* names[] = {"USB 802.11n Wireless LAN Card", "PCI Wireless Adapter", "USB 802.11n Wireless LAN Card"};
    const char* ids[] = {"USB\\VID_1111&PID_0001", "PCI\\VEN_2222&DEV_0002", "USB\\VID_1111&PID_0001\\2"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(adapters[i].DeviceDesc, names[i]);
        std::strcpy(adapters[i].HardwareId, ids[i]);
        std::snprintf(adapters[i].LocationInfo, sizeof adapters[i].LocationInfo, "Port_#000%d.Hub_#0004", i + 1);
        std::strcpy(adapters[i].Manufacturer, i == 1 ? "Second Maker" : "First Maker");
    }
    int entries = 0;
    std::string hardwareLine;
    bool saved = false;
    // The script runs inside the dialog's modal loop. Results are copied into locals because the
    // dialog is gone once ChooseAdapter returns.
    backend_.QueueModalScript([&](Dialog& dialog) {
        Control& list = dialog.Item(CSelCardDlg::kIdAdapterList);
        entries = list.ItemCount();
        list.Select(1);
        // The selection-change notification is sent explicitly so that the dialog updates its
        // hardware-id line for row 1.
        dialog.SendCommand(CSelCardDlg::kIdAdapterList, Notification::SelChange);
        hardwareLine = dialog.Item(CSelCardDlg::kIdHardwareId).Text();
        saved = SaveScreenshot(ToHwnd(dialog.Handle()), "adapter_select_dialog.png");
        dialog.Item(kIdOk).Click();
    });
    // The returned index is the chosen row, here the PCI adapter.
    EXPECT_EQ(ChooseAdapter(adapters, nullptr), 1);
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(hardwareLine, "PCI\\VEN_2222&DEV_0002");
    EXPECT_TRUE(saved);
}

}  // namespace
