/*
 * Tests the access control page using an in-memory platform, an in-memory window backend and a
 * fake driver installed into api_ that records every call and written record. The fixture opens a
 * real property sheet holding the page and a blank second page, so switching pages and the sheet's
 * Cancel can be exercised. The windowless tests check the plain rules (EnablingFor,
 * PlaceInPlaceEditor, MessageFor). The others act as a user would, typing characters, clicking
 * buttons and sending notifications, then inspect the list texts, enabling, message boxes, trace
 * lines and the driver's records.
 */
#include "security/access_control_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/nvap_binding.h"
#include "platform/memory/memory_platform.h"
#include "security/access_control_view.h"
#include "security/station_block.h"
#include "security/testing/access_control_driver.h"
#include "toolkit/combo_items.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/uistr.h"

using namespace zelvin::tk;
using P = CAccessControlPage;

namespace {

// "02-00-00-00-00-<i>": distinct station addresses the rules accept.
std::string Numbered(int i, bool dashed) {
    char text[32];
    // %02X takes the low byte of i: i = 10 gives "02-00-00-00-00-0A" dashed or "02000000000A"
    // plain.
    std::snprintf(text, sizeof text, dashed ? "02-00-00-00-00-%02X" : "0200000000%02X", i);
    return text;
}

// A blank second page gives the sheet somewhere to switch to, so leaving the access control page
// can be tested.
class OtherPage : public PropertyPage {
public:
    OtherPage() : PropertyPage([] {
        DialogLayout layout;
        layout.caption = "Other";
        layout.cx = 100;
        layout.cy = 100;
        return layout;
    }()) {}
};

class AccessControlPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        // The assertion makes sure messages are compared with real texts. With empty strings,
        // every message check would pass without testing anything.
        texts_.LoadFile(std::string(ZELVIN_LANGUAGE_DIR) + "/APStr0409.ini");
        ASSERT_FALSE(texts_.IDS_INVALIDMACADDR.empty()) << "the English language file did not load";
        savedDebugMode_ = NVAPAPI.m_Settings.debugMode;
        NVAPAPI.m_Settings.debugMode = true;
        // Installed last, after the globals and texts, so the fake driver answers every call the
        // page makes.
        driver_.Install(api_);
    }
    void TearDown() override {
        // The sheet goes before the page it was given, and the globals are cleared in the reverse
        // order of SetUp.
        sheet_.reset();
        page_.reset();
        NVAPAPI.m_Settings.debugMode = savedDebugMode_;
        AccessControlDriver::current = nullptr;
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    void OpenSheet() {
        page_ = std::make_unique<P>(PageContext{api_, texts_, events_, eventsShown_, {}});
        sheet_ = std::make_unique<PropertySheet>("Sheet");
        sheet_->AddPage(*page_);
        sheet_->AddPage(other_);
        ASSERT_TRUE(sheet_->Create(nullptr));
        // Calls made while the sheet is created are cleared, so tests see only the calls they
        // cause. The creation test builds its own sheet to keep them.
        driver_.calls.clear();
    }
    void OpenWith(const char* policy, const std::vector<std::string>& stored) {
        driver_.policyText = policy;
        driver_.StoreList(stored);
        OpenSheet();
    }

    Control& Item(int id) { return page_->Item(id); }
    std::vector<std::string> Entries() { return page_->ListEntries(); }

    void SelectPolicy(int code) {
        // The combo item is chosen by its data (the policy code), and the notification the page
        // listens for is then sent by hand.
        Item(P::kIdPolicy).Select(FindComboItemByData(Item(P::kIdPolicy), code));
        page_->SendCommand(P::kIdPolicy, Notification::SelChange);
    }
    // As the user types into an edit: clears it with backspaces, then types.
    void TypeInto(int id, const std::string& text) {
        Control& edit = Item(id);
        while (!edit.Text().empty()) edit.TypeChar(U'\b');
        // Characters are typed one at a time so that the hex filter and the 12-character limit
        // apply as they would for a user.
        for (char c : text) edit.TypeChar(static_cast<char32_t>(c));
    }
    void Add(const std::string& digits) {
        TypeInto(P::kIdAddress, digits);
        Item(P::kIdAdd).Click();
    }
    void DoubleClickEntry(int index) {
        Item(P::kIdList).Select(index);
        // The double-click acts on the current selection, so the entry is selected first.
        page_->SendCommand(P::kIdList, Notification::DoubleClick);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : backend_.messageBoxes) texts.push_back(box.text);
        return texts;
    }
    bool Traced(const std::string& line) const {
        // The traced text must match exactly, including its trailing newline.
        return std::find(platform_.debugLines.begin(), platform_.debugLines.end(), line) != platform_.debugLines.end();
    }
    bool InPlaceControlsVisible() {
        return Item(P::kIdInPlaceEdit).IsVisible() && Item(P::kIdModify).IsVisible() &&
               Item(P::kIdCancelEdit).IsVisible();
    }
    bool InPlaceControlsHidden() {
        return !Item(P::kIdInPlaceEdit).IsVisible() && !Item(P::kIdModify).IsVisible() &&
               !Item(P::kIdCancelEdit).IsVisible();
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    // Declared after texts_, so the table it installs is already constructed.
    ScopedTextTableForWindows useTexts_{texts_};
    AccessControlDriver driver_;
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    std::unique_ptr<P> page_;
    OtherPage other_;
    std::unique_ptr<PropertySheet> sheet_;
    bool savedDebugMode_ = false;
};

}  // namespace

