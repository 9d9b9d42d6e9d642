// The share dialog on real windows in both languages: the code it paints is
// saved as the screen shows it, with the text it must carry beside it, for
// an independent decoder to read back (share_dialog_win32_read.sh); the
// layout fits, and the password shows only after the click.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "config/share_dialog.h"
#include "platform/win32/win32_text.h"
#include "toolkit/win32/layout_check.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/win32_backend.h"

using namespace zelvin::tk;
using Dlg = CShareDialog;

namespace {

AP_CONFIG_DATA g_stored;

int NVAP_CALL FakeReadConfigData(AP_CONFIG_DATA* record) {
    *record = g_stored;
    return 1;
}

std::filesystem::path ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

std::filesystem::path PictureFolder() { return std::filesystem::path(ZELVIN_SCREENSHOT_DIR) / "share_qr"; }

void Settle() {
    for (int round = 0; round < 15; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

// A dialog in front at a fixed place; a control where it is.
Pixels Capture(HWND window) {
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0) {
        // Above every window of other tests that run meanwhile: the picture is
        // taken from the screen.
        SetWindowPos(window, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(window);
    }
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Settle();
    return CaptureWindow(window);
}

bool OnlyBlackAndWhite(const Pixels& pixels) {
    return std::all_of(pixels.rgb.begin(), pixels.rgb.end(), [](auto value) { return value == 0 || value == 255; });
}

// The code's control as the screen shows it once the screen has caught up
// with the painting: a loaded machine's X server can show the dialog's grey
// for a while after the control has painted. Gives up after about 10 s and
// returns the last picture, whatever it holds.
Pixels CaptureCodeOnceShown(HWND control) {
    Pixels pixels = Capture(control);
    for (int attempt = 0; attempt < 30 && !(pixels.width > 0 && OnlyBlackAndWhite(pixels)); ++attempt)
        pixels = Capture(control);
    return pixels;
}

AP_CONFIG_DATA Stored(const std::string& ssid, std::uint32_t auth, std::uint32_t encry, const std::string& key,
                      bool hidden) {
    AP_CONFIG_DATA record;
    std::memset(&record, 0, sizeof record);
    record.SsidLength = static_cast<std::uint32_t>(ssid.size());
    std::memcpy(record.Ssid, ssid.data(), std::min(ssid.size(), sizeof record.Ssid));
    record.bHideSSID = hidden ? 1 : 0;
    record.AuthSecuData.AuthenMode = auth;
    record.AuthSecuData.EncryStatus = encry;
    if (encry == 0) {
        std::memcpy(record.AuthSecuData.WepKey[0], key.data(), std::min<std::size_t>(key.size(), 63));
    } else {
        std::memcpy(record.AuthSecuData.PskKey, key.data(), std::min<std::size_t>(key.size(), 64));
        record.AuthSecuData.PskKeyLen = static_cast<std::uint32_t>(key.size());
    }
    return record;
}

struct Case {
    const char* name;
    AP_CONFIG_DATA stored;
    std::string text;  // what the code must carry
};

std::vector<Case> Cases() {
    return {
        {"wpa_specials", Stored("Caf\xC3\xA9 \\;,:\" net", 7, 6, "p\\a;s,s:w\"ord & more", false),
         "WIFI:T:WPA;S:Caf\xC3\xA9 \\\\\\;\\,\\:\\\" net;P:p\\\\a\\;s\\,s\\:w\\\"ord & more;;"},
        {"wep", Stored("old", 0, 0, "abcde", false), "WIFI:T:WEP;S:old;P:abcde;;"},
        {"open_hidden", Stored("lobby", 0, 1, "", true), "WIFI:T:nopass;S:lobby;H:true;;"},
        // The longest text: 32-byte SSID and 63-character key, every byte escaped.
        {"longest", Stored(std::string(32, ';'), 9, 8, std::string(63, '"'), true),
         "WIFI:T:WPA;S:" + [] {
             std::string s;
             for (int i = 0; i < 32; ++i) s += "\\;";
             return s;
         }() + ";P:" + [] {
             std::string s;
             for (int i = 0; i < 63; ++i) s += "\\\"";
             return s;
         }() + ";H:true;;"},
    };
}

class ShareDialogWin32Test : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        SetCurrentBackend(&backend_);
        const std::filesystem::path file = ExecutableFolder() / "Languages" / (std::string("APStr") + GetParam() + ".ini");
        texts_.LoadFile(zelvin::ToUtf8(file.wstring()));
        ASSERT_FALSE(texts_.IDS_SHARE_TITLE.empty()) << "no texts in " << zelvin::ToUtf8(file.wstring());
        useTexts_.emplace(texts_);
        api_.NVAP_ReadConfigData = &FakeReadConfigData;
    }
    void TearDown() override {
        useTexts_.reset();
        SetCurrentBackend(nullptr);
    }

    void Open(const AP_CONFIG_DATA& stored, const std::function<void(Dlg&)>& script) {
        g_stored = stored;
        bool ran = false;
        backend_.QueueModalScript([&](Dialog& dialog) {
            ran = true;
            script(static_cast<Dlg&>(dialog));
        });
        RunShareDialog(PageContext{api_, texts_, events_, shown_, {}}, nullptr);
        EXPECT_TRUE(ran);
    }

    Win32Backend backend_;
    CNvApApi api_;
    CUISTR texts_;
    std::optional<ScopedTextTableForWindows> useTexts_;
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
};

TEST_P(ShareDialogWin32Test, PaintsCodesForTheDecoder) {
    // This language's pictures of an earlier run go first.
    std::filesystem::create_directories(PictureFolder());
    const std::string suffix = std::string("_") + GetParam();
    for (const auto& entry : std::filesystem::directory_iterator(PictureFolder())) {
        const std::string stem = entry.path().stem().string();
        if (stem.size() > suffix.size() && stem.ends_with(suffix)) std::filesystem::remove(entry.path());
    }
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Open(c.stored, [&](Dlg& dialog) {
            HWND window = ToHwnd(dialog.Handle());
            ASSERT_TRUE(dialog.View().code);
            EXPECT_EQ(WifiQrText(dialog.Info()), c.text);
            const std::vector<std::string> problems = CheckLayout(dialog.Handle());
            EXPECT_TRUE(problems.empty()) << JoinProblems(problems);

            Capture(window);  // in front, where the pictures are taken
            // The modules land on whole pixels: every pixel of the code's
            // control is pure black or pure white.
            const Pixels code = CaptureCodeOnceShown(ToHwnd(dialog.Item(Dlg::kIdCode).Handle()));
            ASSERT_GT(code.width, 0);
            std::size_t black = 0;
            for (std::size_t i = 0; i < code.rgb.size(); ++i) {
                ASSERT_TRUE(code.rgb[i] == 0 || code.rgb[i] == 255) << "grey pixel at byte " << i;
                black += code.rgb[i] == 0 ? 1 : 0;
            }
            EXPECT_GT(black, 0u);

            const Pixels whole = Capture(window);
            const std::string stem = std::string(c.name) + "_" + GetParam();
            ASSERT_TRUE(WritePng(whole, (PictureFolder() / (stem + ".png")).wstring()));
            std::ofstream expected(PictureFolder() / (stem + ".txt"), std::ios::binary);
            expected << c.text;
        });
    }
}

