// The block-ack page and its dialogs on real windows under Wine, over the
// simulated adapter loaded by full path from the stage folder: a session
// added from the add dialog shows at the next refresh and goes after
// DELETE. Pictures of the page and both dialogs in each shipped language go
// to the build's screenshot folder, and each window passes the layout check.
#include "toolkit/win32/win32_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aggregation/block_ack_dlgs.h"
#include "aggregation/block_ack_page.h"
#include "core/ba_capability_word.h"
#include "core/win32/testing/staged_sim_adapter.h"
#include "monitor/station_table.h"
#include "platform/win32/win32_text.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"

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

using Dlg = CBlockAckStationDlg;

// Paints the window before capturing it, so the picture and the layout check see drawn controls;
// the screenshot folder is created on demand.
void PhotographAndCheck(HWND window, const std::string& picture) {
    ShowAndPaint(window);
    const Pixels pixels = CaptureWindow(window);
    // ASSERT only leaves this helper, so the calling test goes on after a blank capture.
    ASSERT_GT(pixels.width, 0) << picture;
    const fs::path folder = fs::path(ZELVIN_SCREENSHOT_DIR);
    fs::create_directories(folder);
    EXPECT_TRUE(WritePng(pixels, (folder / picture).wstring())) << picture;
    const std::vector<std::string> problems = CheckLayout(FromHwnd(window));
    EXPECT_TRUE(problems.empty()) << picture << " has layout faults:\n" << JoinProblems(problems);
}

// The simulated adapter from the stage folder, with its own store and a
// scenario in which stations keep arriving and stay.
class SimulatedAdapter {
public:
    bool Load(std::string& why) {
        // Seed 3 plus many arrivals that stay a full day, so an associated station turns up soon
        // and remains for the whole suite.
        folder_ = UsePrivateSimFiles("block_ack",
                                     "seed = 3\nstation_arrivals_per_minute = 600\nstation_stay_seconds = 86400\n");
        why = BringUpStagedSimAdapter(api, "Zelvin block-ack test");
        // BringUpStagedSimAdapter reports failure as a non-empty reason, which is kept in `why`.
        return why.empty();
    }
    void Unload() {
        UnloadSimAdapter(api);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // The address of an associated 802.11n station as the dialogs show it;
    // empty until one has arrived.
    std::string HtStation() {
        KX_802_11_MAC_TABLE table{};
        // Only the low byte of the result decides failure.
        if ((api.NVAP_QueryMacTable(&table) & 0xFF) == 0) return {};
        // At most 32 entries are read, whatever EntryCount claims.
        for (std::uint32_t i = 0; i < table.EntryCount && i < 32; ++i)
            if ((table.Entry[i].TxRate >> 14) >= 2) return FormatMacAddress(table.Entry[i].MacAddress);
        return {};
    }

    CNvApApi api;

private:
    fs::path folder_;
};

// A second page, so the sheet has somewhere else to be.
class OtherPage : public PropertyPage {
public:
    // The layout is built in an immediately-called lambda because the base constructor needs it.
    OtherPage() : PropertyPage([] {
        DialogLayout layout;
        layout.caption = "Other";
        layout.cx = 276;
        layout.cy = 190;
        return layout;
    }()) {}
};

struct Language {
    const char* suffix;
    const char* file;
};
// The suffix names the screenshot file; the file is looked up under resources/Languages in the
// source folder.
constexpr Language kLanguages[] = {{"en", "APStr0409.ini"}, {"zh", "APStr0404.ini"}};

class BlockAckOnRealWindows : public ::testing::Test {
protected:
    // The adapter is loaded once for all tests. A load failure is kept in loadFailure_, so that
    // every test's SetUp fails with the reason.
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
        // Every message box is recorded and answered OK at once, so a modal box never blocks the
        // test.
        backend_.SetMessageBoxResponder([this](WindowHandle, std::string_view text, std::string_view, unsigned) {
            messages_.emplace_back(text);
            return static_cast<int>(kIdOk);
        });
    }
    void TearDown() override {
        // The sheet goes before the page it was given, then pending window messages are pumped
        // before the backend is detached.
        sheet_.reset();
        page_.reset();
        Pump();
        backend_.SetMessageBoxResponder(nullptr);
        SetCurrentBackend(nullptr);
    }

