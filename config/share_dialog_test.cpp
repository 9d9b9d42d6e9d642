/*
 * Checks, on the in-memory platform and backend, which parts ShareViewFor shows, how WrapToWidth
 * breaks lines, and the dialog opened over a record that a fake library read returns. Each dialog
 * test queues a script that runs while the dialog is modal and inspects its controls there. It
 * compares the painted code with one encoded separately from the expected text.
 */
#include "config/share_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/memory/memory_platform.h"
#include "toolkit/memory/memory_backend.h"
#include "toolkit/memory/memory_control.h"

using namespace zelvin::tk;
using Dlg = CShareDialog;

namespace {

AP_CONFIG_DATA g_stored;
int g_reads = 0;

int NVAP_CALL FakeReadConfigData(AP_CONFIG_DATA* record) {
    ++g_reads;
    *record = g_stored;
    return 1;
}

AP_CONFIG_DATA Stored(const std::string& ssid, std::uint32_t auth, std::uint32_t encry, const std::string& psk,
                      bool hidden = false) {
    AP_CONFIG_DATA record;
    std::memset(&record, 0, sizeof record);
    record.SsidLength = static_cast<std::uint32_t>(ssid.size());
    std::memcpy(record.Ssid, ssid.data(), std::min(ssid.size(), sizeof record.Ssid));
    record.bHideSSID = hidden ? 1 : 0;
    record.AuthSecuData.AuthenMode = auth;
    record.AuthSecuData.EncryStatus = encry;
    std::memcpy(record.AuthSecuData.PskKey, psk.data(), std::min<std::size_t>(psk.size(), 64));
    record.AuthSecuData.PskKeyLen = static_cast<std::uint32_t>(psk.size());
    return record;
}

// Drops the CR and LF that WrapToWidth adds, so a wrapped text can be compared with the text it
// must keep whole.
std::string Unwrapped(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

TEST(ShareView, WhatIsShownForEachNetwork) {
    using S = WifiShareStatus;
    struct Case {
        const char* name;
        WifiShareInfo info;
        bool encoded;
        ShareView view;
    };
    const Case cases[] = {
        {"WPA", {S::Ready, "WPA", "home", "secret12", false}, true, {true, nullptr, true}},
        {"WEP", {S::Ready, "WEP", "home", "abcde", false}, true, {true, nullptr, true}},
        {"open", {S::Ready, "nopass", "cafe", "", true}, true, {true, nullptr, false}},
        {"enterprise", {S::Enterprise, "", "corp", "", false}, false, {false, &CUISTR::IDS_SHARE_ENTERPRISE, false}},
        {"no key", {S::NotShareable, "WPA", "home", "", false}, false, {false, &CUISTR::IDS_SHARE_UNAVAILABLE, false}},
        {"text too long for a code", {S::Ready, "WPA", "home", "secret12", false}, false,
         {false, &CUISTR::IDS_SHARE_UNAVAILABLE, false}},
    };
    // The last case is Ready yet loses both the code and the key row to IDS_SHARE_UNAVAILABLE,
    // because its text did not fit; a key row shows only beside a drawn code that has a key.
    for (const Case& c : cases) EXPECT_EQ(ShareViewFor(c.info, c.encoded), c.view) << c.name;
}

TEST(WrapToWidth, BreaksBetweenCharactersToFit) {
    // Ten pixels a character, whatever its bytes.
    auto measure = [](std::string_view text) {
        int characters = 0;
        // A byte of the form 10xxxxxx continues a UTF-8 character, so only the other bytes are
        // counted: a two-byte character measures 10 pixels.
        for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return 10 * characters;
    };
    struct Case {
        std::string text;
        int width;
        std::string wrapped;
    };
    // Four characters fit in 40 pixels. In "a b;c d" the first four characters fit, but the break
    // falls after the last space, giving "a ", then "b;c " and "d", since a semicolon is no break
    // point. In "ab\xE5\x92" the cut lead byte still counts as one character, 30 pixels in all, so
    // the text stays on one line.
    const Case cases[] = {
        {"", 30, ""},
        {"abc", 30, "abc"},
        {"abcdefg", 30, "abc\r\ndef\r\ng"},
        {"a b;c d", 40, "a \r\nb;c \r\nd"},
        {"abc defgh", 50, "abc \r\ndefgh"},
        {"ab cdefghij", 40, "ab \r\ncdef\r\nghij"},
        {"  ab", 10, " \r\n \r\na\r\nb"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 20, "\xC3\xA9\xC3\xA9\r\n\xC3\xA9"},   // never inside a character
        {"\xE5\x92\x96\xF0\x9F\x93\xB6x", 10, "\xE5\x92\x96\r\n\xF0\x9F\x93\xB6\r\nx"},
        {"abc", 5, "a\r\nb\r\nc"},                                          // narrower than one character
        {"ab\xE5\x92", 30, "ab\xE5\x92"},                                   // a cut character at the end stays
    };
    for (const Case& c : cases) EXPECT_EQ(WrapToWidth(c.text, c.width, measure), c.wrapped) << c.text;
}

class ShareDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(ZELVIN_LANGUAGE_DIR "/APStr0409.ini");
        // Without the language file every text would be empty, and text comparisons could pass on
        // empty strings; the assertion stops the test instead.
        ASSERT_FALSE(texts_.IDS_SHARE_ENTERPRISE.empty()) << "no English texts in " ZELVIN_LANGUAGE_DIR;
        api_.NVAP_ReadConfigData = &FakeReadConfigData;
        g_reads = 0;
    }
    void TearDown() override {
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // Opens the dialog over the stored record and runs the script in it.
    void Open(const AP_CONFIG_DATA& stored, const std::function<void(Dlg&)>& script) {
        // The counter restarts so that only this dialog's reads are counted.
        g_stored = stored;
        g_reads = 0;
        bool ran = false;
        // Queued before RunShareDialog, which runs the dialog modally; `ran` catches a run in
        // which the script never executed and its expectations went unchecked.
        backend_.QueueModalScript([&](Dialog& dialog) {
            ran = true;
            script(static_cast<Dlg&>(dialog));
        });
        RunShareDialog(PageContext{api_, texts_, events_, shown_, {}}, nullptr);
        EXPECT_TRUE(ran);
        EXPECT_EQ(g_reads, 1);
    }

    // Encodes the expected text apart from the dialog and draws it with the same ImageOfCode, so
    // equal images show that the dialog encoded exactly that text.
    static MonoImage ExpectedImage(const std::string& text) { return ImageOfCode(*qr::EncodeBytes(text)); }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    // Built from texts_, so it must stay declared after texts_: members are initialized in
    // declaration order.
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
};

TEST_F(ShareDialogTest, WpaCodeNameAndPasswordShownOnlyOnRequest) {
    // Codes 7 and 6 are WPA2-PSK with AES, so the type is WPA; the semicolon in the name is
    // escaped in the code's text but shown raw in the name control.
    Open(Stored("home;net", 7, 6, "secret&12"), [&](Dlg& dialog) {
        EXPECT_EQ(dialog.Item(Dlg::kIdCode).Image(), ExpectedImage("WIFI:T:WPA;S:home\\;net;P:secret&12;;"));
        EXPECT_TRUE(dialog.Item(Dlg::kIdCode).IsVisible());
        EXPECT_FALSE(dialog.Item(Dlg::kIdMessage).IsVisible());
        EXPECT_EQ(dialog.Item(Dlg::kIdSsid).Text(), "home;net");
        // Large type, and an '&' shown as it is.
        for (int id : {Dlg::kIdSsid, Dlg::kIdKey}) {
            const uint32_t style = static_cast<MemoryControl&>(dialog.Item(id)).Style();
            EXPECT_NE(style & kLargeText, 0u) << id;
            EXPECT_NE(style & kNoPrefix, 0u) << id;
        }
        EXPECT_EQ(dialog.Item(Dlg::kIdKey).Text(), Dlg::kMaskedKey);
        EXPECT_EQ(dialog.Item(Dlg::kIdShowKey).Text(), texts_.IDS_SHARE_SHOW_KEY);
        EXPECT_FALSE(dialog.IsKeyShown());

        // Each click toggles: the first reveals the password and relabels the button with
        // IDS_SHARE_HIDE_KEY, the second masks it again.
        dialog.Item(Dlg::kIdShowKey).Click();
        EXPECT_EQ(dialog.Item(Dlg::kIdKey).Text(), "secret&12");
        EXPECT_EQ(dialog.Item(Dlg::kIdShowKey).Text(), texts_.IDS_SHARE_HIDE_KEY);
        dialog.Item(Dlg::kIdShowKey).Click();
        EXPECT_EQ(dialog.Item(Dlg::kIdKey).Text(), Dlg::kMaskedKey);
    });
}

TEST_F(ShareDialogTest, EachKindOfNetwork) {
    struct Case {
        const char* name;
        AP_CONFIG_DATA stored;
        std::string codeText;  // empty: no code
        std::string CUISTR::*message;
        bool keyRow;
    };
    // Shared authentication (1) with WEP (0); DefaultKeyIndex 2 picks the third key, and its colon
    // is escaped in the code.
    AP_CONFIG_DATA wep = Stored("old", 1, 0, "");
    wep.AuthSecuData.DefaultKeyIndex = 2;
    std::memcpy(wep.AuthSecuData.WepKey[2], "ab:cd", 5);
    const Case cases[] = {
        {"hidden WPA2", Stored("home", 7, 6, "secret12", true), "WIFI:T:WPA;S:home;P:secret12;H:true;;", nullptr, true},
        {"WEP, key 3", wep, "WIFI:T:WEP;S:old;P:ab\\:cd;;", nullptr, true},
        {"open", Stored("cafe", 0, 1, ""), "WIFI:T:nopass;S:cafe;;", nullptr, false},
        {"enterprise", Stored("corp", 6, 6, "secret12"), "", &CUISTR::IDS_SHARE_ENTERPRISE, false},
        {"WPA without a key", Stored("home", 7, 6, ""), "", &CUISTR::IDS_SHARE_UNAVAILABLE, false},
        {"no SSID", Stored("", 0, 1, ""), "", &CUISTR::IDS_SHARE_UNAVAILABLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.stored, [&](Dlg& dialog) {
            const bool code = !c.codeText.empty();
            EXPECT_EQ(dialog.Item(Dlg::kIdCode).IsVisible(), code);
            EXPECT_EQ(dialog.Item(Dlg::kIdHint).IsVisible(), code);
            if (code) {
                EXPECT_EQ(dialog.Item(Dlg::kIdCode).Image(), ExpectedImage(c.codeText));
            }
            EXPECT_EQ(dialog.Item(Dlg::kIdMessage).IsVisible(), c.message != nullptr);
            if (c.message != nullptr) {
                EXPECT_EQ(dialog.Item(Dlg::kIdMessage).Text(), texts_.*c.message);
            }
            for (int id : {Dlg::kIdKeyLabel, Dlg::kIdKey, Dlg::kIdShowKey}) {
                EXPECT_EQ(dialog.Item(id).IsVisible(), c.keyRow) << id;
            }
            // Nothing to reveal where there is no key row.
            dialog.SendCommand(Dlg::kIdShowKey, Notification::Clicked);
            EXPECT_EQ(dialog.IsKeyShown(), c.keyRow);
        });
    }
}

TEST_F(ShareDialogTest, LongNamesAndPasswordsWrapInsideTheirControls) {
    // 32 bytes is the longest SSID and 63 characters the longest WPA passphrase, so these are the
    // widest texts either control has to hold.
    const std::string ssid(32, 'W');
    const std::string key = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!";
    ASSERT_EQ(key.size(), 63u);
    Open(Stored(ssid, 4, 4, key), [&](Dlg& dialog) {
        // Revealed first, so the key control holds the password rather than the mask.
        dialog.Item(Dlg::kIdShowKey).Click();
        for (auto [id, text] : {std::pair{Dlg::kIdSsid, ssid}, std::pair{Dlg::kIdKey, key}}) {
            Control& control = dialog.Item(id);
            const std::string shown = control.Text();
            EXPECT_EQ(Unwrapped(shown), text) << id;
            EXPECT_NE(shown.find("\r\n"), std::string::npos) << "one line for " << text;
            std::size_t start = 0;
            // `end` falls back to the text's size when no CRLF remains, and start then moves past
            // the size, so the last line is measured before the loop ends.
            while (start <= shown.size()) {
                const std::size_t end = std::min(shown.find("\r\n", start), shown.size());
                EXPECT_LE(control.MeasureTextWidth(shown.substr(start, end - start)), control.ClientRect().Width());
                start = end + 2;
            }
        }
    });
}

}  // namespace
