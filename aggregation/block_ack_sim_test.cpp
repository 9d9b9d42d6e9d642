// The block-ack page over the simulated adapter, in process: what the page
// asks for is what the next refresh shows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aggregation/block_ack_dlgs.h"
#include "aggregation/block_ack_page.h"
#include "core/ba_capability_word.h"
#include "monitor/station_table.h"
#include "platform/memory/memory_platform.h"
#include "simdriver/testing/sim_test_fixture.h"
#include "toolkit/memory/memory_backend.h"

using namespace zelvin::tk;

namespace {

using Dlg = CBlockAckStationDlg;

// Runs the page over the simulated driver. SetUp installs the in-memory platform and backend,
// loads the text table and binds each API entry point to the simulated function of the same name.
// SetUp calls the base first and TearDown calls it last.
class BlockAckOnSimulatedAdapter : public simdrv::SimDriverTest {
protected:
    void SetUp() override {
        SimDriverTest::SetUp();
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(ZELVIN_LANGUAGES_DIR "/APStr0409.ini");
// Expanded once per entry point by NVAP_ENTRY_POINTS, assigning the global function's address to
// the api_ member of the same name; undefined right after so the name stays local.
#define ZELVIN_BIND_SIMULATED(name, params) api_.name = &::name;
        NVAP_ENTRY_POINTS(ZELVIN_BIND_SIMULATED)
#undef ZELVIN_BIND_SIMULATED
    }
    void TearDown() override {
        // The sheet was given the page by reference, so it goes before the page, and both go
        // before the backend and platform they were created on are cleared.
        sheet_.reset();
        page_.reset();
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
        SimDriverTest::TearDown();
    }

    void OpenSheet() {
        page_ = std::make_unique<CBlockAck>(PageContext{api_, texts_, events_, shown_, {}});
        sheet_ = std::make_unique<PropertySheet>("Sheet");
        sheet_->AddPage(*page_);
        ASSERT_TRUE(sheet_->Create(nullptr));
    }
    // Advances the in-memory clock by one refresh period so the page's refresh comes due.
    void Tick() { backend_.AdvanceClock(CBlockAck::kRefreshPeriodMs); }

    // An associated station that speaks 802.11n, as the add dialog lists it.
    std::string HtStation() {
        KX_802_11_MAC_TABLE table{};
        EXPECT_NE(NVAP_QueryMacTable(&table) & 0xFF, 0);
        // The walk stops at 32 even if EntryCount reports more, and takes the first station whose
        // TxRate bits from 14 up are at least 2.
        for (std::uint32_t i = 0; i < table.EntryCount && i < 32; ++i)
            if ((table.Entry[i].TxRate >> 14) >= 2) return FormatMacAddress(table.Entry[i].MacAddress);
        return {};
    }
    // Chooses the row showing `station` in a dialog's station list.
    static void ChooseStation(Dialog& dialog, const std::string& station) {
        Control& list = dialog.Item(Dlg::kIdStations);
        for (int row = 0; row < list.ItemCount(); ++row)
            if (list.ItemText(row) == station) list.Select(row);
        // Fails the test if no row matched, since the selection would then not show the station.
        ASSERT_EQ(list.ItemText(list.Selection()), station);
    }
    // Returns the text of every column in the row whose first column reads `station`, or nothing
    // when the list has no such row.
    std::vector<std::string> OriginatorRow(const std::string& station) {
        Control& list = page_->Item(CBlockAck::kIdOriginatorList);
        for (int row = 0; row < list.ItemCount(); ++row) {
            if (list.ItemText(row) != station) continue;
            std::vector<std::string> cells;
            for (int column = 0; column < list.ColumnCount(); ++column) cells.push_back(list.SubItemText(row, column));
            return cells;
        }
        return {};
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
    std::unique_ptr<CBlockAck> page_;
    std::unique_ptr<PropertySheet> sheet_;
};

TEST_F(BlockAckOnSimulatedAdapter, ASessionAddedFromTheDialogShowsAtTheNextTickAndGoesAfterDelete) {
    // Frequent arrivals, day-long stays and a fixed seed keep the same stations present on each
    // run.
    SetScenario("station_arrivals_per_minute = 30\nstation_stay_seconds = 86400\nseed = 7\n");
    // Manual set-up stored, so stations come without sessions of their own.
    ASSERT_EQ(NVAP_WriteBACap(PackBaCapabilityWord({32, 32, 1, 5, 0, 0, 3, 0})), 1);
    BringUp();
    Advance(120);
    const std::string station = HtStation();
    ASSERT_FALSE(station.empty()) << "no 802.11n station arrived";

    OpenSheet();
    EXPECT_EQ(page_->Item(CBlockAck::kIdManual).Check(), 1);
    // Aggregation is on and set-up is manual, so DecideBlockAckEnabling enables the session
    // buttons.
    ASSERT_TRUE(page_->Item(CBlockAck::kIdOriginatorAdd).IsEnabled());
    Tick();
    EXPECT_EQ(page_->Item(CBlockAck::kIdOriginatorList).ItemCount(), 0);

    // Queued before the click so it drives the dialog once the dialog runs modally.
    backend_.QueueModalScript([&](Dialog& dialog) {
        ChooseStation(dialog, station);
        dialog.Item(Dlg::kIdTid).Select(5);
        // A window of 300 keeps only its low 8 bits, so the row later shows 44 under TID 5.
        dialog.Item(Dlg::kIdWindowSize).SetText("300");
        dialog.Item(kIdOk).Click();
    });
    page_->Item(CBlockAck::kIdOriginatorAdd).Click();
    EXPECT_TRUE(OriginatorRow(station).empty()) << "the list waits for the next tick";
    Tick();
    EXPECT_EQ(OriginatorRow(station), (std::vector<std::string>{station, "-", "-", "-", "-", "-", "44", "-", "-"}));

    backend_.QueueModalScript([&](Dialog& dialog) {
        ChooseStation(dialog, station);
        dialog.Item(Dlg::kIdTid).Select(5);
        dialog.Item(kIdOk).Click();
    });
    page_->Item(CBlockAck::kIdOriginatorDelete).Click();
    Tick();
    EXPECT_TRUE(OriginatorRow(station).empty());
    EXPECT_EQ(page_->Item(CBlockAck::kIdOriginatorList).ItemCount(), 0);
}

TEST_F(BlockAckOnSimulatedAdapter, ApplyStoresWhatTheNextPageShows) {
    BringUp();
    OpenSheet();
    EXPECT_EQ(page_->Item(CBlockAck::kIdAuto).Check(), 1) << "the adapter's stored default";
    page_->Item(CBlockAck::kIdManual).Click();
    page_->Item(CBlockAck::kIdAmsduEnable).Click();
    page_->Item(CBlockAck::kIdDensity).SetText("2");
    page_->Item(CBlockAck::kIdApply).Click();
    sheet_.reset();
    page_.reset();

    // Restarts the simulated library's process, so only what was stored can reach the new page.
    StartProcess();  // the stored word outlives the library's process
    BringUp();
    OpenSheet();
    EXPECT_EQ(page_->Item(CBlockAck::kIdManual).Check(), 1);
    EXPECT_EQ(page_->Item(CBlockAck::kIdAmsduEnable).Check(), 1);
    EXPECT_EQ(page_->Item(CBlockAck::kIdDensity).Text(), "2");
}

}  // namespace