    void LoadTexts(const Language& language) {
        const fs::path file = EnvPath("ZELVIN_SOURCE_DIR") / "resources" / "Languages" / language.file;
        texts_ = std::make_unique<CUISTR>();
        texts_->LoadFile(zelvin::ToUtf8(file.wstring()));
        ASSERT_FALSE(texts_->IDS_TAB_BLOCK_ACK.empty()) << file << " gave no texts";
        // The table is set up after the texts it is made from; CloseSheet drops it while texts_
        // stays.
        inUse_ = std::make_unique<ScopedTextTableForWindows>(*texts_);
    }
    void OpenSheet() {
        // The page is built over the shared adapter binding, the loaded texts and this fixture's
        // event list.
        page_ = std::make_unique<CBlockAck>(PageContext{adapter_->api, *texts_, events_, shown_, {}});
        sheet_ = std::make_unique<PropertySheet>("Block-ack");
        sheet_->AddPage(*page_);
        // A second page is added so the sheet has another page besides the block-ack page.
        sheet_->AddPage(other_);
        ASSERT_TRUE(sheet_->Create(nullptr));
        Pump();
    }
    void CloseSheet() {
        sheet_.reset();
        page_.reset();
        inUse_.reset();
        Pump();
    }

    // Collects the first-column text of each row.
    std::vector<std::string> StationsOf(Control& list) {
        std::vector<std::string> rows;
        for (int row = 0; row < list.ItemCount(); ++row) rows.push_back(list.ItemText(row));
        return rows;
    }
    bool Lists(int listId, const std::string& station) {
        const std::vector<std::string> rows = StationsOf(page_->Item(listId));
        return std::find(rows.begin(), rows.end(), station) != rows.end();
    }
    // Gives every column of the first row whose first cell is `station`, or an empty list when no
    // row matches.
    std::vector<std::string> RowOf(int listId, const std::string& station) {
        Control& list = page_->Item(listId);
        for (int row = 0; row < list.ItemCount(); ++row) {
            if (list.ItemText(row) != station) continue;
            std::vector<std::string> cells;
            for (int column = 0; column < list.ColumnCount(); ++column) cells.push_back(list.SubItemText(row, column));
            return cells;
        }
        return {};
    }
    // Static so modal scripts can call it. If several rows match, the last one stays selected; if
    // none match, the assert fails.
    static void ChooseStation(Dialog& dialog, const std::string& station) {
        Control& list = dialog.Item(Dlg::kIdStations);
        for (int row = 0; row < list.ItemCount(); ++row)
            if (list.ItemText(row) == station) list.Select(row);
        ASSERT_GE(list.Selection(), 0) << station << " is not offered";
        EXPECT_EQ(list.ItemText(list.Selection()), station);
    }

    static SimulatedAdapter* adapter_;
    static std::string loadFailure_;
    Win32Backend backend_;
    std::vector<std::string> messages_;
    std::unique_ptr<CUISTR> texts_;
    std::unique_ptr<ScopedTextTableForWindows> inUse_;
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
    OtherPage other_;
    std::unique_ptr<CBlockAck> page_;
    std::unique_ptr<PropertySheet> sheet_;
};

SimulatedAdapter* BlockAckOnRealWindows::adapter_ = nullptr;
std::string BlockAckOnRealWindows::loadFailure_;

TEST_F(BlockAckOnRealWindows, ASessionAddedFromTheDialogShowsAtTheNextRefreshAndGoesAfterDelete) {
    // Manual set-up, stored before the page is made, so the page puts it in
    // force and the stations carry no sessions of their own.
    CNvApApi& api = adapter_->api;
    // Written through the binding before OpenSheet, so the page finds this word stored when it is
    // built.
    api.NVAP_WriteBACap(PackBaCapabilityWord({32, 32, 1, 5, 0, 0, 3, 0}));
    // Aggregation off and on again ends the sessions of stations that came
    // while automatic set-up was in force.
    api.NVAP_SetBACap({32, 32, 2, 5, 0, 0, 3, 0});
    api.NVAP_SetBACap({32, 32, 1, 5, 0, 0, 3, 0});
    std::string station;
    // The predicate stores each attempt in `station` and stops once an address comes back.
    ASSERT_TRUE(PumpUntil([&] { return !(station = adapter_->HtStation()).empty(); }))
        << "no 802.11n station arrived";
    LoadTexts(kLanguages[0]);
    OpenSheet();
    ASSERT_EQ(page_->Item(CBlockAck::kIdManual).Check(), 1);
    ASSERT_TRUE(page_->Item(CBlockAck::kIdOriginatorAdd).IsEnabled());

    bool added = false;
    // The script runs when the next modal dialog opens, inside the Click below, so `added` is
    // already settled when Click returns.
    backend_.QueueModalScript([&](Dialog& dialog) {
        added = true;
        EXPECT_EQ(dialog.Item(Dlg::kIdWindowSize).Text(), "32");
        ChooseStation(dialog, station);
        // Picks the sixth entry of the TID list.
        dialog.Item(Dlg::kIdTid).Select(5);
        dialog.Item(Dlg::kIdWindowSize).SetText("300");
        dialog.Item(kIdOk).Click();
    });
    page_->Item(CBlockAck::kIdOriginatorAdd).Click();
    ASSERT_TRUE(added);
    // The page lists sessions only when it refreshes, so the test pumps until the row appears.
    ASSERT_TRUE(PumpUntil([&] { return Lists(CBlockAck::kIdOriginatorList, station); }))
        << "the added session never showed";
    EXPECT_EQ(RowOf(CBlockAck::kIdOriginatorList, station),
              (std::vector<std::string>{station, "-", "-", "-", "-", "-", "44", "-", "-"}));
    // All nine columns fit in the list's width.
    EXPECT_FALSE(page_->Item(CBlockAck::kIdOriginatorList).HasHorizontalScrollBar());

    bool deleted = false;
    backend_.QueueModalScript([&](Dialog& dialog) {
        deleted = true;
        // The delete dialog offers only the station that has a session.
        EXPECT_EQ(StationsOf(dialog.Item(Dlg::kIdStations)), (std::vector<std::string>{station}));
        ChooseStation(dialog, station);
        dialog.Item(Dlg::kIdTid).Select(5);
        dialog.Item(kIdOk).Click();
    });
    page_->Item(CBlockAck::kIdOriginatorDelete).Click();
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(PumpUntil([&] { return !Lists(CBlockAck::kIdOriginatorList, station); }))
        << "the torn-down session is still listed";
    // No message box was raised anywhere along the way.
    EXPECT_TRUE(messages_.empty());
    CloseSheet();
}