// --- Rules without windows ---------------------------------------------------

TEST(AccessControlEnablingTest, FollowsPolicyLimitAndInPlaceEditing) {
    struct Case {
        int policy, count;
        bool editing;
        AccessControlEnabling want;  // policy, list, address, add, remove, removeAll, apply
    } cases[] = {
        {0, 0, false, {true, false, false, false, false, false, true}},
        {0, 5, false, {true, false, false, false, false, false, true}},
        {1, 0, false, {true, true, true, true, true, true, true}},
        {2, 31, false, {true, true, true, true, true, true, true}},
        {2, 32, false, {true, true, true, false, true, true, true}},
        {1, 40, false, {true, true, true, false, true, true, true}},
        {1, 3, true, {false, false, false, false, false, false, false}},
        {2, 32, true, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const AccessControlEnabling got = EnablingFor(c.policy, c.count, c.editing);
        const std::string name = "policy " + std::to_string(c.policy) + ", " + std::to_string(c.count) +
                                 " entries" + (c.editing ? ", editing" : "");
        EXPECT_EQ(got.policy, c.want.policy) << name;
        EXPECT_EQ(got.list, c.want.list) << name;
        EXPECT_EQ(got.address, c.want.address) << name;
        EXPECT_EQ(got.add, c.want.add) << name;
        EXPECT_EQ(got.remove, c.want.remove) << name;
        EXPECT_EQ(got.removeAll, c.want.removeAll) << name;
        EXPECT_EQ(got.apply, c.want.apply) << name;
    }
}

TEST(AccessControlEnablingTest, InPlaceEditorSitsOverTheEntry) {
    // From an entry of 20,100 to 280,119: the editor is 90 wide, each button 55 wide with a gap of
    // 1 between them, and every bottom is one above the entry's bottom (118).
    const InPlaceEditorPlacement placement = PlaceInPlaceEditor(Rect{20, 100, 280, 119});
    EXPECT_EQ(placement.edit, (Rect{20, 100, 110, 118}));
    EXPECT_EQ(placement.modify, (Rect{111, 100, 166, 118}));
    EXPECT_EQ(placement.cancel, (Rect{167, 100, 222, 118}));
}

TEST(AccessControlEnablingTest, EachFaultHasItsMessage) {
    EXPECT_EQ(MessageFor(AddressFault::None), nullptr);
    EXPECT_EQ(MessageFor(AddressFault::NotAnAddress), &CUISTR::IDS_INVALIDMACADDR);
    EXPECT_EQ(MessageFor(AddressFault::GroupAddress), &CUISTR::IDS_NOTACCEPTB);
    EXPECT_EQ(MessageFor(AddressFault::OwnAddress), &CUISTR::IDS_NOTOWNADDR);
    EXPECT_EQ(MessageFor(AddressFault::Duplicate), &CUISTR::IDS_DUPLIMAC);
}

TEST(AccessControlEnablingTest, EachRefusedBlockHasItsMessage) {
    EXPECT_EQ(MessageFor(BlockOutcome::Blocked), nullptr);
    EXPECT_EQ(MessageFor(BlockOutcome::GroupAddress), &CUISTR::IDS_NOTACCEPTB);
    EXPECT_EQ(MessageFor(BlockOutcome::OwnAddress), &CUISTR::IDS_NOTOWNADDR);
    EXPECT_EQ(MessageFor(BlockOutcome::ListFull), &CUISTR::IDS_BLOCK_LIST_FULL);
    EXPECT_EQ(MessageFor(BlockOutcome::LastAllowed), &CUISTR::IDS_BLOCK_LAST_ALLOWED);
}

// --- Creation -----------------------------------------------------------------

TEST_F(AccessControlPageTest, CreationReadsTheStoreAndShowsEachAddressOnce) {
    driver_.policyText = "2";
    // The first and third addresses differ only in letter case, so only the first spelling is
    // shown. Creation reads the policy and then the list, nothing else.
    driver_.StoreList({"aabbccddeeff", "001122334455", "AABBCCDDEEFF"});
    page_ = std::make_unique<P>(PageContext{api_, texts_, events_, eventsShown_, {}});
    sheet_ = std::make_unique<PropertySheet>("Sheet");
    sheet_->AddPage(*page_);
    ASSERT_TRUE(sheet_->Create(nullptr));

    EXPECT_EQ(driver_.calls, (std::vector<std::string>{"NVAP_ReadAccessPolicy", "NVAP_ReadAccessList"}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"aa-bb-cc-dd-ee-ff", "00-11-22-33-44-55"}));
    EXPECT_EQ(Item(P::kIdList).ItemHeight(), 19);  // 1.5 x the default 13, truncated

    Control& policy = Item(P::kIdPolicy);
    ASSERT_EQ(policy.ItemCount(), 3);
    EXPECT_EQ(policy.ItemText(0), texts_.IDS_DISABLE);
    EXPECT_EQ(policy.ItemText(1), texts_.IDS_ALLOWALL);
    EXPECT_EQ(policy.ItemText(2), texts_.IDS_REJECTALL);
    // Each item's data equals its position, so the stored "2" selects the third item.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(policy.ItemData(i), i);
    EXPECT_EQ(policy.Selection(), 2);

    EXPECT_EQ(Item(P::kIdPolicyLabel).Text(), texts_.IDS_ACPOLICY);
    EXPECT_EQ(Item(P::kIdListLabel).Text(), texts_.IDS_ACLIST);
    EXPECT_EQ(Item(P::kIdAddressLabel).Text(), texts_.IDS_MACADDR);
    EXPECT_EQ(Item(P::kIdAdd).Text(), texts_.IDS_ADD);
    EXPECT_EQ(Item(P::kIdDelete).Text(), texts_.IDS_DELETE);
    EXPECT_EQ(Item(P::kIdRemoveAll).Text(), texts_.IDS_REMOVEALL);
    EXPECT_EQ(Item(P::kIdModify).Text(), texts_.IDS_MODIFY);
    EXPECT_EQ(Item(P::kIdCancelEdit).Text(), texts_.IDS_CANCEL);
    EXPECT_EQ(Item(P::kIdApply).Text(), texts_.IDS_APPLY);
    EXPECT_EQ(sheet_->TabText(0), texts_.IDS_TAB_ACCESSCONTROL);

    EXPECT_TRUE(InPlaceControlsHidden());
    EXPECT_TRUE(Item(P::kIdList).IsEnabled());
    EXPECT_TRUE(Item(P::kIdAdd).IsEnabled());
}

