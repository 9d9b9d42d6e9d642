// The security dialog on real controls, in both languages: what it offers
// and returns in WPA2-PSK and in WEP, the filters and masks of its edits, its
// tab order and fit, and a screenshot of each state for a person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_text.h"
#include "security/auth_secu_dlg.h"
#include "toolkit/combo_items.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/win32_backend.h"

using namespace zelvin::tk;
using Dlg = CAuthSecuDlg;

namespace {

// Given to the api as its 802.11n query, so every run sees an adapter that answers 1 whatever
// machine it runs on.
int NVAP_CALL Fake80211n() { return 1; }

// Copies at most N bytes and leaves the rest of the field as it was, so on a zero-initialised
// record a shorter text ends in zeros while one of N bytes has no terminator.
template <std::size_t N>
void Put(unsigned char (&field)[N], const std::string& bytes) {
    std::memcpy(field, bytes.data(), std::min(bytes.size(), N));
}

// The module path up to and including its last backslash; with no backslash rfind gives npos, npos
// + 1 wraps to 0 and the result is empty.
std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// Runs the message loop for a few hundred milliseconds so the X server has
// drawn everything.
void Settle() {
    // Fifteen rounds, each draining the queue and then sleeping 20 ms, take about 300 ms plus the
    // time the messages need.
    for (int round = 0; round < 15; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

// Puts the window on top at (40, 40) without resizing, forces a repaint of frame and children, and
// waits before capturing. It reports false for an empty capture, and also when the darkest and
// brightest channel values differ by 100 or less, so a nearly uniform picture counts as a failed
// shot and is never written.
bool SaveScreenshot(HWND window, const std::string& name) {
    SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Settle();
    Pixels pixels = CaptureWindow(window);
    if (pixels.width == 0) return false;
    // The extremes are taken over every channel byte of the capture, not per pixel.
    auto [low, high] = std::minmax_element(pixels.rgb.begin(), pixels.rgb.end());
    std::filesystem::create_directories(ZELVIN_SCREENSHOT_DIR);
    return *high - *low > 100 && WritePng(pixels, zelvin::ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/" + name));
}

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    // GetWindowRect gives screen coordinates; mapping the two corners as two POINTs puts them in
    // the dialog's client coordinates, so controls can be compared by position.
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The controls the Tab key visits, from the first one, once round.
std::vector<int> TabOrder(HWND dialog) {
    std::vector<int> ids;
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The cap of 64 ends the walk if the cycle never comes back to the first control. Coming back
    // to the first stops before a repeat, so each stop appears once and the wrap from last to
    // first is never compared.
    for (HWND at = first; at != nullptr && ids.size() < 64;) {
        ids.push_back(GetDlgCtrlID(at));
        at = GetNextDlgTabItem(dialog, at, FALSE);
        if (at == first) break;
    }
    return ids;
}

// Tab stops go down the dialog and, within a row, left to right.
void ExpectTabOrderTopToBottom(HWND dialog) {
    const std::vector<int> order = TabOrder(dialog);
    // At least three stops are needed before the order says anything; a failed ASSERT leaves this
    // helper, not the calling test.
    ASSERT_GE(order.size(), 3u);
    RECT previous = ClientRectOf(dialog, GetDlgItem(dialog, order.front()));
    for (std::size_t i = 1; i < order.size(); ++i) {
        const RECT rect = ClientRectOf(dialog, GetDlgItem(dialog, order[i]));
        // Tops within 4 pixels count as one row: after a control at top 10, one at top 12 must lie
        // further right, while one at top 30 must simply lie lower.
        const bool sameRow = std::abs(rect.top - previous.top) <= 4;
        EXPECT_TRUE(sameRow ? rect.left > previous.left : rect.top > previous.top)
            << "tab from control " << order[i - 1] << " goes back to control " << order[i];
        previous = rect;
    }
}

// Every visible control lies inside the dialog, no two visible controls
// overlap, and every caption fits: the toolkit's layout check.
void ExpectLayoutFits(Dlg& dialog) {
    const std::vector<std::string> problems = CheckLayout(dialog.Handle());
    // JoinProblems is only called when the expectation fails, that is, when there is at least one
    // problem.
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
}

// Each test runs once per language code given below; the code picks the text file and names the
// screenshots.
class AuthSecuDlgWin32Test : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The backend is made current before the responder is set and before any dialog opens;
        // TearDown undoes these steps in reverse order.
        SetCurrentBackend(&backend_);
        // Every message box is answered with OK at once and its text kept, so no box blocks the
        // modal loop and tests can check what was shown and how often.
        backend_.SetMessageBoxResponder([this](WindowHandle, std::string_view text, std::string_view, unsigned) {
            messages_.emplace_back(text);
            return static_cast<int>(kIdOk);
        });
        // The texts come from Languages\APStr<code>.ini beside the executable; a missing or empty
        // file leaves the caption text empty and the assertion stops the test there.
        const std::wstring file = ExecutableFolder() + L"Languages\\APStr" + zelvin::ToWide(GetParam()) + L".ini";
        texts_.LoadFile(zelvin::ToUtf8(file));
        ASSERT_FALSE(texts_.IDS_TAB_AUTHSEC.empty()) << "no texts in " << zelvin::ToUtf8(file);
        // Put in place only after the texts are loaded, and reset first in TearDown.
        useTexts_.emplace(texts_);
        api_.NVAP_Is80211NSupport = &Fake80211n;
        api_.m_Settings.showPassword = true;
    }
    void TearDown() override {
        useTexts_.reset();
        backend_.SetMessageBoxResponder(nullptr);
        SetCurrentBackend(nullptr);
    }

    // The script is queued to run inside the modal dialog that RunAuthSecuDialog opens. The queued
    // lambda holds script by reference, so it must run before Run returns. The record is replaced
    // only when the dialog returns a value, and the result says whether it did.
    bool Run(AUTH_SECU_DATA& record, std::function<void(Dlg&)> script) {
        backend_.QueueModalScript([&](Dialog& dialog) { script(static_cast<Dlg&>(dialog)); });
        const std::optional<AUTH_SECU_DATA> edited =
            RunAuthSecuDialog(PageContext{api_, texts_, events_, shown_, {}}, nullptr, record);
        if (edited) record = *edited;
        return edited.has_value();
    }
    // For example, state "wep" in language "0409" gives "auth_secu_wep_0409.png".
    std::string Picture(const char* state) const { return std::string("auth_secu_") + state + "_" + GetParam() + ".png"; }

    Win32Backend backend_;
    CNvApApi api_;
    CUISTR texts_;
    std::optional<ScopedTextTableForWindows> useTexts_;
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
    std::vector<std::string> messages_;
};

TEST_P(AuthSecuDlgWin32Test, Wpa2PskOffersAesAndReturnsThePassphrase) {
    AUTH_SECU_DATA record{};
    record.AuthenMode = kAuthWpa2Psk;
    record.EncryStatus = kEncryAes;
    record.GroupRekeyInterval = 3600;
    Put(record.PskKey, "old passphrase");
    // 14 is the length of "old passphrase", so the dialog opens with the whole old key.
    record.PskKeyLen = 14;
    bool saved = false;
    const bool replaced = Run(record, [&](Dlg& dialog) {
        HWND window = ToHwnd(dialog.Handle());
        EXPECT_EQ(dialog.Caption(), texts_.IDS_TAB_AUTHSEC);
        Control& encry = dialog.Item(Dlg::kIdEncryType);
        // Three entries for WPA2-PSK: EncryptionItems gives TKIP, AES and both only when TKIP is
        // permitted. An ASSERT here leaves only the script lambda, so the checks after Run still
        // run.
        ASSERT_EQ(encry.ItemCount(), 3);
        EXPECT_EQ(encry.Text(), texts_.IDS_AES);
        EXPECT_TRUE(dialog.Item(Dlg::kIdPskKey).IsEnabled());
        EXPECT_TRUE(dialog.Item(Dlg::kIdGroupRekeyUnit).IsEnabled());
        EXPECT_FALSE(dialog.Item(Dlg::kIdWepKey1).IsEnabled());
        EXPECT_FALSE(dialog.Item(Dlg::kIdKey1).IsEnabled());
        EXPECT_EQ(dialog.Item(Dlg::kIdPskKey).PasswordChar(), U'*');
        // 64 is kMaxPskKeyChars, the length of a raw hexadecimal key.
        EXPECT_EQ(dialog.Item(Dlg::kIdPskKey).LimitText(), 64);
        ExpectTabOrderTopToBottom(window);
        ExpectLayoutFits(dialog);
        // Taken before any edit, so the picture shows the dialog as it opened.
        saved = SaveScreenshot(window, Picture("wpa2psk"));

        Control& psk = dialog.Item(Dlg::kIdPskKey);
        // Cleared first so that the typed characters replace the old passphrase instead of joining
        // it.
        psk.SetText("");
        for (char32_t ch : std::u32string(U"correct horse")) psk.TypeChar(ch);
        dialog.Item(Dlg::kIdShowPassword).Click();
        EXPECT_EQ(psk.PasswordChar(), 0u);
        EXPECT_EQ(GetFocus(), ToHwnd(psk.Handle()));
        dialog.Item(Dlg::kIdGroupRekeyUnit).Click();
        // The record opened with unit 0; one click toggles it to 1, whose caption is IDS_KPackets.
        EXPECT_EQ(dialog.Item(Dlg::kIdGroupRekeyUnit).Text(), texts_.IDS_KPackets);
        dialog.Item(kIdOk).Click();
    });
    EXPECT_TRUE(saved);
    // gtest evaluates messages_.front() only when the expectation fails, that is, when the list is
    // not empty.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ASSERT_TRUE(replaced);
    // 7 and 6 are kAuthWpa2Psk and kEncryAes.
    EXPECT_EQ(record.AuthenMode, 7u);
    EXPECT_EQ(record.EncryStatus, 6u);
    EXPECT_EQ(record.PskKeyLen, 13u);
    // Fourteen bytes: the 13 typed characters, then a zero where the old 14-character key had its
    // last byte, because the record is rebuilt from zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.PskKey), 14), std::string("correct horse\0", 14));
    EXPECT_EQ(record.GroupRekeyInterval, 3600u);
    EXPECT_EQ(record.GroupRekeyUnit, 1u);
}

TEST_P(AuthSecuDlgWin32Test, WepFiltersHexKeysAndReturnsTheKeysAndTheCarriedFields) {
    AUTH_SECU_DATA record{};
    record.AuthenMode = kAuthShared;
    record.EncryStatus = kEncryWep;
    record.GroupRekeyInterval = 60;
    record.RadiusPort = 1812;
    record.RadiusServerIp = 0xC0A80001;
    Put(record.RadiusKey, "r\xFF\x80s\xC3");  // not text: carried byte for byte all the same
    record.DefaultKeyIndex = 1;
    record.WepKeyFormat[1] = 1;
    Put(record.WepKey[0], "0123456789");
    Put(record.WepKey[1], "abcde");
    // The expected record is the input with only the third key added, so every carried field,
    // RADIUS ones included, must leave the dialog unchanged.
    AUTH_SECU_DATA expected = record;
    Put(expected.WepKey[2], "abcdef0123");
    bool saved = false;
    const bool replaced = Run(record, [&](Dlg& dialog) {
        HWND window = ToHwnd(dialog.Handle());
        EXPECT_FALSE(dialog.Item(Dlg::kIdPskKey).IsEnabled());
        EXPECT_TRUE(dialog.Item(Dlg::kIdWepKey3).IsEnabled());
        // DefaultKeyIndex counts from zero, so index 1 checks the second key button.
        EXPECT_EQ(dialog.Item(Dlg::kIdKey2).Check(), 1);
        EXPECT_EQ(dialog.Item(Dlg::kIdKeyFormat2).Text(), texts_.IDS_ASCII);
        // Key 1 has format 0, hexadecimal, and takes 26 characters; key 2 is ASCII and takes 13.
        EXPECT_EQ(dialog.Item(Dlg::kIdWepKey1).LimitText(), 26);
        EXPECT_EQ(dialog.Item(Dlg::kIdWepKey2).LimitText(), 13);
        ExpectTabOrderTopToBottom(window);
        ExpectLayoutFits(dialog);

        // Typed on the real edit: the hexadecimal filter drops the rest.
        Control& key3 = dialog.Item(Dlg::kIdWepKey3);
        for (char32_t ch : std::u32string(U"abcXdef-0 1g23")) key3.TypeChar(ch);
        // X, the hyphen, the space and g are dropped, leaving 10 hexadecimal digits, a valid key
        // length.
        EXPECT_EQ(key3.Text(), "abcdef0123");
        dialog.Item(Dlg::kIdShowPassword).Click();
        EXPECT_EQ(key3.PasswordChar(), 0u);
        EXPECT_FALSE(dialog.Item(Dlg::kIdPskKey).IsEnabled()) << "Show Password leaves the states as they were";
        saved = SaveScreenshot(window, Picture("wep"));
        dialog.Item(kIdOk).Click();
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ASSERT_TRUE(replaced);
    // The whole record is compared, so the unit, port, address and the untouched keys must all
    // come back as they went in.
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
    // The RADIUS key has no zero byte, so it is read as its five bytes and written back followed
    // by zeros.
    EXPECT_EQ(std::memcmp(record.RadiusKey, "r\xFF\x80s\xC3\0", 6), 0);
}

TEST_P(AuthSecuDlgWin32Test, RefusedWepKeyShowsItsNumberAndKeepsTheDialogOpen) {
    AUTH_SECU_DATA record{};
    record.AuthenMode = kAuthOpenSystem;
    record.EncryStatus = kEncryWep;
    record.GroupRekeyInterval = 60;
    // Index 3 makes key 4 the default. It is empty and hexadecimal, so FindKeyFault reports it
    // with number 4, although empty keys are otherwise skipped.
    record.DefaultKeyIndex = 3;
    const bool replaced = Run(record, [&](Dlg& dialog) {
        dialog.Item(kIdOk).Click();
        ASSERT_EQ(messages_.size(), 1u);
        // The number must appear and no '%' may be left, which shows the number was formatted into
        // the message.
        EXPECT_NE(messages_[0].find('4'), std::string::npos) << messages_[0];
        EXPECT_EQ(messages_[0].find('%'), std::string::npos) << messages_[0];
        EXPECT_EQ(GetFocus(), ToHwnd(dialog.Item(Dlg::kIdWepKey4).Handle()));
    });
    // The refused OK gives no record, so the record keeps its values.
    EXPECT_FALSE(replaced);
}

INSTANTIATE_TEST_SUITE_P(Languages, AuthSecuDlgWin32Test, ::testing::Values("0409", "0404"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Names the instances English and Chinese instead of by index.
                             return std::string(info.param) == "0409" ? "English" : "Chinese";
                         });

}  // namespace
