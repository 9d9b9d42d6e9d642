/*
 * Tests the authentication and security dialog by running it modally over a memory backend, with a
 * queued script standing in for the user. The fixture installs a memory platform and backend,
 * loads the English text table and replaces the 802.11n adapter query with a fake whose answer
 * each case sets. Helpers read the codes a list offers, pick entries and fire the selection-change
 * notification that drives the dialog. They also print a record field by field so two records can
 * be compared. The tests cover the lists and enabled groups at open, the list rebuilt on a change,
 * validation on OK, the record rebuilt from zero, Cancel, the rekey interval check, key formats
 * and filters, Show Password, the unit button and the default key.
 */
#include "security/auth_secu_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "toolkit/combo_items.h"
#include "toolkit/exchange.h"
#include "toolkit/memory/memory_backend.h"

using namespace zelvin::tk;
using Dlg = CAuthSecuDlg;

namespace {

// Answer the fake adapter query returns; each case sets it, and SetUp resets it to 0 before every
// test.
int g_is80211n = 0;
// Counts calls to the fake so a test can check the dialog asked at least once; reset in SetUp.
int g_is80211nCalls = 0;
// Installed as the API's 802.11n query in SetUp; it counts the call and returns whatever the
// current case put in g_is80211n.
int NVAP_CALL FakeIs80211NSupport() {
    ++g_is80211nCalls;
    return g_is80211n;
}

// Copies at most N bytes and adds no terminator, so a string of exactly N bytes fills the field
// and a longer one is cut. Records start zeroed, so "old passphrase" (14 bytes) in the 64-byte PSK
// field leaves 50 zero bytes behind it.
template <std::size_t N>
void Put(unsigned char (&field)[N], const std::string& bytes) {
    std::memcpy(field, bytes.data(), std::min(bytes.size(), N));
}

// Reads up to the first zero byte or the end of the field, so a full field with no terminator
// still yields N characters; "radius\xFF\x01secret" reads whole because it holds no zero.
template <std::size_t N>
std::string Text(const unsigned char (&field)[N]) {
    std::size_t length = 0;
    while (length < N && field[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// Every field of a record on one line, so a difference reads at a glance;
// the text fields with any bytes after their text marked.
std::string Describe(const AUTH_SECU_DATA& r) {
    // Reports "+junk" when any byte past the used length is nonzero, so two records whose visible
    // text matches but whose leftover bytes differ still describe differently.
    auto tail = [](const unsigned char* field, std::size_t size, std::size_t used) {
        for (std::size_t i = used; i < size; ++i) {
            if (field[i] != 0) return std::string("+junk");
        }
        return std::string();
    };
    std::ostringstream out;
    // The PSK is printed by its stored length clipped to the 64-byte field, not by a terminator.
    // The RADIUS address is printed in hex, then std::dec restores decimal for the fields after
    // it.
    out << "auth " << r.AuthenMode << " encry " << r.EncryStatus << " psk[" << r.PskKeyLen << "]='"
        << std::string(reinterpret_cast<const char*>(r.PskKey), std::min<std::size_t>(r.PskKeyLen, 64)) << "'"
        << tail(r.PskKey, 64, std::min<std::size_t>(r.PskKeyLen, 64)) << " rekey " << r.GroupRekeyInterval << "/"
        << r.GroupRekeyUnit << " radius " << r.RadiusPort << " " << std::hex << r.RadiusServerIp << std::dec << " '"
        << Text(r.RadiusKey) << "'" << tail(r.RadiusKey, 64, Text(r.RadiusKey).size()) << " default "
        << r.DefaultKeyIndex;
    // Each of the four WEP keys with its format code, so a key kept in the wrong slot shows up by
    // number.
    for (int i = 0; i < 4; ++i) {
        out << " key" << i + 1 << "(" << r.WepKeyFormat[i] << ")='" << Text(r.WepKey[i]) << "'"
            << tail(r.WepKey[i], 64, Text(r.WepKey[i]).size());
    }
    return out.str();
}

// Value-initialisation zeroes every byte, including padding, which the memcmp checks below rely
// on. An interval of 60 lies inside 3 to 67108863, so the dialog's open-time check stays quiet.
AUTH_SECU_DATA Record(int auth, int encry) {
    AUTH_SECU_DATA record{};
    record.AuthenMode = static_cast<std::uint32_t>(auth);
    record.EncryStatus = static_cast<std::uint32_t>(encry);
    record.GroupRekeyInterval = 60;
    return record;
}

// A WEP record with all four keys and the RADIUS fields filled.
AUTH_SECU_DATA StoredWep() {
    AUTH_SECU_DATA record = Record(kAuthShared, kEncryWep);
    Put(record.PskKey, "old passphrase");
    record.PskKeyLen = 14;
    record.GroupRekeyInterval = 600;
    record.RadiusPort = 1812;
    record.RadiusServerIp = 0x0A000001;
    Put(record.RadiusKey, "radius\xFF\x01secret");  // carried byte for byte
    record.DefaultKeyIndex = 1;
    record.WepKeyFormat[1] = 1;
    Put(record.WepKey[0], "0123456789");
    Put(record.WepKey[1], "abcde");
    Put(record.WepKey[2], "0123456789abcdef0123456789");
    return record;
}

// Item data of every entry in list order, which is how the tests compare the codes a list offers.
std::vector<int> Codes(Control& list) {
    std::vector<int> codes;
    for (int i = 0; i < list.ItemCount(); ++i) codes.push_back(static_cast<int>(list.ItemData(i)));
    return codes;
}

// Item data of the current selection, read through the same combo helper the toolkit provides.
int SelectedCode(Control& list) {
    int code = -1;
    GetComboItemData(list, list.Selection(), code);
    return code;
}

// Selecting alone does not run the dialog's handlers; the selection-change command that follows is
// what makes this act like a user's pick. A failed ASSERT returns from this helper only, skipping
// both steps.
void Choose(Dialog& dialog, int listId, int code) {
    Control& list = dialog.Item(listId);
    ASSERT_NE(FindComboItemByData(list, code), kNoItem) << "code " << code << " not offered in list " << listId;
    list.Select(FindComboItemByData(list, code));
    dialog.SendCommand(listId, Notification::SelChange);
}

// Selects by position rather than by item data; the format lists hold hex at 0 and ASCII at 1, so
// a format value doubles as its index.
void ChooseFormat(Dialog& dialog, int key, int format) {
    dialog.Item(Dlg::KeyFormatId(key)).Select(format);
    dialog.SendCommand(Dlg::KeyFormatId(key), Notification::SelChange);
}

// Samples one control per group; ExpectGroupsConsistent checks that the group's other controls
// follow it.
SecurityControlStates EnabledStates(Dialog& dialog) {
    SecurityControlStates states;
    states.pskKey = dialog.Item(Dlg::kIdPskKey).IsEnabled();
    states.groupRekey = dialog.Item(Dlg::kIdGroupRekey).IsEnabled();
    states.radius = dialog.Item(Dlg::kIdRadiusPort).IsEnabled();
    states.wepKeys = dialog.Item(Dlg::kIdWepKey1).IsEnabled();
    return states;
}

// Every control of one group agrees with the group's first control.
void ExpectGroupsConsistent(Dialog& dialog) {
    // The unit button must follow the rekey edit.
    const bool rekey = dialog.Item(Dlg::kIdGroupRekey).IsEnabled();
    EXPECT_EQ(dialog.Item(Dlg::kIdGroupRekeyUnit).IsEnabled(), rekey);
    // The WEP group box, length note, default-key buttons, format lists and key edits all follow
    // key 1's edit.
    const bool wep = dialog.Item(Dlg::kIdWepKey1).IsEnabled();
    for (int id : {Dlg::kIdWepGroup, Dlg::kIdKeyLengthNote}) EXPECT_EQ(dialog.Item(id).IsEnabled(), wep) << id;
    for (int key = 0; key < 4; ++key) {
        EXPECT_EQ(dialog.Item(Dlg::KeyButtonId(key)).IsEnabled(), wep) << key;
        EXPECT_EQ(dialog.Item(Dlg::KeyFormatId(key)).IsEnabled(), wep) << key;
        EXPECT_EQ(dialog.Item(Dlg::WepKeyId(key)).IsEnabled(), wep) << key;
    }
    // The RADIUS server and key stay disabled in every state; the port alone stands for the RADIUS
    // group in EnabledStates.
    for (int id : {Dlg::kIdRadiusServer, Dlg::kIdRadiusKey}) EXPECT_FALSE(dialog.Item(id).IsEnabled()) << id;
}

class AuthSecuDlgTest : public ::testing::Test {
protected:
    // Platform and backend are installed before the dialog can run. The ASSERT stops the test
    // early when the English table is missing, since every expected message comes from it.
    // Counters and the fake answer are reset so cases from earlier tests cannot leak in.
    void SetUp() override {
        zelvin::SetCurrentPlatform(&platform_);
        SetCurrentBackend(&backend_);
        texts_.LoadFile(ZELVIN_LANGUAGES_DIR "/APStr0409.ini");
        ASSERT_FALSE(texts_.IDS_MSGPSKKEYINVALID.empty()) << "no English texts in " ZELVIN_LANGUAGES_DIR;
        api_.NVAP_Is80211NSupport = &FakeIs80211NSupport;
        g_is80211n = 0;
        g_is80211nCalls = 0;
        // NVAPAPI is global, so TearDown switches this back off for the next test.
        NVAPAPI.m_Settings.debugMode = true;  // trace lines reach the platform's channel
    }
    // Undoes SetUp in reverse order so no global still points at this fixture's members once they
    // are destroyed.
    void TearDown() override {
        NVAPAPI.m_Settings.debugMode = false;
        SetCurrentBackend(nullptr);
        zelvin::SetCurrentPlatform(nullptr);
    }

    // Bundles the API, texts, event log and shown counter that the dialog reads and writes.
    PageContext Context() { return PageContext{api_, texts_, events_, shown_, {}}; }

    // Runs the dialog over `record`; the script acts as the user. Returns
    // whether the caller's record was replaced.
    bool Run(AUTH_SECU_DATA& record, std::function<void(Dlg&)> script) {
        // The script is queued before the dialog starts; the backend runs it while the modal
        // dialog is up. The cast is needed because the backend hands over a plain Dialog.
        backend_.QueueModalScript([&](Dialog& dialog) { script(static_cast<Dlg&>(dialog)); });
        // An empty optional means the dialog ended without an accepted OK, so the caller's record
        // is overwritten only on OK.
        const std::optional<AUTH_SECU_DATA> edited = RunAuthSecuDialog(Context(), nullptr, record);
        if (edited) record = *edited;
        return edited.has_value();
    }

    // Texts of every message box since the last clear; the fixture does not clear between runs, so
    // looping tests clear backend_.messageBoxes themselves.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : backend_.messageBoxes) texts.push_back(box.text);
        return texts;
    }

    zelvin::MemoryPlatform platform_;
    MemoryBackend backend_;
    CNvApApi api_;
    CUISTR texts_;
    // Declared after texts_, so it is built from an already constructed table and destroyed before
    // it.
    ScopedTextTableForWindows useTexts_{texts_};
    std::vector<EventLogEntry> events_;
    std::size_t shown_ = 0;
};

// ---- Opening: the lists by permission, the stored codes, the enabled groups ----

TEST_F(AuthSecuDlgTest, OpensWithTheListsAndControlsOfTheStoredCombination) {
    // Expected enabled patterns: nothing for no encryption, one group for WEP and two for the WPA
    // modes.
    const SecurityControlStates none{}, wep{false, false, true, false}, wpa{true, true, false, false};
    // Each case gives stored codes, the permission settings, the adapter kind, the codes each list
    // should offer and which one should be shown selected.
    const struct {
        const char* name;
        int auth, encry;
        bool prohibitWep, prohibitTkip, is80211n;
        std::vector<int> authCodes;
        int shownAuth;
        std::vector<int> encryCodes;
        int shownEncry;
        SecurityControlStates enabled;
    } cases[] = {
        {"open none", 0, 1, false, false, true, {0, 1, 4, 7, 9}, 0, {1, 0}, 1, none},
        {"open wep", 0, 0, false, false, true, {0, 1, 4, 7, 9}, 0, {1, 0}, 0, wep},
        {"shared", 1, 0, false, false, false, {0, 1, 4, 7, 9}, 1, {0}, 0, wep},
        {"wpa tkip", 4, 4, false, false, true, {0, 1, 4, 7, 9}, 4, {4, 6}, 4, wpa},
        {"wpa2 both", 7, 8, false, false, true, {0, 1, 4, 7, 9}, 7, {4, 6, 8}, 8, wpa},
        {"mixed aes", 9, 6, false, false, true, {0, 1, 4, 7, 9}, 9, {4, 6}, 6, wpa},
        // Shared on an 802.11n adapter without WEP: opens as open system, no encryption.
        {"shared without wep", 1, 0, true, false, true, {0, 4, 7, 9}, 0, {1}, 1, none},
        {"open wep without wep", 0, 0, true, false, true, {0, 4, 7, 9}, 0, {1}, 1, none},
        // The settings restrict only 802.11n adapters.
        {"prohibited but not 11n", 1, 0, true, true, false, {0, 1, 4, 7, 9}, 1, {0}, 0, wep},
        // TKIP forbidden: WPA2-PSK offers AES only and a stored TKIP opens as AES.
        {"wpa2 tkip without tkip", 7, 4, false, true, true, {0, 1, 4, 7, 9}, 7, {6}, 6, wpa},
        {"wpa2 both without tkip", 7, 8, false, true, true, {0, 1, 4, 7, 9}, 7, {6}, 6, wpa},
        // Codes the lists do not offer fall back to the first entries.
        {"unknown auth", 3, 6, false, false, true, {0, 1, 4, 7, 9}, 0, {1, 0}, 1, none},
        {"wpa with wep code", 4, 0, false, false, true, {0, 1, 4, 7, 9}, 4, {4, 6}, 4, wpa},
    };
    // api_ persists across iterations, so every case sets both permissions and the adapter answer
    // afresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api_.m_Settings.wepAllowedOnHt = !c.prohibitWep;
        api_.m_Settings.tkipAllowedOnHt = !c.prohibitTkip;
        g_is80211n = c.is80211n ? 1 : 0;
        AUTH_SECU_DATA record = Record(c.auth, c.encry);
        const AUTH_SECU_DATA before = record;
        // The script never presses OK, so the dialog ends unaccepted and the record must match its
        // copy taken before the run.
        Run(record, [&](Dlg& dialog) {
            EXPECT_EQ(Codes(dialog.Item(Dlg::kIdAuthType)), c.authCodes);
            EXPECT_EQ(SelectedCode(dialog.Item(Dlg::kIdAuthType)), c.shownAuth);
            EXPECT_EQ(Codes(dialog.Item(Dlg::kIdEncryType)), c.encryCodes);
            EXPECT_EQ(SelectedCode(dialog.Item(Dlg::kIdEncryType)), c.shownEncry);
            EXPECT_EQ(EnabledStates(dialog), c.enabled);
            ExpectGroupsConsistent(dialog);
        });
        EXPECT_EQ(Describe(record), Describe(before)) << "closing without OK keeps the caller's record";
        EXPECT_TRUE(Messages().empty());
    }
    // Across all the cases the dialog asked the adapter at least once.
    EXPECT_GT(g_is80211nCalls, 0);
}

// Entries are checked by position; index 4 of the authentication list is its last entry.
TEST_F(AuthSecuDlgTest, ListTextsComeFromTheTextTable) {
    AUTH_SECU_DATA record = Record(kAuthWpa2Psk, kEncryAes);
    Run(record, [&](Dlg& dialog) {
        Control& auth = dialog.Item(Dlg::kIdAuthType);
        EXPECT_EQ(auth.ItemText(0), texts_.IDS_OPENSYSTEM);
        EXPECT_EQ(auth.ItemText(4), texts_.IDS_WPAPSK_WPA2PSK);
        EXPECT_EQ(dialog.Item(Dlg::kIdEncryType).ItemText(2), texts_.IDS_BOTH);
        EXPECT_EQ(dialog.Item(Dlg::kIdKeyFormat3).ItemText(0), texts_.IDS_HEXA);
        EXPECT_EQ(dialog.Item(Dlg::kIdKeyFormat3).ItemText(1), texts_.IDS_ASCII);
        EXPECT_EQ(dialog.Caption(), texts_.IDS_TAB_AUTHSEC);
        EXPECT_EQ(dialog.Item(Dlg::kIdKey2).Text(), texts_.IDS_AUTH_KEY2);
        EXPECT_EQ(dialog.Item(Dlg::kIdWepGroup).Text(), texts_.IDS_AUTH_WEPKEY);
        EXPECT_EQ(dialog.Item(Dlg::kIdGroupRekeyUnit).Text(), texts_.IDS_10Seconds);
        EXPECT_EQ(dialog.Item(kIdOk).Text(), texts_.IDS_OK);
        // The note is formatted with a line break in place of its %s.
        EXPECT_EQ(dialog.Item(Dlg::kIdKeyLengthNote).Text(),
                  "Hexadecimal keys: 10 or 26 digits (0-9, A-F).\nASCII keys: 5 or 13 characters.");
        EXPECT_EQ(dialog.m_strPskKeyInvalid, texts_.IDS_MSGPSKKEYINVALID);
    });
}

// Unit 1 selects the packets caption. The RADIUS server holds its formatted address while hidden,
// and every key edit starts masked.
TEST_F(AuthSecuDlgTest, ShowsTheStoredValuesAndTracesTheOpenAndOkCodes) {
    AUTH_SECU_DATA record = StoredWep();
    record.GroupRekeyUnit = 1;
    Run(record, [&](Dlg& dialog) {
        EXPECT_EQ(dialog.Item(Dlg::kIdGroupRekey).Text(), "600");
        EXPECT_EQ(dialog.Item(Dlg::kIdGroupRekeyUnit).Text(), texts_.IDS_KPackets);
        EXPECT_EQ(dialog.Item(Dlg::kIdPskKey).Text(), "old passphrase");
        EXPECT_EQ(dialog.Item(Dlg::kIdWepKey3).Text(), "0123456789abcdef0123456789");
        EXPECT_EQ(dialog.Item(Dlg::kIdKey2).Check(), 1);
        EXPECT_EQ(dialog.Item(Dlg::kIdKey1).Check(), 0);
        EXPECT_EQ(dialog.Item(Dlg::kIdKeyFormat2).Selection(), 1);
        EXPECT_EQ(dialog.Item(Dlg::kIdKeyFormat1).Selection(), 0);
        EXPECT_EQ(dialog.Item(Dlg::kIdRadiusPort).Text(), "1812");
        EXPECT_EQ(dialog.Item(Dlg::kIdRadiusServer).Text(), "10.0.0.1");
        EXPECT_FALSE(dialog.Item(Dlg::kIdRadiusServer).IsVisible());
        for (int id : {Dlg::kIdPskKey, Dlg::kIdWepKey1, Dlg::kIdWepKey4}) {
            EXPECT_EQ(dialog.Item(id).PasswordChar(), U'*') << id;
        }
        // OK with nothing changed, so the second trace line carries the same codes as the first.
        dialog.Item(kIdOk).Click();
    });
    // Exactly one trace line at open and one at OK, each with the codes in force at that moment.
    const std::vector<std::string> expected = {
        "[Zelvin] CAuthSecuDlg::OnInitDialog: AuthenMode = 1, EncryStatus = 0\n",
        "[Zelvin] CAuthSecuDlg::OnOK: AuthenMode = 1, EncryStatus = 0\n",
    };
    EXPECT_EQ(platform_.debugLines, expected);
}

// ---- Changing the authentication and the encryption ----

TEST_F(AuthSecuDlgTest, ChangingTheAuthenticationRebuildsTheEncryptionListByCode) {
    const struct {
        int fromAuth, fromEncry, toAuth;
        std::vector<int> encryCodes;
        int selected;
    } cases[] = {
        {kAuthWpaPsk, kEncryAes, kAuthWpa2Psk, {4, 6, 8}, 6},  // AES is kept by its code
        {kAuthWpa2Psk, kEncryTkipAes, kAuthWpaPsk, {4, 6}, 4},  // TKIP and AES is gone: first entry
        {kAuthWpaPsk, kEncryTkip, kAuthOpenSystem, {1, 0}, 1},
        {kAuthOpenSystem, kEncryWep, kAuthShared, {0}, 0},
        {kAuthShared, kEncryWep, kAuthOpenSystem, {1, 0}, 0},  // WEP stays selected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromAuth << "/" << c.fromEncry << " -> " << c.toAuth);
        AUTH_SECU_DATA record = Record(c.fromAuth, c.fromEncry);
        Run(record, [&](Dlg& dialog) {
            Choose(dialog, Dlg::kIdAuthType, c.toAuth);
            EXPECT_EQ(Codes(dialog.Item(Dlg::kIdEncryType)), c.encryCodes);
            EXPECT_EQ(SelectedCode(dialog.Item(Dlg::kIdEncryType)), c.selected);
            EXPECT_EQ(EnabledStates(dialog), EnabledControlsFor(c.toAuth, c.selected));
            ExpectGroupsConsistent(dialog);
        });
    }
}

// Switching encryption alone turns the WEP group on and off again, with all its controls together.
TEST_F(AuthSecuDlgTest, ChoosingWepEnablesTheKeysAndNoneDisablesEverything) {
    AUTH_SECU_DATA record = Record(kAuthOpenSystem, kEncryNone);
    Run(record, [&](Dlg& dialog) {
        EXPECT_EQ(EnabledStates(dialog), SecurityControlStates{});
        Choose(dialog, Dlg::kIdEncryType, kEncryWep);
        EXPECT_EQ(EnabledStates(dialog), (SecurityControlStates{false, false, true, false}));
        ExpectGroupsConsistent(dialog);
        Choose(dialog, Dlg::kIdEncryType, kEncryNone);
        EXPECT_EQ(EnabledStates(dialog), SecurityControlStates{});
        ExpectGroupsConsistent(dialog);
    });
}

// ---- OK: validation, and the record rebuilt from zero ----

struct OkCase {
    const char* name;
    AUTH_SECU_DATA stored;
    std::function<void(Dlg&)> edit;
    std::string message;  // "" when OK closes the dialog
    std::function<void(AUTH_SECU_DATA&)> expected;  // applied to a zero record
};

TEST_F(AuthSecuDlgTest, OkValidatesTheKeysAndReturnsTheRebuiltRecord) {
    // setText makes a script step; then runs two steps in order, letting a case combine several
    // edits.
    auto setText = [](int id, std::string text) { return [id, text](Dlg& d) { d.Item(id).SetText(text); }; };
    auto then = [](std::function<void(Dlg&)> a, std::function<void(Dlg&)> b) {
        return [a, b](Dlg& d) {
            a(d);
            b(d);
        };
    };
    auto toWpa2 = [](Dlg& d) { Choose(d, Dlg::kIdAuthType, kAuthWpa2Psk); };
    // The stored WEP record comes back as it was when nothing is changed.
    auto storedWepBack = [](AUTH_SECU_DATA& r) { r = StoredWep(); };
    // 40 lower-case and 24 upper-case hex digits, 64 in all, so the 64-character hex branch is
    // taken with both letter cases.
    const std::string hex64 = std::string(40, 'a') + std::string(24, 'F');
    const std::string pskRefused = texts_.IDS_MSGPSKKEYINVALID;
    // Messages other than the PSK one are compared with their English wording.
    const OkCase cases[] = {
        {"unchanged wep", StoredWep(), [](Dlg&) {}, "", storedWepBack},
        {"wpa2 passphrase erases the wep keys", StoredWep(), then(toWpa2, setText(Dlg::kIdPskKey, "correct horse")), "",
         [](AUTH_SECU_DATA& r) {
             // The WEP keys are zeroed and encryption becomes the first entry of the rebuilt list.
             // The PSK field is cleared before the new text: "correct horse" is 13 bytes, so
             // without it the final 'e' of the 14-byte "old passphrase" would remain at byte 13.
             r = StoredWep();
             std::memset(r.WepKey, 0, sizeof r.WepKey);
             r.AuthenMode = kAuthWpa2Psk;
             r.EncryStatus = kEncryTkip;
             std::memset(r.PskKey, 0, sizeof r.PskKey);
             Put(r.PskKey, "correct horse");
             r.PskKeyLen = 13;
         }},
        {"psk of 7 refused", Record(kAuthWpa2Psk, kEncryAes), setText(Dlg::kIdPskKey, "1234567"),
         pskRefused,
         nullptr},
        {"psk of 63", Record(kAuthWpaPsk, kEncryAes), setText(Dlg::kIdPskKey, std::string(63, '#')), "",
         [](AUTH_SECU_DATA& r) {
             // 63 characters is the longest passphrase accepted; 7 is refused, and 64 must be all
             // hex.
             r = Record(kAuthWpaPsk, kEncryAes);
             Put(r.PskKey, std::string(63, '#'));
             r.PskKeyLen = 63;
         }},
        {"psk of 64 hex", Record(kAuthWpaPskWpa2Psk, kEncryAes), setText(Dlg::kIdPskKey, hex64), "",
         [hex64](AUTH_SECU_DATA& r) {
             r = Record(kAuthWpaPskWpa2Psk, kEncryAes);
             Put(r.PskKey, hex64);
             r.PskKeyLen = 64;
         }},
        {"psk of 64 not hex", Record(kAuthWpa2Psk, kEncryAes), setText(Dlg::kIdPskKey, std::string(63, 'a') + "x"),
         pskRefused,
         nullptr},
        {"psk beyond ascii", Record(kAuthWpa2Psk, kEncryAes), setText(Dlg::kIdPskKey, "gr\xC3\xBC\xC3\x9F" "dich-welt"),
         pskRefused,
         nullptr},
        {"psk of 65", Record(kAuthWpa2Psk, kEncryAes), setText(Dlg::kIdPskKey, std::string(65, 'a')),
         "Please enter no more than 64 characters.", nullptr},
        {"empty default wep key", Record(kAuthOpenSystem, kEncryWep),
         [](Dlg& d) {
             // Key 3 becomes the default while empty; the empty default fails the hex rule even
             // though key 1 is valid.
             d.Item(Dlg::kIdWepKey1).SetText("0123456789");
             d.Item(Dlg::kIdKey3).Click();
         },
         "WEP key 3 is invalid. A hexadecimal key must be exactly 10 or 26 digits (0-9, A-F).", nullptr},
        {"13 hex digits", Record(kAuthShared, kEncryWep), setText(Dlg::kIdWepKey1, "0123456789abc"),
         "WEP key 1 is invalid. A hexadecimal key must be exactly 10 or 26 digits (0-9, A-F).", nullptr},
        {"ascii of 10", Record(kAuthShared, kEncryWep),
         [](Dlg& d) {
             // Key 4 is switched to ASCII and given 10 characters, a valid hex length but not a
             // valid ASCII one.
             d.Item(Dlg::kIdWepKey1).SetText("0123456789");
             ChooseFormat(d, 3, kWepKeyAscii);
             d.Item(Dlg::kIdWepKey4).SetText("abcdefghij");
         },
         "WEP key 4 is invalid. An ASCII key must be exactly 5 or 13 characters long.", nullptr},
        {"keys 2 to 4 empty", Record(kAuthOpenSystem, kEncryWep),
         [](Dlg& d) {
             // Only key 1, the default, is filled; empty keys other than the default pass.
             ChooseFormat(d, 0, kWepKeyAscii);
             d.Item(Dlg::kIdWepKey1).SetText("12345");
         },
         "",
         [](AUTH_SECU_DATA& r) {
             // Format 1 records ASCII for key 1, matching the list position chosen.
             r = Record(kAuthOpenSystem, kEncryWep);
             r.WepKeyFormat[0] = 1;
             Put(r.WepKey[0], "12345");
         }},
        {"open none returns no keys", StoredWep(),
         [](Dlg& d) { Choose(d, Dlg::kIdAuthType, kAuthOpenSystem); Choose(d, Dlg::kIdEncryType, kEncryNone); }, "",
         [](AUTH_SECU_DATA& r) {
             // Open system with no encryption keeps the PSK, RADIUS, default index and formats
             // from the stored record but zeroes all four WEP keys.
             r = StoredWep();
             r.AuthenMode = kAuthOpenSystem;
             r.EncryStatus = kEncryNone;
             std::memset(r.WepKey, 0, sizeof r.WepKey);
         }},
        {"rekey interval 2", Record(kAuthWpa2Psk, kEncryAes),
         then(setText(Dlg::kIdPskKey, "12345678"), setText(Dlg::kIdGroupRekey, "2")),
         "The group rekey interval must be a number from 3 to 67108863.", nullptr},
        {"rekey interval 67108864", Record(kAuthWpa2Psk, kEncryAes),
         then(setText(Dlg::kIdPskKey, "12345678"), setText(Dlg::kIdGroupRekey, "67108864")),
         "The group rekey interval must be a number from 3 to 67108863.", nullptr},
        {"rekey interval empty", Record(kAuthOpenSystem, kEncryNone), setText(Dlg::kIdGroupRekey, ""),
         "The group rekey interval must be a number from 3 to 67108863.", nullptr},
        {"rekey interval not a plain number", Record(kAuthOpenSystem, kEncryNone), setText(Dlg::kIdGroupRekey, "60s"),
         "Please enter a positive integer.", nullptr},
        {"rekey interval 3 and 67108863", Record(kAuthWpa2Psk, kEncryAes),
         then(setText(Dlg::kIdPskKey, "12345678"),
              [](Dlg& d) {
                  // Setting 3 and then changing the encryption runs the interval check on the
                  // lower bound; the upper bound is checked again at OK.
                  d.Item(Dlg::kIdGroupRekey).SetText("3");
                  Choose(d, Dlg::kIdEncryType, kEncryTkipAes);  // the check passes on a change
                  d.Item(Dlg::kIdGroupRekey).SetText("67108863");
              }),
         "",
         [](AUTH_SECU_DATA& r) {
             r = Record(kAuthWpa2Psk, kEncryTkipAes);
             r.GroupRekeyInterval = 67108863;
             Put(r.PskKey, "12345678");
             r.PskKeyLen = 8;
         }},
        {"unit pressed once", Record(kAuthWpaPsk, kEncryAes),
         then(setText(Dlg::kIdPskKey, "12345678"), [](Dlg& d) { d.Item(Dlg::kIdGroupRekeyUnit).Click(); }), "",
         [](AUTH_SECU_DATA& r) {
             // One press turns unit 0 into 1.
             r = Record(kAuthWpaPsk, kEncryAes);
             r.GroupRekeyUnit = 1;
             Put(r.PskKey, "12345678");
             r.PskKeyLen = 8;
         }},
    };
    // Boxes are cleared per case so Messages holds only this case's boxes.
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend_.messageBoxes.clear();
        AUTH_SECU_DATA record = c.stored;
        // A refused OK leaves the dialog open; the script then ends and the
        // dialog is cancelled, so the record is replaced only by an OK that
        // closed it.
        const bool replaced = Run(record, [&](Dlg& dialog) {
            c.edit(dialog);
            // Fails the case before OK if the edit alone raised a message; the ASSERT returns from
            // the script, so OK is not pressed.
            ASSERT_TRUE(Messages().empty()) << Messages().front();
            dialog.Item(kIdOk).Click();
        });
        // Describe gives a readable difference first; memcmp then catches any byte Describe skips.
        if (c.message.empty()) {
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            ASSERT_TRUE(replaced);
            AUTH_SECU_DATA expected{};
            c.expected(expected);
            EXPECT_EQ(Describe(record), Describe(expected));
            EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0) << "every byte";
        } else {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
            EXPECT_FALSE(replaced);
            EXPECT_EQ(Describe(record), Describe(c.stored)) << "the caller's record is untouched";
            ASSERT_FALSE(backend_.messageBoxes.empty());
            // Messages starting with "Please" use the prompt caption; the dialog's own checks use
            // the configuration caption.
            EXPECT_EQ(backend_.messageBoxes.front().caption, c.message.rfind("Please", 0) == 0
                                                                 ? PromptCaption()
                                                                 : texts_.IDS_APCONFIGMSG);
            EXPECT_EQ(backend_.messageBoxes.front().style, kMbOk | kMbIconExclamation);
        }
    }
}