TEST_F(AccessControlPageTest, DisabledPolicyDisablesTheListControlsAndAChangeFollows) {
    OpenWith("0", {"001122334455"});
    EXPECT_EQ(Item(P::kIdPolicy).Selection(), 0);
    // The disabled policy leaves only the policy combo and APPLY in use.
    for (int id : {P::kIdList, P::kIdAddress, P::kIdAdd, P::kIdDelete, P::kIdRemoveAll}) {
        EXPECT_FALSE(Item(id).IsEnabled()) << id;
    }
    EXPECT_TRUE(Item(P::kIdApply).IsEnabled());

    SelectPolicy(1);
    for (int id : {P::kIdList, P::kIdAddress, P::kIdAdd, P::kIdDelete, P::kIdRemoveAll}) {
        EXPECT_TRUE(Item(id).IsEnabled()) << id;
    }
    SelectPolicy(0);
    EXPECT_FALSE(Item(P::kIdList).IsEnabled());
    // Only the enabling changes when the policy goes back to disabled.
    EXPECT_EQ(Entries().size(), 1u);  // the list is kept, only not in use
}

TEST_F(AccessControlPageTest, AStoredListOfMoreThan32KeepsTheFirst32AndSaysSo) {
    std::vector<std::string> stored;
    // Forty stored addresses, of which the page keeps the first 32 and traces how many were
    // dropped (8).
    for (int i = 0; i < 40; ++i) stored.push_back(Numbered(i, false));
    OpenWith("1", stored);
    ASSERT_EQ(Entries().size(), 32u);
    EXPECT_EQ(Entries().front(), Numbered(0, true));
    EXPECT_EQ(Entries().back(), Numbered(31, true));
    EXPECT_FALSE(Item(P::kIdAdd).IsEnabled());
    EXPECT_TRUE(Traced(
        "[Zelvin] Access control: the stored list holds 8 addresses beyond the first 32; they are dropped\n"));

    Item(P::kIdApply).Click();
    // Each entry takes 12 digits and a zero byte, and one more byte ends the list: 13 * 32 + 1 =
    // 417.
    EXPECT_EQ(driver_.listLengths.at(0), 13 * 32 + 1);
    EXPECT_EQ(driver_.records.at(0).EntryCount, 32u);
}

