// The text table as the source of keyed captions and of the windows' font.
#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/dialog.h"
#include "toolkit/memory/memory_backend.h"
#include "ui/uistr.h"

namespace {

using namespace zelvin::tk;

TEST(TextTableForWindows, KeysFindTheirMembersAndNothingElse) {
    CUISTR table;
    table.IDS_SSID = "SSID";
    table.IDS_FW_VERSION_NAME = "Firmware";
    // TextOf matches the exact name: the key object's name and the literal find the same member.
    EXPECT_EQ(table.TextOf(uikey::IDS_SSID.name), "SSID");
    EXPECT_EQ(table.TextOf("IDS_FW_VERSION_NAME"), "Firmware");
    // A key that is listed but holds "" gives "", while a name with a trailing space or in lower
    // case gives nullopt.
    EXPECT_EQ(table.TextOf("IDS_TAB_CONFIG"), "") << "a key with an empty text is still a key";
    EXPECT_EQ(table.TextOf("IDS_SSID "), std::nullopt);
    EXPECT_EQ(table.TextOf("ids_ssid"), std::nullopt);
}

TEST(TextTableForWindows, WindowsTakeCaptionsAndFontFromTheTableInUse) {
    MemoryBackend backend;
    SetCurrentBackend(&backend);
    CUISTR table;
    table.IDS_SSID = "Network name";
    table.IDS_TAB_CONFIG = "Configuration";
    table.m_strFaceName = "PMingLiU";
    table.m_nCharSet = 136;
    DialogLayout layout;
    // Caption and item carry keys, not texts; they become texts only when the dialog is created.
    layout.SetCaption(uikey::IDS_TAB_CONFIG);
    layout.cx = 100;
    layout.cy = 50;
    layout.Add(10, ControlKind::Static, uikey::IDS_SSID, 7, 7, 60, 8);
    {
        // While this object exists, windows take their texts and font face and character set from
        // this table.
        ScopedTextTableForWindows inUse(table);
        Dialog dialog(layout);
        ASSERT_TRUE(dialog.CreateModeless(nullptr));
        EXPECT_EQ(dialog.Item(10).Text(), "Network name");
        EXPECT_EQ(dialog.Caption(), "Configuration");
        EXPECT_EQ(EffectiveFontFace(dialog.Layout()), "PMingLiU");
        EXPECT_EQ(EffectiveFontCharSet(dialog.Layout()), 136);
        dialog.DestroyWindow();
    }
    Dialog without(layout);
    // Once the scope ends, no table is in use, so resolving the keys throws logic_error and the
    // font face reverts to "MS Shell Dlg".
    EXPECT_THROW(without.CreateModeless(nullptr), std::logic_error) << "no table in use: the key has no text";
    EXPECT_EQ(EffectiveFontFace(layout), "MS Shell Dlg");
    // The backend is reset so later tests do not use this local one after it is gone.
    SetCurrentBackend(nullptr);
}

}  // namespace
