// "Block this device" across the sheet: the station list page reaches the
// access control write through the sheet, and the access control page shows
// what was written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "monitor/mac_table_page.h"
#include "monitor/testing/fake_monitor_driver.h"
#include "platform/memory/memory_platform.h"
#include "security/access_control_page.h"
#include "security/testing/access_control_driver.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/sheet/nv_prop_sheet.h"

using namespace zelvin::tk;

namespace {

// Each test gets a memory platform and backend, the English texts, and two stations in the fake
// monitor: row 0 is an ordinary station, row 1 carries the adapter's own address.
class StationBlockSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(std::string(ZELVIN_LANGUAGES_DIR) + "/APStr0409.ini");
        // The refusal test compares against IDS_NOTOWNADDR, so an unloaded file would make an
        // empty text match trivially.
        ASSERT_FALSE(texts_.IDS_NOTOWNADDR.empty()) << "the English language file did not load";
        stations_.Install(api_);
        accessControl_.Install(api_);  // its own address answers NVAP_GetMacAddrs
        stations_.AddStation({0x02, 0x11, 0x22, 0x33, 0x44, 0x55}, 1, 0, 0);
        stations_.AddStation({0x00, 0x0C, 0x43, 0x12, 0x34, 0x56}, 2, 0, 0);  // the adapter's own address
    }
    void TearDown() override {
        // The sheet is destroyed first, while the backend and drivers its pages were built over
        // are still current.
        sheet_.reset();
        FakeMonitorDriver::current = nullptr;
        AccessControlDriver::current = nullptr;
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // The sheet opened on the page of that name: the configuration page
    // would refuse to be left over a store these tests leave empty.
    void OpenOn(const char* name) {
        // This first sheet is never created; it only lets TabOf find the named page's index, and
        // is then replaced by a sheet that opens on that tab.
        sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_);
        const int tab = TabOf(name);
        sheet_ = std::make_unique<CNvPropSheet>("Configuration", nullptr, context_, tab);
        ASSERT_TRUE(sheet_->Create());
        ASSERT_EQ(sheet_->ActiveIndex(), tab);
    }
    // PageNamed is dereferenced unchecked, so the name must belong to a sheet page.
    int TabOf(const char* name) { return sheet_->PageIndex(*sheet_->PageNamed(name)); }
    CMacTablePage& Stations() { return dynamic_cast<CMacTablePage&>(*sheet_->PageNamed("stations")); }
    CAccessControlPage& AccessControl() {
        return dynamic_cast<CAccessControlPage&>(*sheet_->PageNamed("access_control"));
    }
    // On the station list, the row of `row` selected and blocked.
    void BlockRow(int row) {
        // The station list is brought to front and refilled from the fake monitor, so its rows
        // match the two stations added in SetUp.
        ASSERT_TRUE(sheet_->SetActivePage(TabOf("stations")));
        Stations().RefreshList();
        Stations().Item(CMacTablePage::kIdMacList).Select(row);
        // The ItemChanged notification follows the selection by hand, so the page's handler sees
        // the chosen row before Block is clicked.
        Stations().SendCommand(CMacTablePage::kIdMacList, Notification::ItemChanged);
        Stations().Item(CMacTablePage::kIdBlock).Click();
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    FakeMonitorDriver stations_;
    AccessControlDriver accessControl_;
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    // The event log and its shown count are the fixture's own; the last member is left default.
    PageContext context_{api_, texts_, events_, eventsShown_, {}};
    std::unique_ptr<CNvPropSheet> sheet_;
};

TEST_F(StationBlockSheetTest, ABlockedStationShowsOnTheOpenAccessControlPage) {
    OpenOn("access_control");
    EXPECT_TRUE(AccessControl().ListEntries().empty());

    BlockRow(0);
    EXPECT_TRUE(backend_.messageBoxes.empty());
    // Blocking writes a policy to the access control driver as well as the address.
    EXPECT_EQ(accessControl_.policyText, "2");
    EXPECT_EQ(AccessControl().ListEntries(), (std::vector<std::string>{"02-11-22-33-44-55"}))
        << "shown without waiting for the page to be made again";
    // Coming back to the access control tab must keep the policy the block wrote, not one read
    // before it.
    ASSERT_TRUE(sheet_->SetActivePage(TabOf("access_control")));
    EXPECT_EQ(AccessControl().Item(CAccessControlPage::kIdPolicy).Selection(), 2);
}

TEST_F(StationBlockSheetTest, AnAccessControlPageNotYetOpenedReadsTheBlockWhenItIs) {
    OpenOn("stations");
    // Opened on the station list, the access control page has no window yet, so the block must
    // reach it when it is first shown.
    ASSERT_FALSE(AccessControl().IsWindowAlive());
    BlockRow(0);
    ASSERT_TRUE(sheet_->SetActivePage(TabOf("access_control")));
    EXPECT_EQ(AccessControl().ListEntries(), (std::vector<std::string>{"02-11-22-33-44-55"}));
}

TEST_F(StationBlockSheetTest, TheAdaptersOwnAddressIsRefusedWithTheAccessControlPagesMessage) {
    OpenOn("stations");
    BlockRow(1);
    ASSERT_EQ(backend_.messageBoxes.size(), 1u);
    EXPECT_EQ(backend_.messageBoxes[0].text, texts_.IDS_NOTOWNADDR);
    EXPECT_EQ(backend_.messageBoxes[0].caption, texts_.IDS_APCONFIGMSG);
    // A refused block writes no policy and leaves both rows in the list.
    EXPECT_TRUE(accessControl_.policiesWritten.empty());
    EXPECT_EQ(Stations().Item(CMacTablePage::kIdMacList).ItemCount(), 2);
}

// The hidden window holds back its tip while the station list is in front.
TEST_F(StationBlockSheetTest, KnowsWhetherTheStationListIsInFront) {
    OpenOn("access_control");
    EXPECT_FALSE(sheet_->IsPageActive("stations"));
    EXPECT_TRUE(sheet_->IsPageActive("access_control"));
    ASSERT_TRUE(sheet_->SetActivePage(TabOf("stations")));
    EXPECT_TRUE(sheet_->IsPageActive("stations"));
    EXPECT_FALSE(sheet_->IsPageActive("no such page"));
    // Once the sheet's window is gone, no page counts as in front.
    sheet_->DestroyWindow();
    EXPECT_FALSE(sheet_->IsPageActive("stations"));
}

}  // namespace