// A refused OK leaves the text as typed and puts the focus on the PSK edit, so correcting it and
// pressing OK again returns the record. "long enough" is 11 characters.
TEST_F(AuthSecuDlgTest, RefusedOkKeepsTheInputAndASecondOkSucceeds) {
    AUTH_SECU_DATA record = Record(kAuthWpa2Psk, kEncryAes);
    const bool replaced = Run(record, [&](Dlg& dialog) {
        dialog.Item(Dlg::kIdPskKey).SetText("short");
        dialog.Item(kIdOk).Click();
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(dialog.Item(Dlg::kIdPskKey).Text(), "short");
        EXPECT_TRUE(dialog.Item(Dlg::kIdPskKey).HasFocus());
        dialog.Item(Dlg::kIdPskKey).SetText("long enough");
        dialog.Item(kIdOk).Click();
    });
    ASSERT_TRUE(replaced);
    EXPECT_EQ(Text(record.PskKey), "long enough");
    EXPECT_EQ(record.PskKeyLen, 11u);
}

// Whatever was changed, Cancel returns nothing and the record stays identical to every byte.
TEST_F(AuthSecuDlgTest, CancelLeavesTheRecordWhateverWasEdited) {
    AUTH_SECU_DATA record = StoredWep();
    const AUTH_SECU_DATA before = record;
    bool replaced = Run(record, [&](Dlg& dialog) {
        Choose(dialog, Dlg::kIdAuthType, kAuthWpa2Psk);
        dialog.Item(Dlg::kIdPskKey).SetText("a new passphrase");
        dialog.Item(Dlg::kIdGroupRekeyUnit).Click();
        dialog.Item(kIdCancel).Click();
    });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    // Closing the window is the same.
    replaced = Run(record, [&](Dlg& dialog) { Choose(dialog, Dlg::kIdAuthType, kAuthWpaPsk); });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

// ---- The rekey interval check on changes and at open ----

TEST_F(AuthSecuDlgTest, RefusedIntervalStopsAChangeAndOkCatchesUpBeforeReturning) {
    // An out-of-range interval refuses the authentication change: the list and controls stay those
    // of open system. The OK that follows rebuilds them for WPA2-PSK and stays open without a new
    // message. The second OK then returns TKIP, the first entry.
    AUTH_SECU_DATA record = Record(kAuthOpenSystem, kEncryNone);
    const bool replaced = Run(record, [&](Dlg& dialog) {
        dialog.Item(Dlg::kIdGroupRekey).SetText("2");
        Choose(dialog, Dlg::kIdAuthType, kAuthWpa2Psk);
        EXPECT_EQ(Messages(), std::vector<std::string>{texts_.IDS_GROUPREKEY_ERR});
        // The change stopped: the list and the controls still belong to open system.
        EXPECT_EQ(Codes(dialog.Item(Dlg::kIdEncryType)), (std::vector<int>{1, 0}));
        EXPECT_FALSE(dialog.Item(Dlg::kIdPskKey).IsEnabled());

        dialog.Item(Dlg::kIdGroupRekey).SetText("60");
        dialog.Item(kIdOk).Click();
        // Not returned as WPA2-PSK without encryption: the list and the
        // controls catch up and the user decides again.
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Codes(dialog.Item(Dlg::kIdEncryType)), (std::vector<int>{4, 6, 8}));
        EXPECT_TRUE(dialog.Item(Dlg::kIdPskKey).IsEnabled());
        dialog.Item(Dlg::kIdPskKey).SetText("12345678");
        dialog.Item(kIdOk).Click();
    });
    ASSERT_TRUE(replaced);
    EXPECT_EQ(record.AuthenMode, static_cast<std::uint32_t>(kAuthWpa2Psk));
    EXPECT_EQ(record.EncryStatus, static_cast<std::uint32_t>(kEncryTkip));
}