TEST_P(ShareDialogWin32Test, PasswordInLargeTypeAfterTheClick) {
    const std::string key = "correct horse battery staple and more words to wrap";
    Open(Stored("Zelvin Guest & Friends", 7, 6, key, false), [&](Dlg& dialog) {
        HWND window = ToHwnd(dialog.Handle());
        Control& shown = dialog.Item(Dlg::kIdKey);
        EXPECT_EQ(shown.Text(), Dlg::kMaskedKey);
        dialog.Item(Dlg::kIdShowKey).Click();
        std::string unwrapped;
        for (char ch : shown.Text()) {
            if (ch != '\r' && ch != '\n') unwrapped.push_back(ch);
        }
        EXPECT_EQ(unwrapped, key);
        // Twice the dialog's font.
        auto height = [](HWND control) {
            LOGFONTW face{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof face, &face);
            return face.lfHeight < 0 ? -face.lfHeight : face.lfHeight;
        };
        const LONG normal = height(ToHwnd(dialog.Item(Dlg::kIdKeyLabel).Handle()));
        EXPECT_GT(normal, 0);
        EXPECT_EQ(height(ToHwnd(shown.Handle())), 2 * normal);
        EXPECT_EQ(height(ToHwnd(dialog.Item(Dlg::kIdSsid).Handle())), 2 * normal);
        const std::vector<std::string> problems = CheckLayout(dialog.Handle());
        EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
        std::filesystem::create_directories(ZELVIN_SCREENSHOT_DIR);
        EXPECT_TRUE(WritePng(Capture(window), zelvin::ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/share_key_shown_" +
                                                              GetParam() + ".png")));
    });
}

TEST_P(ShareDialogWin32Test, EnterpriseNetworkGetsTheMessageInsteadOfACode) {
    Open(Stored("Corp", 6, 6, "", false), [&](Dlg& dialog) {
        EXPECT_FALSE(dialog.Item(Dlg::kIdCode).IsVisible());
        EXPECT_TRUE(dialog.Item(Dlg::kIdMessage).IsVisible());
        EXPECT_EQ(dialog.Item(Dlg::kIdMessage).Text(), texts_.IDS_SHARE_ENTERPRISE);
        EXPECT_FALSE(dialog.Item(Dlg::kIdKey).IsVisible());
        EXPECT_FALSE(dialog.Item(Dlg::kIdShowKey).IsVisible());
        const std::vector<std::string> problems = CheckLayout(dialog.Handle());
        EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
        EXPECT_TRUE(WritePng(Capture(ToHwnd(dialog.Handle())),
                             zelvin::ToWide(std::string(ZELVIN_SCREENSHOT_DIR) + "/share_enterprise_" + GetParam() + ".png")));
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, ShareDialogWin32Test, ::testing::Values("0409", "0404"));

}  // namespace
