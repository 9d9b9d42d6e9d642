// Back Up on real windows under Wine, over the simulated adapter from the
// stage folder: the configuration page's button exports the settings through
// the system's own save dialog and imports them again through its open
// dialog. The file dialogs are driven as a user would: found by their title,
// a full path typed into the file name field, then Save or Open. The menu and
// the message boxes are answered by the backend's test hooks; the password
// and the list of changes are scripted.
#include "toolkit/win32/win32_headers.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/ap_config_record.h"
#include "config/config_page.h"
#include "core/nvap_binding.h"
#include "core/win32/testing/staged_sim_adapter.h"
#include "platform/win32/win32_text.h"
#include "security/access_control_page.h"
#include "security/access_control_records.h"
#include "security/access_control_store.h"
#include "toolkit/win32/screenshot.h"
#include "toolkit/win32/testing/message_pump.h"
#include "toolkit/win32/win32_backend.h"
#include "ui/backup/backup_dialogs.h"
#include "ui/backup/backup_runner.h"
#include "ui/sheet/nv_prop_sheet.h"

namespace fs = std::filesystem;
using namespace zelvin::tk;

namespace {

using zelvin::wintest::BringUpStagedSimAdapter;
using zelvin::wintest::EnvPath;
using zelvin::wintest::UnloadSimAdapter;
using zelvin::wintest::UsePrivateSimFiles;

using zelvin::tk::wintest::Pump;

constexpr const char* kPassphrase = "correct horse battery";
constexpr const char* kPassword = "file password 42";
// A file dialog that does not come up, or does not go away once its path is
// given, fails the test instead of waiting for a user.
constexpr DWORD kDialogAppearsWithinMs = 20000;
constexpr DWORD kDialogClosesWithinMs = 10000;

void ShowAndPaint(HWND window) {
    SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 300) {
        Pump();
        Sleep(20);
    }
}

bool IsDialogClass(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wcscmp(name, L"#32770") == 0;
}