TEST_F(AuthSecuDlgTest, StoredIntervalOutOfRangeIsReportedAtOpenAndNothingIsEnabledOrDisabled) {
    // Stored intervals below, above and at zero all raise the interval message while the dialog
    // opens.
    for (std::uint32_t interval : {2u, 67108864u, 0u}) {
        SCOPED_TRACE(interval);
        backend_.messageBoxes.clear();
        AUTH_SECU_DATA record = Record(kAuthWpa2Psk, kEncryAes);
        record.GroupRekeyInterval = interval;
        Run(record, [&](Dlg& dialog) {
            EXPECT_EQ(Messages(), std::vector<std::string>{texts_.IDS_GROUPREKEY_ERR});
            EXPECT_EQ(Codes(dialog.Item(Dlg::kIdEncryType)), (std::vector<int>{4, 6, 8}));
            // As made: every control enabled, the RADIUS fields disabled.
            EXPECT_EQ(EnabledStates(dialog), (SecurityControlStates{true, true, true, false}));
            dialog.Item(Dlg::kIdGroupRekey).SetText("60");
            Choose(dialog, Dlg::kIdEncryType, kEncryAes);
            EXPECT_EQ(EnabledStates(dialog), (SecurityControlStates{true, true, false, false}));
        });
    }
}