TEST_F(AccessControlPageTest, AddressFieldsTakeTwelveHexadecimalDigitsWhenTyped) {
    OpenWith("1", {});
    for (int id : {P::kIdAddress, P::kIdInPlaceEdit}) {
        Control& edit = Item(id);
        const int beepsBefore = backend_.beeps;
        // Of these ten characters only the four hex digits stay; g, '-', '.', ':', the space and G
        // are refused with a beep each, six in all.
        for (char32_t c : std::u32string(U"0aF9g-.: G")) edit.TypeChar(c);
        EXPECT_EQ(edit.Text(), "0aF9") << id;
        EXPECT_EQ(backend_.beeps - beepsBefore, 6) << id;  // one for each refused character
        // The field already holds 4 digits, so only 8 of these 10 fit in the limit of 12.
        for (char32_t c : std::u32string(U"0123456789")) edit.TypeChar(c);
        EXPECT_EQ(edit.Text(), "0aF901234567") << id;  // a thirteenth character is not taken
    }
}

// --- ADD, DELETE, REMOVE ALL ----------------------------------------------------

TEST_F(AccessControlPageTest, AddAppliesTheRulesInOrderAndShowsTheFirstFailure) {
    struct Case {
        const char* typed;
        const char* pasted;  // instead of typing, when set
        std::string CUISTR::*message;
    } cases[] = {
        {"0A1B2C3D4E", nullptr, &CUISTR::IDS_INVALIDMACADDR},
        {nullptr, "0A1B2C3D4E5G", &CUISTR::IDS_INVALIDMACADDR},
        {nullptr, "0A-1B-2C-3D", &CUISTR::IDS_INVALIDMACADDR},
        {"010000000000", nullptr, &CUISTR::IDS_NOTACCEPTB},
        {"FFFFFFFFFFFF", nullptr, &CUISTR::IDS_NOTACCEPTB},
        {"000C43123456", nullptr, &CUISTR::IDS_NOTOWNADDR},
        {"aabbccddeeff", nullptr, &CUISTR::IDS_DUPLIMAC},
    };
    OpenWith("2", {"AABBCCDDEEFF"});
    for (const Case& c : cases) {
        backend_.messageBoxes.clear();
        if (c.typed) {
            TypeInto(P::kIdAddress, c.typed);
        } else {
            Item(P::kIdAddress).SelectAll();
            Item(P::kIdAddress).ReplaceSelection(c.pasted);
        }
        const std::string field = Item(P::kIdAddress).Text();
        Item(P::kIdAdd).Click();
        ASSERT_EQ(backend_.messageBoxes.size(), 1u) << field;
        EXPECT_EQ(backend_.messageBoxes[0].text, texts_.*c.message) << field;
        EXPECT_EQ(backend_.messageBoxes[0].caption, texts_.IDS_APCONFIGMSG);
        EXPECT_EQ(backend_.messageBoxes[0].style, kMbOk | kMbIconExclamation);
        // A refused address changes neither the list nor the field.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"AA-BB-CC-DD-EE-FF"})) << field;
        EXPECT_EQ(Item(P::kIdAddress).Text(), field);
    }
    EXPECT_TRUE(driver_.records.empty());  // nothing reaches the driver before APPLY
}

