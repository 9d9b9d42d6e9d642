// Captions given as text keys, the language's font, exchange by item data and
// the failure of a mistaken control id, on the in-memory backend.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "toolkit/combo_items.h"
#include "toolkit/dialog.h"
#include "toolkit/exchange.h"
#include "toolkit/memory/memory_backend.h"
#include "toolkit/property_sheet.h"

namespace zelvin::tk {
namespace {

enum { kLabel = 10, kCombo, kLiteral };

// Keys are resolved through the lookup the fixture builds from texts.
constexpr TextKey kTitleKey{"IDS_TITLE"};
constexpr TextKey kLabelKey{"IDS_LABEL"};

// The caption and the label are text keys; the button caption is a plain literal.
DialogLayout KeyedLayout() {
    DialogLayout layout;
    layout.SetCaption(kTitleKey);
    layout.cx = 200;
    layout.cy = 100;
    layout.Add(kLabel, ControlKind::Static, kLabelKey, 7, 7, 80, 8)
        .Add(kCombo, ControlKind::DropDownList, "", 7, 20, 80, 60)
        .Add(kLiteral, ControlKind::Button, "CLEAR", 7, 40, 50, 14);
    return layout;
}

class CodePage : public PropertyPage {
public:
    CodePage() : PropertyPage(KeyedLayout()) {}
    int code = 0;

protected:
    bool OnInitDialog() override {
        // Data codes 4, 6, 4 and 9 land at indices 0 to 3, with 4 given twice.
        for (int value : {4, 6, 4, 9}) AddComboItemWithData(Item(kCombo), "code " + std::to_string(value), value);
        return PropertyPage::OnInitDialog();
    }
    // Exchanges the selected entry's item data rather than its index.
    void DoDataExchange(DataExchange& dx) override { dx.ComboData(kCombo, code); }
};

class ToolkitTextsTest : public ::testing::Test {
protected:
    ToolkitTextsTest() {
        SetCurrentBackend(&backend);
        // Looks keys up in texts; a missing key yields nullopt.
        SetTextLookup([this](std::string_view key) -> std::optional<std::string> {
            auto found = texts.find(std::string(key));
            if (found == texts.end()) return std::nullopt;
            return found->second;
        });
    }
    ~ToolkitTextsTest() override {
        // Restores the lookup, the language font and the backend so later tests do not inherit
        // them.
        SetTextLookup(nullptr);
        SetLanguageFont("", 1);
        SetCurrentBackend(nullptr);
    }
    MemoryBackend backend;
    std::map<std::string, std::string> texts{{"IDS_TITLE", "Title text"}, {"IDS_LABEL", "Label text"}};
};

TEST_F(ToolkitTextsTest, KeyedCaptionsTakeTheTextOfTheLanguageInstalledWhenTheWindowIsMade) {
    CodePage page;
    PropertySheet sheet("Sheet");
    sheet.AddPage(page);
    ASSERT_TRUE(sheet.Create(nullptr));
    // The tab takes the text of the page caption's key.
    EXPECT_EQ(sheet.TabText(0), "Title text");
    EXPECT_EQ(page.Item(kLabel).Text(), "Label text");
    EXPECT_EQ(page.Item(kLiteral).Text(), "CLEAR") << "a template literal stays as written";
    sheet.DestroyWindow();

    // A text changed after DestroyWindow shows on the next Create, because keys are resolved when
    // the window is made.
    texts["IDS_LABEL"] = "Beschriftung";
    ASSERT_TRUE(sheet.Create(nullptr));
    EXPECT_EQ(page.Item(kLabel).Text(), "Beschriftung");
}

TEST_F(ToolkitTextsTest, AnUnknownKeyOrControlIdFailsTheTest) {
    texts.erase("IDS_LABEL");
    CodePage page;
    PropertySheet sheet("Sheet");
    sheet.AddPage(page);
    // With IDS_LABEL gone, creating the window throws logic_error.
    EXPECT_THROW(sheet.Create(nullptr), std::logic_error);

    texts["IDS_LABEL"] = "back";
    CodePage other;
    ASSERT_TRUE(other.CreateModeless(nullptr));
    // While the window exists, an unknown control id throws.
    EXPECT_THROW(other.Item(999), std::logic_error);
    other.DestroyWindow();
    EXPECT_NO_THROW(other.Item(999)) << "without a window every control is inert";
}

TEST_F(ToolkitTextsTest, TheLanguageFontAppliesWhereTheLayoutLeavesItOpen) {
    DialogLayout open = KeyedLayout();
    DialogLayout own = KeyedLayout();
    own.fontFace = "Fixed Face";
    own.fontCharSet = 0;
    // With no language font set, an open layout gets the default face and charset 1.
    EXPECT_EQ(EffectiveFontFace(open), "MS Shell Dlg");
    EXPECT_EQ(EffectiveFontCharSet(open), 1);
    // A language font overrides only layouts that leave the font open.
    SetLanguageFont("PMingLiU", 136);
    EXPECT_EQ(EffectiveFontFace(open), "PMingLiU");
    EXPECT_EQ(EffectiveFontCharSet(open), 136);
    EXPECT_EQ(EffectiveFontFace(own), "Fixed Face");
    EXPECT_EQ(EffectiveFontCharSet(own), 0);
}

TEST_F(ToolkitTextsTest, ComboDataSelectsAndReadsByCode) {
    CodePage page;
    ASSERT_TRUE(page.CreateModeless(nullptr));
    Control& combo = page.Item(kCombo);
    struct Case {
        int code;
        int selected;  // entry shown after loading
    };
    // Loading picks the first entry with the code. 4 selects 0 although entry 2 also holds it, 9
    // selects 3, and the absent 5 falls back to entry 0.
    for (Case c : {Case{4, 0}, Case{6, 1}, Case{9, 3}, Case{5, 0}}) {
        page.code = c.code;
        page.UpdateData(false);
        EXPECT_EQ(combo.Selection(), c.selected) << "code " << c.code;
    }
    // Entry 2 holds code 4.
    combo.Select(2);
    ASSERT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.code, 4);
    combo.Select(kNoItem);
    page.code = 77;
    ASSERT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.code, 4) << "no selection reads the first entry's code";

    combo.ClearItems();
    page.code = 77;
    ASSERT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.code, 77) << "an empty list has no code to give";
    page.DestroyWindow();
}

}  // namespace
}  // namespace zelvin::tk