// Conversions a translator leaves in a text are shown verbatim. In the note, %d and both %s stay
// as written while %% reads as one percent sign. The WEP message appears unchanged, its %s not
// replaced by a key number.
TEST_F(AuthSecuDlgTest, LanguageTextsWithOtherConversionsAreShownAsWritten) {
    // A translator's slip must not make the formatter read what was not passed.
    texts_.IDS_MSGHEXWEPKEYINVALID = "Key %s is bad %n%x";
    texts_.IDS_KEY_LENGTH_DESCRIPTION_HEX = "Hex %d, ASCII %s%s, 100%%";
    AUTH_SECU_DATA record = Record(kAuthShared, kEncryWep);
    Run(record, [&](Dlg& dialog) {
        EXPECT_EQ(dialog.Item(Dlg::kIdKeyLengthNote).Text(), "Hex %d, ASCII %s%s, 100%");
        dialog.Item(kIdOk).Click();
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{"Key %s is bad %n%x"});
}

// ---- Key formats, the hexadecimal filter and the limits ----

TEST_F(AuthSecuDlgTest, KeyFormatsSetTheFilterAndTheLimit) {
    // Key 2 starts in ASCII and key 1 in hex, so both filters and limits can be compared in one
    // dialog.
    AUTH_SECU_DATA record = Record(kAuthShared, kEncryWep);
    record.WepKeyFormat[1] = 1;
    Run(record, [&](Dlg& dialog) {
        Control& hexKey = dialog.Item(Dlg::kIdWepKey1);
        Control& asciiKey = dialog.Item(Dlg::kIdWepKey2);
        EXPECT_EQ(hexKey.LimitText(), 26);
        EXPECT_EQ(asciiKey.LimitText(), 13);
        const int beeps = backend_.beeps;
        // The hex filter accepts 0, 9, a and F and beeps once for each of the five other
        // characters; the ASCII key accepts all five.
        for (char32_t ch : {U'0', U'9', U'a', U'F', U'g', U'-', U' ', U'.', U':'}) hexKey.TypeChar(ch);
        EXPECT_EQ(hexKey.Text(), "09aF");
        EXPECT_EQ(backend_.beeps - beeps, 5);
        for (char32_t ch : {U'g', U'-', U' ', U'.', U':'}) asciiKey.TypeChar(ch);
        EXPECT_EQ(asciiKey.Text(), "g- .:");

        // Switching formats swaps the filter and the limit.
        ChooseFormat(dialog, 0, kWepKeyAscii);
        hexKey.TypeChar(U'z');
        EXPECT_EQ(hexKey.Text(), "09aFz");
        EXPECT_EQ(hexKey.LimitText(), 13);
        ChooseFormat(dialog, 1, kWepKeyHex);
        asciiKey.TypeChar(U'z');
        EXPECT_EQ(asciiKey.Text(), "g- .:");
        EXPECT_EQ(asciiKey.LimitText(), 26);
        EXPECT_TRUE(Messages().empty());
    });
}

// Key 3 holds 26 characters when switched to ASCII, which has a limit of 13. The dialog prompts
// and focuses the edit but still switches. The text is not cut, so OK shows the same prompt again.
TEST_F(AuthSecuDlgTest, AKeyTooLongForItsNewFormatIsPromptedAndStillSwitches) {
    AUTH_SECU_DATA record = Record(kAuthShared, kEncryWep);
    Put(record.WepKey[2], "0123456789abcdef0123456789");
    Run(record, [&](Dlg& dialog) {
        ChooseFormat(dialog, 2, kWepKeyAscii);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter no more than 13 characters."});
        EXPECT_TRUE(dialog.Item(Dlg::kIdWepKey3).HasFocus());
        EXPECT_EQ(dialog.Item(Dlg::kIdWepKey3).LimitText(), 13);
        dialog.Item(Dlg::kIdWepKey3).TypeChar(U'x');  // the ASCII filter is in force
        dialog.Item(kIdOk).Click();
        EXPECT_EQ(Messages().size(), 2u);
        EXPECT_EQ(Messages().back(), "Please enter no more than 13 characters.");
    });
}

// ---- Show Password, the unit button, the default key ----

TEST_F(AuthSecuDlgTest, ShowPasswordIsHiddenUnlessTheSettingIsOn) {
    // The checkbox is shown only when the setting is on, with the same caption either way.
    for (bool setting : {false, true}) {
        api_.m_Settings.showPassword = setting;
        AUTH_SECU_DATA record = Record(kAuthWpa2Psk, kEncryAes);
        Run(record, [&](Dlg& dialog) {
            EXPECT_EQ(dialog.Item(Dlg::kIdShowPassword).IsVisible(), setting);
            EXPECT_EQ(dialog.Item(Dlg::kIdShowPassword).Text(), texts_.IDS_SHOW_PASSWARD);
        });
    }
}

// Clicking unmasks all five key edits and a second click masks them again, with no group's enabled
// state changed.
TEST_F(AuthSecuDlgTest, ShowPasswordUnmasksEveryKeyEditAndKeepsTheirStates) {
    api_.m_Settings.showPassword = true;
    const struct {
        int auth, encry;
        // With WEP the PSK edit is disabled, so focus stays on the checkbox.
        int focusAfter;  // the PSK edit when it can take the keyboard
    } cases[] = {
        {kAuthWpa2Psk, kEncryAes, Dlg::kIdPskKey},
        {kAuthShared, kEncryWep, Dlg::kIdShowPassword},
    };
    const int edits[] = {Dlg::kIdWepKey1, Dlg::kIdWepKey2, Dlg::kIdWepKey3, Dlg::kIdWepKey4, Dlg::kIdPskKey};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auth);
        AUTH_SECU_DATA record = Record(c.auth, c.encry);
        Run(record, [&](Dlg& dialog) {
            const SecurityControlStates before = EnabledStates(dialog);
            dialog.Item(Dlg::kIdShowPassword).Click();
            for (int id : edits) EXPECT_EQ(dialog.Item(id).PasswordChar(), 0u) << id;
            EXPECT_EQ(EnabledStates(dialog), before);
            ExpectGroupsConsistent(dialog);
            EXPECT_TRUE(dialog.Item(c.focusAfter).HasFocus());
            dialog.Item(Dlg::kIdShowPassword).Click();
            for (int id : edits) EXPECT_EQ(dialog.Item(id).PasswordChar(), U'*') << id;
            EXPECT_EQ(EnabledStates(dialog), before);
        });
    }
}

