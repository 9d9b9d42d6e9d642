/*
 * Tests the statistics page in a sheet on the in-memory backend over the fake driver. The fixture
 * fills the driver's status record with distinct counters and keeps a copy, because a reset zeroes
 * the driver's record. Tests open the sheet with chosen RTS settings and then advance the clock by
 * one refresh period to make the page read the driver. They then compare the label, sign and value
 * texts of all nine rows. They also check which driver calls happen and when: on a tick, on a
 * reset, and while the page is inactive.
 */
#include "monitor/statistic_page.h"

#include <gtest/gtest.h>

#include "monitor/testing/monitor_page_fixture.h"

using namespace zelvin::tk;

namespace {

// Same order as the StatisticRow enum, so Values() and Labels() fill each array slot from the
// control of that row.
constexpr StatisticRow kAllRows[] = {kRowTxOk,  kRowTxFailed,   kRowTxRetried, kRowRtsSuccess, kRowRtsFailure,
                                     kRowRxOk, kRowRxCrcError, kRowRxDropped, kRowRxDuplicate};

class StatisticPageTest : public MonitorPageTest<CStatisticPage> {
protected:
    // Each counter is distinct so a misplaced row shows. The 64-bit received count has low half
    // 0x10 (16) while the 32-bit one is 17. The dropped count is the 32-bit maximum, and the
    // duplicate count has its top bit set, so it prints as "-2".
    void SetUp() override {
        MonitorPageTest::SetUp();
        AP_WLAN_STATUS& s = driver_.status;
        s.TransmittedFragmentCount = 11;
        s.FailedCount = 12;
        s.RetryCount = 13;
        s.RTSSuccessCount = 14;
        s.RTSFailureCount = 15;
        s.ReceivedFrameCount64 = 0x100000010ull;
        s.ReceivedFrameCount = 17;
        s.FCSErrorCount = 18;
        s.RxDropNoResourceCount = 4294967295u;
        s.FrameDuplicateCount = 0xFFFFFFFFFFFFFFFEull;
        // Kept because clicking Reset zeroes driver_.status; later cases copy it back before
        // opening again.
        counters_ = s;
    }
    void Open(bool rtsSuccess, bool rtsFailure) {
        // Set before the sheet opens, since both the labels and the values of the RTS rows follow
        // these settings.
        api_.m_Settings.rtsSuccessCount = rtsSuccess;
        api_.m_Settings.rtsFailureCount = rtsFailure;
        OpenSheet();
    }
    // One refresh period, so the page's timer fires exactly once.
    void Tick() { Advance(CStatisticPage::kRefreshPeriodMs); }
    StatisticTexts Values() {
        StatisticTexts texts;
        for (StatisticRow row : kAllRows) texts[row] = Item(CStatisticPage::ValueId(row)).Text();
        return texts;
    }
    StatisticTexts Labels() {
        StatisticTexts texts;
        for (StatisticRow row : kAllRows) texts[row] = Item(CStatisticPage::LabelId(row)).Text();
        return texts;
    }
    std::string Sign(StatisticRow row) { return Item(CStatisticPage::SignId(row)).Text(); }