TEST_F(AccessControlPageTest, AddAppendsTheDashedFormAndKeepsTheField) {
    OpenWith("1", {"AABBCCDDEEFF"});
    Add("0a1B2c3D4e5F");
    EXPECT_TRUE(backend_.messageBoxes.empty());
    // The dashed entry keeps the digits' case exactly as typed.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"AA-BB-CC-DD-EE-FF", "0a-1B-2c-3D-4e-5F"}));
    EXPECT_EQ(Item(P::kIdAddress).Text(), "0a1B2c3D4e5F");
    // The own-address check asks the driver once per ADD.
    EXPECT_EQ(std::count(driver_.calls.begin(), driver_.calls.end(), "NVAP_GetMacAddrs"), 1);
}

TEST_F(AccessControlPageTest, The32ndAdditionDisablesAddAndDeletingOneEnablesIt) {
    OpenWith("2", {});
    // The first 31 additions leave ADD enabled; the 32nd reaches the limit.
    for (int i = 0; i < 31; ++i) Add(Numbered(i, false));
    EXPECT_TRUE(Item(P::kIdAdd).IsEnabled());
    Add(Numbered(31, false));
    EXPECT_EQ(Entries().size(), 32u);
    EXPECT_FALSE(Item(P::kIdAdd).IsEnabled());

    // A click that arrives anyway adds nothing.
    TypeInto(P::kIdAddress, Numbered(32, false));
    // The command is sent directly, bypassing the disabled button, to check that OnAdd enforces
    // the limit itself.
    page_->SendCommand(P::kIdAdd, Notification::Clicked);
    EXPECT_EQ(Entries().size(), 32u);

    // DELETE without a selection removes nothing and leaves ADD off.
    Item(P::kIdList).Select(kNoItem);
    Item(P::kIdDelete).Click();
    EXPECT_EQ(Entries().size(), 32u);
    EXPECT_FALSE(Item(P::kIdAdd).IsEnabled());

    Item(P::kIdList).Select(5);
    Item(P::kIdDelete).Click();
    EXPECT_EQ(Entries().size(), 31u);
    // Deleting entry 5 moves the one after it (Numbered(6)) into place 5.
    EXPECT_EQ(Entries()[5], Numbered(6, true));
    EXPECT_TRUE(Item(P::kIdAdd).IsEnabled());

    Add(Numbered(32, false));
    EXPECT_FALSE(Item(P::kIdAdd).IsEnabled());
    Item(P::kIdRemoveAll).Click();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Item(P::kIdAdd).IsEnabled());
    EXPECT_TRUE(backend_.messageBoxes.empty());
}

// --- In-place editing -------------------------------------------------------------