// Presses toggle between 0 and 1. A stored value other than 0 or 1 has no caption and turns into
// 0, so two presses end at 1 rather than back at the stored value.
TEST_F(AuthSecuDlgTest, UnitButtonTogglesAndTwiceReturns) {
    const struct {
        std::uint32_t stored;
        std::string caption;
        std::uint32_t afterOne;
        std::string captionAfterOne;
        std::uint32_t afterTwo;
    } cases[] = {
        {0, "x 10 Seconds", 1, "x 1000 Packets", 0},
        {1, "x 1000 Packets", 0, "x 10 Seconds", 1},
        {5, "", 0, "x 10 Seconds", 1},  // another value has no caption and toggles to 0
    };
    for (const auto& c : cases) {
        for (int presses : {1, 2}) {
            SCOPED_TRACE(testing::Message() << c.stored << " pressed " << presses);
            AUTH_SECU_DATA record = Record(kAuthWpaPsk, kEncryAes);
            Put(record.PskKey, "12345678");
            record.PskKeyLen = 8;
            record.GroupRekeyUnit = c.stored;
            Run(record, [&](Dlg& dialog) {
                Control& unit = dialog.Item(Dlg::kIdGroupRekeyUnit);
                EXPECT_EQ(unit.Text(), c.caption);
                for (int i = 0; i < presses; ++i) unit.Click();
                if (presses == 1) {
                    EXPECT_EQ(unit.Text(), c.captionAfterOne);
                }
                dialog.Item(kIdOk).Click();
            });
            // The unit returned on OK, after one or two presses.
            EXPECT_EQ(record.GroupRekeyUnit, presses == 1 ? c.afterOne : c.afterTwo);
        }
    }
}