    AP_WLAN_STATUS counters_{};  // what the driver counts until a reset
};

// The texts come from the English language file that the fixture loads. Every sign reads "="
// because both RTS rows are on. Values stay empty until the first timer tick.
TEST_F(StatisticPageTest, LabelsAndCaptionsComeFromTheTextTable) {
    Open(true, true);
    EXPECT_EQ(Item(CStatisticPage::kIdTxGroup).Text(), "Transmit Statistics");
    EXPECT_EQ(Item(CStatisticPage::kIdRxGroup).Text(), "Receive Statistics");
    EXPECT_EQ(Item(CStatisticPage::kIdResetCounters).Text(), "&Reset Counters");
    EXPECT_EQ(Labels(), (StatisticTexts{"Frames Transmitted Successfully", "Frames Not Acknowledged After All Retries",
                                        "Frames Transmitted After Retry", "RTS Frames Answered by CTS",
                                        "RTS Frames Not Answered by CTS", "Frames Received Successfully",
                                        "Frames Received With CRC Error", "Frames Dropped (No Resources)",
                                        "Duplicate Frames Received"}));
    for (StatisticRow row : kAllRows) EXPECT_EQ(Sign(row), "=") << row;
    EXPECT_EQ(Values(), StatisticTexts{}) << "every value empty until the first refresh";
}

TEST_F(StatisticPageTest, EachTickShowsTheDriversCounters) {
    const struct {
        int winOS;
        const char* received;
    } cases[] = {{10, "16"}, {9, "17"}};  // low half of the 64-bit counter, or the 32-bit one
    for (const auto& c : cases) {
        driver_.winOS = c.winOS;
        // Opening again replaces the page and sheet, so each case starts from a fresh page.
        Open(true, true);
        Tick();
        EXPECT_EQ(Values(), (StatisticTexts{"11", "12", "13", "14", "15", c.received, "18", "4294967295", "-2"}))
            << c.winOS;
        // Each refresh asks the operating-system generation after querying the status, so GetWinOS
        // is the last recorded call.
        EXPECT_EQ(driver_.calls.back(), "NVAP_GetWinOS");
    }
    // Changing the driver's counter between ticks shows that every tick reads the driver again.
    driver_.status.TransmittedFragmentCount = 500;
    Tick();
    EXPECT_EQ(Values()[kRowTxOk], "500");
}

TEST_F(StatisticPageTest, RtsRowsAreAbsentWithTheirSettingsOff) {
    const struct {
        bool success, failure;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        // Restores the counters that the previous case's reset zeroed.
        driver_.status = counters_;
        Open(c.success, c.failure);
        auto expectRtsRows = [&](const char* when) {
            for (auto [row, on] : {std::pair{kRowRtsSuccess, c.success}, std::pair{kRowRtsFailure, c.failure}}) {
                if (on) continue;
                EXPECT_EQ(Labels()[row], "") << when << " row " << row;
                EXPECT_EQ(Sign(row), "") << when << " row " << row;
                EXPECT_EQ(Values()[row], "") << when << " row " << row;
            }
        };
        expectRtsRows("at opening");
        Tick();
        expectRtsRows("after a tick");
        EXPECT_EQ(Values()[kRowRtsSuccess], c.success ? "14" : "");
        EXPECT_EQ(Values()[kRowRtsFailure], c.failure ? "15" : "");
        // A reset must not bring back the label, sign or value of a row whose setting is off.
        Item(CStatisticPage::kIdResetCounters).Click();
        expectRtsRows("after a reset");
        // Present rows keep their signs through a reset.
        EXPECT_EQ(Sign(kRowTxOk), "=");
    }
}

TEST_F(StatisticPageTest, ResetShowsZerosBeforeTheDriverIsTold) {
    Open(true, false);
    Tick();
    StatisticTexts shownDuringReset;
    // onReset runs inside the driver's reset call, before the fake zeroes its counters. So the
    // captured texts are what the page showed before it called the driver.
    driver_.onReset = [&] { shownDuringReset = Values(); };
    driver_.calls.clear();
    Item(CStatisticPage::kIdResetCounters).Click();
    // A reset makes one driver call and no status query; the zeros come from StatisticResetTexts.
    EXPECT_EQ(driver_.calls, std::vector<std::string>{"NVAP_ResetStatisticsCounter"});
    // The RTS failure row stays empty because its setting is off.
    EXPECT_EQ(shownDuringReset, (StatisticTexts{"0", "0", "0", "0", "", "0", "0", "0", "0"}));
    driver_.status.FailedCount = 3;  // counted again since the reset
    Tick();
    EXPECT_EQ(Values(), (StatisticTexts{"0", "3", "0", "0", "", "0", "0", "0", "0"}));
}

// The refresh timer exists only while the page is the active one.
TEST_F(StatisticPageTest, RefreshesOnlyWhileActive) {
    Open(false, false);
    // Opening registers the timer at once but reads nothing until it fires.
    EXPECT_EQ(Timers(),
              (std::map<unsigned, unsigned>{{CStatisticPage::kRefreshTimer, CStatisticPage::kRefreshPeriodMs}}));
    EXPECT_TRUE(driver_.calls.empty());
    // Index 1 is OtherMonitorPage. Leaving the page removes its timer, so ten periods pass without
    // a driver call.
    ASSERT_TRUE(sheet_->SetActivePage(1));
    EXPECT_TRUE(Timers().empty());
    Advance(10 * CStatisticPage::kRefreshPeriodMs);
    EXPECT_TRUE(driver_.calls.empty());
    ASSERT_TRUE(sheet_->SetActivePage(0));
    Tick();
    // One tick queries the status first and then the operating-system generation.
    EXPECT_EQ(driver_.calls, (std::vector<std::string>{"NVAP_QueryApWLANStatus", "NVAP_GetWinOS"}));
    EXPECT_EQ(Values()[kRowTxOk], "11");
}

}  // namespace