TEST_F(AccessControlPageTest, DoubleClickOpensTheEditorOverTheEntry) {
    OpenWith("1", {"001122334455", "0A1B2C3D4E5F", "66778899AABB"});
    // The second entry is opened; its undashed text fills the editor.
    DoubleClickEntry(1);
    ASSERT_TRUE(page_->IsInPlaceEditOpen());
    EXPECT_EQ(Item(P::kIdInPlaceEdit).Text(), "0A1B2C3D4E5F");
    EXPECT_TRUE(InPlaceControlsVisible());
    EXPECT_TRUE(Item(P::kIdInPlaceEdit).HasFocus());

    // The entry's place in the page: the list's own place plus the entry's
    // place inside it (the in-memory list has no frame).
    const Rect list = Item(P::kIdList).WindowRect();
    const Point origin = page_->ScreenToClient(Point{list.left, list.top});
    const int top = origin.y + 19;  // the second entry of 19 pixels
    // A placed control ends one pixel above the entry's bottom, so the bottom is top + 18.
    const int bottom = top + 19 - 1;
    const int left = origin.x;
    const auto inPage = [&](int id) {
        const Rect r = Item(id).WindowRect();
        const Point p = page_->ScreenToClient(Point{r.left, r.top});
        return Rect{p.x, p.y, p.x + r.Width(), p.y + r.Height()};
    };
    // Editor 90 wide, then MODIFY and CANCEL 55 wide each, with a gap of 1, as in the windowless
    // placement test.
    EXPECT_EQ(inPage(P::kIdInPlaceEdit), (Rect{left, top, left + 90, bottom}));
    EXPECT_EQ(inPage(P::kIdModify), (Rect{left + 91, top, left + 146, bottom}));
    EXPECT_EQ(inPage(P::kIdCancelEdit), (Rect{left + 147, top, left + 202, bottom}));

    // Nothing else can change while the entry is edited.
    for (int id : {P::kIdPolicy, P::kIdApply, P::kIdList, P::kIdAddress, P::kIdAdd, P::kIdDelete,
                   P::kIdRemoveAll}) {
        EXPECT_FALSE(Item(id).IsEnabled()) << id;
    }
}

TEST_F(AccessControlPageTest, ModifyReplacesTheEntryInPlace) {
    OpenWith("1", {"001122334455", "0A1B2C3D4E5F", "66778899AABB"});
    DoubleClickEntry(1);
    // Only the last byte changes, so the new address is no duplicate and passes every rule.
    TypeInto(P::kIdInPlaceEdit, "0a1b2c3d4e60");
    Item(P::kIdModify).Click();

    EXPECT_TRUE(backend_.messageBoxes.empty());
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"00-11-22-33-44-55", "0a-1b-2c-3d-4e-60", "66-77-88-99-AA-BB"}));
    EXPECT_FALSE(page_->IsInPlaceEditOpen());
    EXPECT_TRUE(InPlaceControlsHidden());
    EXPECT_EQ(Item(P::kIdInPlaceEdit).Text(), "");
    for (int id : {P::kIdPolicy, P::kIdApply, P::kIdList, P::kIdAddress, P::kIdAdd, P::kIdDelete,
                   P::kIdRemoveAll}) {
        EXPECT_TRUE(Item(id).IsEnabled()) << id;
    }
}

TEST_F(AccessControlPageTest, ModifyRefusesWhatAddRefusesAndKeepsTheEditorOpen) {
    struct Case {
        const char* text;
        bool pasted;
        std::string CUISTR::*message;
    } cases[] = {
        {"0A1B2C3D4E5F", false, &CUISTR::IDS_DUPLIMAC},  // unchanged: it is in the list
        {"0a1b2c3d4e5f", false, &CUISTR::IDS_DUPLIMAC},
        {"001122334455", false, &CUISTR::IDS_DUPLIMAC},
        {"0A1B2C3D4E", false, &CUISTR::IDS_INVALIDMACADDR},
        {"0A1B2C3D4E5Z", true, &CUISTR::IDS_INVALIDMACADDR},
        {"0A:1B:2C:3D", true, &CUISTR::IDS_INVALIDMACADDR},
        {"030000000000", false, &CUISTR::IDS_NOTACCEPTB},
        {"000c43123456", false, &CUISTR::IDS_NOTOWNADDR},
    };
    OpenWith("2", {"001122334455", "0A1B2C3D4E5F"});
    DoubleClickEntry(1);
    for (const Case& c : cases) {
        backend_.messageBoxes.clear();
        if (c.pasted) {
            Item(P::kIdInPlaceEdit).SelectAll();
            Item(P::kIdInPlaceEdit).ReplaceSelection(c.text);
        } else {
            TypeInto(P::kIdInPlaceEdit, c.text);
        }
        Item(P::kIdModify).Click();
        ASSERT_EQ(backend_.messageBoxes.size(), 1u) << c.text;
        EXPECT_EQ(backend_.messageBoxes[0].text, texts_.*c.message) << c.text;
        EXPECT_EQ(backend_.messageBoxes[0].caption, texts_.IDS_APCONFIGMSG);
        EXPECT_TRUE(page_->IsInPlaceEditOpen()) << c.text;
        EXPECT_TRUE(InPlaceControlsVisible()) << c.text;
        // A refused MODIFY leaves both the list and the open editor as they were.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"00-11-22-33-44-55", "0A-1B-2C-3D-4E-5F"})) << c.text;
    }
}