BOOL CALLBACK KeepFirstEdit(HWND child, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (_wcsicmp(name, L"Edit") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The file name field: an edit box, or the edit box of a combo box.
HWND FileNameField(HWND dialog) {
    HWND field = GetDlgItem(dialog, edt1);
    if (field != nullptr && IsWindowVisible(field)) return field;
    HWND combo = GetDlgItem(dialog, cmb13);
    if (combo == nullptr) return nullptr;
    HWND edit = nullptr;
    EnumChildWindows(combo, &KeepFirstEdit, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

struct OwnedDialogs {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwnedDialog(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<OwnedDialogs*>(data);
    if (IsWindowVisible(window) && IsDialogClass(window) && GetWindow(window, GW_OWNER) == search->owner) {
        search->found.push_back(window);
    }
    return TRUE;
}

// Cancels every dialog of this thread owned by `owner` (the file dialog and
// any message box of its own), so that a failing test ends.
void CancelDialogsOwnedBy(HWND owner) {
    OwnedDialogs search{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), &CollectOwnedDialog, reinterpret_cast<LPARAM>(&search));
    for (HWND dialog : search.found) {
        CancelDialogsOwnedBy(dialog);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

// Runs on a timer from inside the file dialog's own message loop: finds the
// dialog, types the path and presses its default button, then watches it go.
struct FileDialogDriver {
    static inline std::wstring title;
    static inline std::wstring path;
    static inline HWND owner = nullptr;
    static inline std::string picture;  // of the dialog as it comes up, when named
    static inline HWND dialog = nullptr;
    static inline DWORD phaseStart = 0;
    static inline bool typed = false;
    static inline std::string failure;
    static inline UINT_PTR timer = 0;

    static void Start(const std::string& dialogTitle, const fs::path& file, HWND ownerWindow,
                      const std::string& pictureName) {
        title = zelvin::ToWide(dialogTitle);
        path = file.wstring();
        owner = ownerWindow;
        picture = pictureName;
        dialog = nullptr;
        typed = false;
        failure.clear();
        phaseStart = GetTickCount();
        timer = SetTimer(nullptr, 0, 100, &Tick);
    }
    // After the command: a dialog that never came up leaves no timer behind.
    static void Stop() {
        if (timer != 0) KillTimer(nullptr, timer);
        timer = 0;
    }

    static void Fail(const std::string& why) {
        Stop();
        failure = why;
        CancelDialogsOwnedBy(owner);
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (typed) {
            if (!IsWindow(dialog)) {
                Stop();
            } else if (GetTickCount() - phaseStart > kDialogClosesWithinMs) {
                Fail("the file dialog stayed open after its path was given");
            }
            return;
        }
        HWND found = FindWindowW(L"#32770", title.c_str());
        HWND field = found != nullptr && IsWindowVisible(found) ? FileNameField(found) : nullptr;
        if (field == nullptr) {
            if (GetTickCount() - phaseStart > kDialogAppearsWithinMs) {
                Fail("no file dialog titled \"" + zelvin::ToUtf8(title) + "\" with a file name field came up");
            }
            return;
        }
        dialog = found;
        if (!picture.empty()) {
            Pixels pixels = CaptureWindow(dialog);
            fs::create_directories(fs::path(ZELVIN_SCREENSHOT_DIR) / "screens");
            if (pixels.width > 0) WritePng(pixels, (fs::path(ZELVIN_SCREENSHOT_DIR) / "screens" / picture).wstring());
        }
        SetWindowTextW(field, path.c_str());
        typed = true;
        phaseStart = GetTickCount();
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }
};

template <typename Record>
std::size_t FirstDifference(const Record& a, const Record& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    std::size_t at = 0;
    while (at < sizeof(Record) && x[at] == y[at]) ++at;
    return at;
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BackupWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentBackend(&backend_);
        folder_ = UsePrivateSimFiles("backup", "seed = 3\n");
        const std::string failure = BringUpStagedSimAdapter(api_, "Zelvin backup test");
        ASSERT_TRUE(failure.empty()) << failure;

        const fs::path languages = EnvPath("ZELVIN_SOURCE_DIR") / "resources" / "Languages";
        texts_.LoadFile(zelvin::ToUtf8((languages / "APStr0409.ini").wstring()));
        ASSERT_FALSE(texts_.IDS_BACKUP_EXPORT_TITLE.empty()) << "the English language file did not load";

        backend_.SetMessageBoxResponder([this](WindowHandle, std::string_view text, std::string_view, unsigned) {
            messages_.emplace_back(text);
            return kIdOk;
        });
        backend_.SetPopupMenuResponder([this](WindowHandle, std::span<const MenuItem>) { return menuChoice_; });
    }
    void TearDown() override {
        Pump();
        backend_.SetMessageBoxResponder(nullptr);
        backend_.SetPopupMenuResponder(nullptr);
        SetCurrentBackend(nullptr);
        UnloadSimAdapter(api_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A WPA2 network on 802.11n with a passphrase and an access list, as APPLY
    // writes it.
    void StoreNetwork(const char* ssid, const char* passphrase, unsigned policy,
                      const std::vector<std::string>& addresses) {
        AP_CONFIG_DATA record{};
        SsidToRecord(ssid, record);
        record.WirelessMode = 9;
        record.lFreq = static_cast<std::uint32_t>(api_.NVAP_ChannelToFrequency(6));
        record.bAllowBW40 = 1;
        record.HT_PhyMode = PackHtPhyMode(9, kMcsAuto, 1, 1, 1, 0, kExtChaAbove);
        record.nBeaconPeriod = 100;
        record.nRTSThreshold = 2346;
        record.nFragThreshold = 2347;
        record.nIdleTime = 300;
        record.AuthSecuData.AuthenMode = 7;
        record.AuthSecuData.EncryStatus = 6;
        record.AuthSecuData.GroupRekeyInterval = 3600;
        std::memcpy(record.AuthSecuData.PskKey, passphrase, std::strlen(passphrase));
        record.AuthSecuData.PskKeyLen = static_cast<std::uint32_t>(std::strlen(passphrase));
        api_.NVAP_WriteandSetConfigData(record, CompanionOf(record));
        ApplyAccessControl(api_, policy, addresses);
    }

    struct Stored {
        AP_CONFIG_DATA config{};
        std::string policy, list;
    };
    Stored ReadStore() {
        Stored stored;
        api_.NVAP_ReadConfigData(&stored.config);
        char text[kAccessTextBytes] = {};
        api_.NVAP_ReadAccessPolicy(text);
        stored.policy.assign(text, sizeof text);
        std::memset(text, 0, sizeof text);
        api_.NVAP_ReadAccessList(text);
        stored.list.assign(text, sizeof text);
        return stored;
    }

    // Back Up on the configuration page, the menu answered with `choice`, the
    // file dialog titled `title` given `file`.
    void BackUp(CNvPropSheet& sheet, int choice, const std::string& title, const fs::path& file,
                const std::string& picture) {
        menuChoice_ = choice;
        messages_.clear();
        FileDialogDriver::Start(title, file, ToHwnd(sheet.Handle()), picture);
        auto& config = dynamic_cast<CConfigPage&>(*sheet.PageNamed("config"));
        config.Item(CConfigPage::kIdBackup).Click();
        FileDialogDriver::Stop();
        Pump();
        ASSERT_TRUE(FileDialogDriver::failure.empty()) << FileDialogDriver::failure;
        ASSERT_TRUE(FileDialogDriver::typed);
        EXPECT_FALSE(IsWindow(FileDialogDriver::dialog)) << "the file dialog is still open";
    }

    Win32Backend backend_;
    CNvApApi api_;
    CUISTR texts_;
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t eventsShown_ = 0;
    fs::path folder_;
    int menuChoice_ = 0;
    std::vector<std::string> messages_;
};

TEST_F(BackupWin32Test, ExportsThroughTheSaveDialogAndImportsThroughTheOpenDialog) {
    const std::vector<std::string> allowed{"0A-1B-2C-3D-4E-5F", "02-5A-45-4C-56-21"};
    StoreNetwork("Zelvin Lab", kPassphrase, kAccessPolicyAllow, allowed);
    const Stored exported = ReadStore();
    const PageContext context{api_, texts_, events_, eventsShown_, {}};
    CNvPropSheet probe(texts_.IDS_NORVANE_CONFIG_TITLE, nullptr, context);
    CNvPropSheet sheet(texts_.IDS_NORVANE_CONFIG_TITLE, nullptr, context,
                       probe.PageIndex(*probe.PageNamed("access_control")));
    ASSERT_TRUE(sheet.Create());
    ShowAndPaint(ToHwnd(sheet.Handle()));
    auto& accessControl = dynamic_cast<CAccessControlPage&>(*sheet.PageNamed("access_control"));
    ASSERT_EQ(accessControl.ListEntries(), allowed);
    ASSERT_TRUE(sheet.SetActivePage(sheet.PageIndex(*sheet.PageNamed("config"))));
    auto& config = dynamic_cast<CConfigPage&>(*sheet.PageNamed("config"));

    // Export: the password twice, then the save dialog.
    const fs::path file = folder_ / "exported settings.ini";
    backend_.QueueModalScript([](Dialog& dialog) {
        dialog.Item(CBackupPasswordDlg::kIdPassword).SetText(kPassword);
        dialog.Item(CBackupPasswordDlg::kIdConfirm).SetText(kPassword);
        dialog.Item(kIdOk).Click();
    });
    ASSERT_NO_FATAL_FAILURE(
        BackUp(sheet, kBackupMenuExport, texts_.IDS_BACKUP_EXPORT_TITLE, file, "backup_save_file_dialog.en.png"));
    EXPECT_EQ(messages_, (std::vector<std::string>{texts_.IDS_BACKUP_EXPORTED}));
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string written = ReadWhole(file);
    EXPECT_NE(written.find("Zelvin Lab"), std::string::npos) << written;
    EXPECT_NE(written.find("[Secrets]"), std::string::npos) << "the keys were left out";
    EXPECT_EQ(written.find(kPassphrase), std::string::npos) << "the passphrase is in the file in plain text";
    EXPECT_EQ(written.find(kPassword), std::string::npos);

    // Another network stored meanwhile; the pages show it.
    StoreNetwork("Other", "other passphrase", kAccessPolicyDisabled, {});
    config.OnButtonCancel();
    accessControl.ReloadStoredState();
    ASSERT_TRUE(accessControl.ListEntries().empty());

    // Import: the open dialog, the password, then the list of changes.
    backend_.QueueModalScript([](Dialog& dialog) {
        dialog.Item(CBackupPasswordDlg::kIdPassword).SetText(kPassword);
        dialog.Item(kIdOk).Click();
    });
    int changesListed = 0;
    backend_.QueueModalScript([&changesListed](Dialog& dialog) {
        changesListed = dialog.Item(CBackupConfirmDlg::kIdChanges).ItemCount();
        dialog.Item(kIdOk).Click();
    });
    ASSERT_NO_FATAL_FAILURE(BackUp(sheet, kBackupMenuImport, texts_.IDS_BACKUP_IMPORT_TITLE, file, ""));
    EXPECT_EQ(messages_, (std::vector<std::string>{texts_.IDS_BACKUP_IMPORTED}));
    EXPECT_GT(changesListed, 0) << "the list of changes was not shown";

    // The adapter holds the exported settings again, keys included, and the
    // open pages show them.
    const Stored imported = ReadStore();
    EXPECT_EQ(SsidFromRecord(imported.config), "Zelvin Lab");
    EXPECT_EQ(std::memcmp(&imported.config, &exported.config, sizeof imported.config), 0)
        << "first difference at byte " << FirstDifference(imported.config, exported.config);
    EXPECT_EQ(imported.policy, exported.policy);
    EXPECT_EQ(imported.list, exported.list);
    EXPECT_EQ(config.Item(CConfigPage::kIdSsid).Text(), "Zelvin Lab");
    EXPECT_EQ(accessControl.ListEntries(), allowed);
    sheet.DestroyWindow();
    Pump();
}

}  // namespace