TEST_F(BlockAckOnRealWindows, PicturesOfThePageAndBothDialogs) {
    CNvApApi& api = adapter_->api;
    // The stored word and the capability set just below are the same record, so the page starts
    // with these values in force.
    api.NVAP_WriteBACap(PackBaCapabilityWord({32, 32, 1, 5, 1, 0, 3, 0}));
    std::string station;
    ASSERT_TRUE(PumpUntil([&] { return !(station = adapter_->HtStation()).empty(); }))
        << "no 802.11n station arrived";
    // Sessions each way, so both lists have rows to show.
    unsigned bytes[6] = {};
    // Converts the dashed address that HtStation returned back into six bytes for the session
    // requests.
    ASSERT_EQ(std::sscanf(station.c_str(), "%2x-%2x-%2x-%2x-%2x-%2x", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                          &bytes[4], &bytes[5]),
              6);
    MacAddress address{};
    for (int i = 0; i < 6; ++i) address[i] = static_cast<unsigned char>(bytes[i]);
    api.NVAP_SetBACap({32, 32, 1, 5, 1, 0, 3, 0});
    // Adds two originator sessions with window 64 on TIDs 0 and 3; these fill the second and fifth
    // cells of the row checked below.
    for (int tid : {0, 3}) api.NVAP_SetIMMEBA(AddSessionRequest(address, tid, 64));
    KX_802_11_BA_SESSION_REQUEST recipient = AddSessionRequest(address, 6, 32);
    // The same request with IsRecipient set produces a recipient session instead.
    recipient.IsRecipient = 1;
    api.NVAP_SetIMMEBA(recipient);

    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.suffix);
        LoadTexts(language);
        OpenSheet();
        // The test waits until the recipient list shows the station, since the sessions appear
        // only after a refresh.
        ASSERT_TRUE(PumpUntil([&] { return Lists(CBlockAck::kIdRecipientList, station); })) << "no session showed";
        EXPECT_EQ(RowOf(CBlockAck::kIdOriginatorList, station),
                  (std::vector<std::string>{station, "64", "-", "-", "64", "-", "-", "-", "-"}));
        PhotographAndCheck(ToHwnd(sheet_->Handle()), std::string("block_ack.") + language.suffix + ".png");

        bool shown = false;
        backend_.QueueModalScript([&](Dialog& dialog) {
            shown = true;
            PhotographAndCheck(ToHwnd(dialog.Handle()), std::string("block_ack_add.") + language.suffix + ".png");
            // Cancel closes the dialog without asking the adapter for anything.
            dialog.Item(kIdCancel).Click();
        });
        page_->Item(CBlockAck::kIdOriginatorAdd).Click();
        EXPECT_TRUE(shown);
        shown = false;
        backend_.QueueModalScript([&](Dialog& dialog) {
            shown = true;
            EXPECT_EQ(StationsOf(dialog.Item(Dlg::kIdStations)), (std::vector<std::string>{station}));
            PhotographAndCheck(ToHwnd(dialog.Handle()), std::string("block_ack_delete.") + language.suffix + ".png");
            dialog.Item(kIdCancel).Click();
        });
        // The recipient delete dialog is photographed, so both dialog kinds have pictures.
        page_->Item(CBlockAck::kIdRecipientDelete).Click();
        EXPECT_TRUE(shown);
        // Each language gets a fresh sheet, built with that language's texts.
        CloseSheet();
    }
}

}  // namespace