TEST_F(AccessControlPageTest, CancelLeavingThePageAndTheSheetsCancelCloseTheEditor) {
    struct Case {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"CANCEL", [this] { Item(P::kIdCancelEdit).Click(); }},
        {"another page", [this] { EXPECT_TRUE(sheet_->SetActivePage(1)); }},
        {"the sheet's Cancel", [this] { sheet_->Button(kSheetCancel).Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet is reopened for each case, since the sheet's Cancel closes it.
        OpenWith("1", {"001122334455", "0A1B2C3D4E5F"});
        DoubleClickEntry(0);
        TypeInto(P::kIdInPlaceEdit, "0A0000000000");
        ASSERT_TRUE(page_->IsInPlaceEditOpen());

        c.close();
        EXPECT_FALSE(page_->IsInPlaceEditOpen());
        if (!page_->IsWindowAlive()) continue;  // the sheet's Cancel closes the sheet
        // After switching pages, the test goes back to page 0 so its controls can be inspected.
        if (sheet_->ActiveIndex() != 0) {
            ASSERT_TRUE(sheet_->SetActivePage(0));
        }
        EXPECT_TRUE(InPlaceControlsHidden());
        EXPECT_EQ(Item(P::kIdInPlaceEdit).Text(), "");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"00-11-22-33-44-55", "0A-1B-2C-3D-4E-5F"}));
        for (int id : {P::kIdPolicy, P::kIdApply, P::kIdList, P::kIdAddress, P::kIdAdd}) {
            // The confirmed list is unchanged; the typed text was thrown away.
            EXPECT_TRUE(Item(id).IsEnabled()) << id;
        }
    }
    EXPECT_TRUE(backend_.messageBoxes.empty());
}

TEST_F(AccessControlPageTest, ADisabledListIsNotEditedInPlace) {
    OpenWith("0", {"001122334455"});
    DoubleClickEntry(0);
    // With the policy disabled, a double-click opens nothing.
    EXPECT_FALSE(page_->IsInPlaceEditOpen());
    EXPECT_TRUE(InPlaceControlsHidden());
}

// --- A change written from elsewhere ------------------------------------------

// A station blocked from the station list: the page shows the new store,
// with the enabling of the new policy, and leaves an in-place edit first.
TEST_F(AccessControlPageTest, ReloadShowsWhatWasWrittenElsewhere) {
    OpenWith("0", {"001122334455"});
    EXPECT_FALSE(Item(P::kIdList).IsEnabled());
    ASSERT_EQ(BlockStation(api_, StationAddress{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}), BlockOutcome::Blocked);
    // The page reads the store once and shows the old list until it is told to reload.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"00-11-22-33-44-55"})) << "read once, until told";

    page_->ReloadStoredState();
    // After the reload the page shows exactly the store's new list and policy, and enabling
    // follows the reject policy.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"0A-1B-2C-3D-4E-5F"}));
    EXPECT_EQ(Item(P::kIdPolicy).Selection(), 2);
    EXPECT_TRUE(Item(P::kIdList).IsEnabled());
    EXPECT_TRUE(Item(P::kIdAdd).IsEnabled());

    DoubleClickEntry(0);
    ASSERT_TRUE(page_->IsInPlaceEditOpen());
    // The store changes again while an edit is open; the reload must close the edit before it
    // refills the list.
    ASSERT_EQ(BlockStation(api_, StationAddress{0x02, 0x00, 0x00, 0x00, 0x00, 0x09}), BlockOutcome::Blocked);
    page_->ReloadStoredState();
    EXPECT_FALSE(page_->IsInPlaceEditOpen());
    EXPECT_TRUE(InPlaceControlsHidden());
    EXPECT_TRUE(Item(P::kIdApply).IsEnabled());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"0A-1B-2C-3D-4E-5F", "02-00-00-00-00-09"}));
}

TEST_F(AccessControlPageTest, ReloadBeforeThePageIsMadeLeavesItToCreation) {
    page_ = std::make_unique<P>(PageContext{api_, texts_, events_, eventsShown_, {}});
    page_->ReloadStoredState();
    // Before the window exists, a reload makes no driver calls at all.
    EXPECT_TRUE(driver_.calls.empty());
}