// All four keys are filled so any default passes validation. The radio buttons stay exclusive, and
// the dialog's zero-based index becomes the record's DefaultKeyIndex.
TEST_F(AuthSecuDlgTest, KeyButtonsChooseTheDefaultKey) {
    AUTH_SECU_DATA record = Record(kAuthShared, kEncryWep);
    for (int key = 0; key < 4; ++key) Put(record.WepKey[key], "0123456789");
    Run(record, [&](Dlg& dialog) {
        dialog.Item(Dlg::kIdKey4).Click();
        EXPECT_EQ(dialog.m_Values.defaultKeyIndex, 3);
        for (int key = 0; key < 4; ++key) EXPECT_EQ(dialog.Item(Dlg::KeyButtonId(key)).Check(), key == 3 ? 1 : 0);
        dialog.Item(Dlg::kIdKey2).Click();
        for (int key = 0; key < 4; ++key) EXPECT_EQ(dialog.Item(Dlg::KeyButtonId(key)).Check(), key == 1 ? 1 : 0);
        dialog.Item(Dlg::kIdKey4).Click();
        dialog.Item(kIdOk).Click();
    });
    EXPECT_EQ(record.DefaultKeyIndex, 3u);
}

// api_ has only the 802.11n query installed. The dialog is opened, changed and accepted, and no
// trace line may report a missing entry point.
TEST_F(AuthSecuDlgTest, OnlyTheAdapterQueryReachesTheDriver) {
    AUTH_SECU_DATA record = StoredWep();
    Run(record, [&](Dlg& dialog) {
        Choose(dialog, Dlg::kIdAuthType, kAuthWpaPsk);
        dialog.Item(Dlg::kIdPskKey).SetText("12345678");
        dialog.Item(kIdOk).Click();
    });
    EXPECT_GT(g_is80211nCalls, 0);
    for (const std::string& line : platform_.debugLines) {
        EXPECT_EQ(line.find("missing entry point"), std::string::npos) << line;
    }
}

}  // namespace