// --- APPLY -------------------------------------------------------------------------

TEST_F(AccessControlPageTest, ApplyWritesPolicyListAndRecordInOrder) {
    OpenWith("0", {});
    SelectPolicy(2);
    Add("0A1B2C3D4E5F");
    Add("aabbccddeef0");
    driver_.calls.clear();
    Item(P::kIdApply).Click();

    // The policy, then the list, then the driver's record, each exactly once.
    EXPECT_EQ(driver_.calls,
              (std::vector<std::string>{"NVAP_WriteAccessPolicy", "NVAP_WriteAccessList", "NVAP_Set80211ACL"}));
    EXPECT_EQ(driver_.policiesWritten, (std::vector<int>{2}));
    // Two entries of 13 bytes plus one final byte: 27.
    EXPECT_EQ(driver_.listLengths, (std::vector<int>{27}));
    std::array<char, 1024> want{};
    std::memcpy(want.data(), "0A1B2C3D4E5F", 12);
    std::memcpy(want.data() + 13, "aabbccddeef0", 12);
    EXPECT_EQ(driver_.listsWritten.at(0), want);
    const KX_802_11_ACCESS_CONTROL& record = driver_.records.at(0);
    EXPECT_EQ(record.Policy, 2u);
    EXPECT_EQ(record.EntryCount, 2u);
    // Each record entry is 8 bytes, the six address bytes followed by two zeros. The lowercase
    // digits become the same byte values as uppercase ones.
    const unsigned char second[8] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0, 0};
    EXPECT_EQ(std::memcmp(&record.Entry[1], second, 8), 0);
}

TEST_F(AccessControlPageTest, ApplyWithPolicy0KeepsTheListButTheDriverGetsNone) {
    OpenWith("1", {"001122334455"});
    SelectPolicy(0);
    Item(P::kIdApply).Click();
    EXPECT_EQ(driver_.policiesWritten, (std::vector<int>{0}));
    // One stored entry gives a length of 14, so the list is kept while the record sent to the
    // driver is all zeros.
    EXPECT_EQ(driver_.listLengths, (std::vector<int>{14}));
    KX_802_11_ACCESS_CONTROL zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&driver_.records.at(0), &zero, sizeof zero), 0);
}

TEST_F(AccessControlPageTest, ApplyWithAnEmptyAllowListSaysSoAndWritesDisabled) {
    OpenWith("1", {"001122334455"});
    Item(P::kIdRemoveAll).Click();
    // REMOVE ALL empties an allow list, and APPLY then meets the empty-list rule.
    Item(P::kIdApply).Click();

    EXPECT_EQ(Messages(), (std::vector<std::string>{texts_.IDS_NOACLIST}));
    EXPECT_EQ(backend_.messageBoxes.at(0).caption, texts_.IDS_APCONFIGMSG);
    EXPECT_EQ(Item(P::kIdPolicy).Selection(), 0);
    EXPECT_FALSE(Item(P::kIdList).IsEnabled());
    EXPECT_FALSE(Item(P::kIdAdd).IsEnabled());
    EXPECT_EQ(driver_.policiesWritten, (std::vector<int>{0}));
    // A length of 1 is the empty list: only the final byte.
    EXPECT_EQ(driver_.listLengths, (std::vector<int>{1}));
    EXPECT_EQ(driver_.records.at(0).Policy, 0u);
    EXPECT_EQ(driver_.policyText, "0");
}

TEST_F(AccessControlPageTest, ApplyStopsWhenItsMessageCannotBeShown) {
    OpenWith("2", {});
    platform_.lastErrorCode = 1400;
    // The answer 0 makes the page act as if the box never appeared, so it traces the error code
    // set above and writes nothing.
    backend_.messageBoxAnswers.push_back(0);  // the box did not come up
    Item(P::kIdApply).Click();
    EXPECT_TRUE(Traced("[Zelvin] CAccessControlPage::WriteConfigToRegistryAndSetOid return function, "
                       "error code = 1400 \n"));
    EXPECT_TRUE(driver_.calls.empty());
    // The policy stays as it was selected because the page stopped before changing it.
    EXPECT_EQ(Item(P::kIdPolicy).Selection(), 2);
}
