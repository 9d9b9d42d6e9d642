/*
 * A property page that edits the access point configuration record. ReadConfigFromRegistry copies
 * the record read through m_context.api into members, and DoDataExchange with ExchangeCodes moves
 * those members to and from the controls. On Apply, WriteConfigToRegistryAndSetOid builds a fresh
 * record and its companion from the members. The selected band decides which region list, rates,
 * channels and 802.11n controls appear; a region change re-queries the channel arrays, and a
 * channel change rebuilds the extension list and settles the 40 MHz box. A timer that runs only
 * while the page is active re-applies the 802.11n visibility for the selected band. g_b11nMode,
 * the two 40 MHz flags and m_bExtChannelAvailable are shared by these handlers, so the order of
 * calls within each handler matters.
 */
#include "config/config_page.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "config/ap_config_record.h"
#include "core/format.h"
#include "core/trace.h"
#include "core/value_helpers.h"
#include "toolkit/combo_items.h"
#include "toolkit/exchange.h"
#include "ui/combo_resize_width.h"

using namespace zelvin::tk;

// Set to 1 by OnInitDialog when the stored mode is an 802.11n code, and exchanged with the
// kId11nMode box; the mode lookups, the timer and the visibility rules read it. It is declared
// outside the anonymous namespace, so it has external linkage.
int g_b11nMode = 0;

namespace {

// The SSID field's size as an int, the type dx.MaxBytes takes.
constexpr int kMaxSsidBytesInt = static_cast<int>(kMaxSsidBytes);

// The controls that only an 802.11n mode shows, the 40 MHz box apart.
constexpr int kHtControls[] = {
    CConfigPage::kIdHtFrame,  CConfigPage::kIdHtModeLabel, CConfigPage::kIdHtModeMM,
    CConfigPage::kIdHtModeGF, CConfigPage::kIdGiLabel,     CConfigPage::kIdGiLong,
    CConfigPage::kIdGiAuto,   CConfigPage::kIdStbcLabel,   CConfigPage::kIdStbcNone,
    CConfigPage::kIdStbcAuto, CConfigPage::kIdMcsLabel,    CConfigPage::kIdMcs,
    CConfigPage::kIdExtChannelLabel, CConfigPage::kIdExtChannel, CConfigPage::kIdHtTxRate,
};

// Layout in dialog units: a label column and a field column on the left, the
// region and 802.11n frames on the right, the page's buttons below.
namespace geometry {
constexpr int kPageWidth = 276;
constexpr int kPageHeight = 190;
constexpr int kLabelX = 7;
constexpr int kLabelWidth = 78;
constexpr int kFieldX = 88;
constexpr int kFieldWidth = 49;
constexpr int kRightX = 143;
constexpr int kRightWidth = 126;
constexpr int kButtonX = 205;
constexpr int kButtonWidth = 64;
// Each left-column row sits 16 units below the one before it, starting at kFirstLeftRow; its label
// sits 2 units lower than its field.
constexpr int kRowPitch = 16;
constexpr int kFirstLeftRow = 40;
// The height given to drop-down lists in place of an edit's 12.
constexpr int kComboDrop = 80;
}  // namespace geometry

// Adds every control once, in the order listed, by chaining Add and AddHidden; the ids are the
// ones CConfigPage's handlers look up with Item.
DialogLayout ConfigLayout() {
    using namespace geometry;
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_TAB_CONFIG);
    layout.cx = kPageWidth;
    layout.cy = kPageHeight;

    // SSID and band, across the page.
    layout.Add(CConfigPage::kIdSsidLabel, ControlKind::Static, uikey::IDS_SSID, kLabelX, 9, kLabelWidth, 8)
        .Add(CConfigPage::kIdSsid, ControlKind::Edit, "", kFieldX, 7, 111, 12)
        .Add(CConfigPage::kIdUseMacAddress, ControlKind::Button, uikey::IDS_USE_MAC_ADDRESS, kButtonX, 6,
             kButtonWidth, 14)
        .Add(CConfigPage::kIdWirelessModeLabel, ControlKind::Static, uikey::IDS_WIRELESSMODE, kLabelX, 25,
             kLabelWidth, 8)
        .Add(CConfigPage::kIdWirelessMode, ControlKind::DropDownList, "", kFieldX, 23, kFieldWidth, kComboDrop,
             kVerticalScroll)
        .AddHidden(CConfigPage::kId11nMode, ControlKind::CheckBox, "11N mode", kRightX, 24, 58, 10)
        .Add(CConfigPage::kIdSecurity, ControlKind::Button, uikey::IDS_TAB_AUTHSEC, kButtonX, 22, kButtonWidth,
             14);

    // The left column: one label and one field a row.
    struct Row {
        int labelId;
        TextKey caption;
        int fieldId;
        ControlKind kind;
        uint32_t style;
    };
    // Rows land at y 40, 56, 72, 88, 104 and 120, leaving y at 136 after the loop.
    const Row rows[] = {
        {CConfigPage::kIdChannelLabel, uikey::IDS_CHANNEL, CConfigPage::kIdChannel, ControlKind::DropDownList,
         kVerticalScroll},
        {CConfigPage::kIdBeaconLabel, uikey::IDS_BEACON, CConfigPage::kIdBeacon, ControlKind::Edit, kNumber},
        {CConfigPage::kIdTxPowerLabel, uikey::IDS_SYS_TXPOWER, CConfigPage::kIdTxPower,
         ControlKind::DropDownList, kVerticalScroll},
        {CConfigPage::kIdIdleTimeLabel, uikey::IDS_CONFIGPAGE_IDLETIME, CConfigPage::kIdIdleTime,
         ControlKind::Edit, kStyleNone},
        // The two rows the band rules hide come last, so a hidden row leaves
        // no hole between the others.
        {CConfigPage::kIdTxRateLabel, uikey::IDS_TXRATE, CConfigPage::kIdTxRate, ControlKind::DropDownList,
         kVerticalScroll},
        {CConfigPage::kIdBgProtectionLabel, uikey::IDS_BGPROTECTION, CConfigPage::kIdBgProtection,
         ControlKind::DropDownList, kVerticalScroll},
    };
    int y = kFirstLeftRow;
    for (const Row& row : rows) {
        const bool isEdit = row.kind == ControlKind::Edit;
        layout.Add(row.labelId, ControlKind::Static, row.caption, kLabelX, y + 2, kLabelWidth, 8)
            .Add(row.fieldId, row.kind, "", kFieldX, y, kFieldWidth, isEdit ? 12 : kComboDrop, row.style);
        y += kRowPitch;
    }
    // One extra unit puts the three check boxes at 137, 149 and 161.
    y += 1;
    // The 40 MHz box last: it is the one the band rules hide.
    layout.Add(CConfigPage::kIdNoForwarding, ControlKind::CheckBox, uikey::IDS_NO_FORWARDING, kLabelX, y, 134, 10)
        .Add(CConfigPage::kIdHideSsid, ControlKind::CheckBox, uikey::IDS_HIDE_SSID, kLabelX, y + 12, 134, 10)
        .Add(CConfigPage::kIdAllowBw40, ControlKind::CheckBox, uikey::IDS_ALLOW_BW40_CAPABILITY, kLabelX, y + 24,
             134, 10);

    // Country regions: only the selected band's list shows, in the same place.
    const int regionLabelX = kRightX + 6;
    const int regionListX = kRightX + 36;
    // With kRightX 143 the list starts at 179 and is 143 + 126 - 6 - 179 = 84 wide, ending 6 units
    // inside the frame. Both region lists share this spot, and ShowBandControls decides which one
    // shows.
    const int regionListWidth = kRightX + kRightWidth - 6 - regionListX;
    layout.Add(CConfigPage::kIdRegionFrame, ControlKind::GroupBox, uikey::IDS_COUNTRY_REGION, kRightX, 37,
               kRightWidth, 29)
        .Add(CConfigPage::kIdRegion24GLabel, ControlKind::Static, "2.4GHz", regionLabelX, 51, 28, 8)
        .Add(CConfigPage::kIdRegion24G, ControlKind::DropDownList, "", regionListX, 49, regionListWidth, 100,
             kVerticalScroll)
        .Add(CConfigPage::kIdRegion5GLabel, ControlKind::Static, "5GHz ", regionLabelX, 51, 28, 8)
        .Add(CConfigPage::kIdRegion5G, ControlKind::DropDownList, "", regionListX, 49, regionListWidth, 100,
             kVerticalScroll);

    // 802.11n settings.
    const int htLabelX = kRightX + 6;
    const int htFieldX = kRightX + 47;
    const int htFieldWidth = kRightX + kRightWidth - 6 - htFieldX;
    const int radioWidth = htFieldWidth / 2 - 2;
    // htFieldX is 190 and htFieldWidth is 73. Each radio is 73 / 2 - 2 = 34 wide and the second
    // starts at 190 + 36 + 2 = 228, so the pair has a 4-unit gap and ends at 262.
    const int secondRadioX = htFieldX + htFieldWidth / 2 + 2;
    layout.Add(CConfigPage::kIdHtFrame, ControlKind::GroupBox, "HT Physical Mode", kRightX, 69, kRightWidth, 99)
        .Add(CConfigPage::kIdHtModeLabel, ControlKind::Static, "HT Mode", htLabelX, 82, 40, 8)
        .Add(CConfigPage::kIdHtModeMM, ControlKind::RadioButton, "MM", htFieldX, 81, radioWidth, 10, kGroup)
        .Add(CConfigPage::kIdHtModeGF, ControlKind::RadioButton, "GF", secondRadioX, 81, radioWidth, 10)
        .Add(CConfigPage::kIdGiLabel, ControlKind::Static, "GI", htLabelX, 95, 40, 8)
        .Add(CConfigPage::kIdGiLong, ControlKind::RadioButton, "long", htFieldX, 94, radioWidth, 10, kGroup)
        .Add(CConfigPage::kIdGiAuto, ControlKind::RadioButton, "Auto", secondRadioX, 94, radioWidth, 10)
        .Add(CConfigPage::kIdStbcLabel, ControlKind::Static, "STBC", htLabelX, 108, 40, 8)
        .Add(CConfigPage::kIdStbcNone, ControlKind::RadioButton, "None", htFieldX, 107, radioWidth, 10, kGroup)
        .Add(CConfigPage::kIdStbcAuto, ControlKind::RadioButton, "Auto", secondRadioX, 107, radioWidth, 10)
        .Add(CConfigPage::kIdMcsLabel, ControlKind::Static, "MCS", htLabelX, 122, 40, 8)
        .Add(CConfigPage::kIdMcs, ControlKind::DropDownList, "", htFieldX, 120, htFieldWidth, kComboDrop,
             kGroup | kVerticalScroll)
        .Add(CConfigPage::kIdExtChannelLabel, ControlKind::Static, "Ext Channel", htLabelX, 137, 40, 8)
        .Add(CConfigPage::kIdExtChannel, ControlKind::DropDownList, "", htFieldX, 135, htFieldWidth, kComboDrop,
             kVerticalScroll)
        .Add(CConfigPage::kIdHtTxRate, ControlKind::Static, "Tx Rate:", htLabelX, 153, kRightWidth - 12, 8);

    // The page's buttons, bottom right.
    const int buttonWidth = 50;
    const int buttonGap = 4;
    // The row ends at 269: Apply starts at 219, Cancel at 165 and Default at 111, each 50 wide
    // with 4 units between them.
    const int buttonsRight = kRightX + kRightWidth;
    layout.Add(CConfigPage::kIdDefault, ControlKind::Button, uikey::IDS_DEFAULT,
               buttonsRight - 3 * buttonWidth - 2 * buttonGap, 172, buttonWidth, 14)
        .Add(CConfigPage::kIdCancel, ControlKind::Button, uikey::IDS_CANCEL,
             buttonsRight - 2 * buttonWidth - buttonGap, 172, buttonWidth, 14)
        .Add(CConfigPage::kIdApply, ControlKind::Button, uikey::IDS_APPLY, buttonsRight - buttonWidth, 172,
             buttonWidth, 14);
    // Sharing and backing up, bottom left, apart from the buttons that act on
    // the page's values: a little narrower, so five buttons fit the row.
    const int sideButtonWidth = 48;
    const int sideButtonGap = 3;
    // Share spans 7 to 55 and Backup 58 to 106, leaving five units before Default at 111.
    layout.Add(CConfigPage::kIdShare, ControlKind::Button, uikey::IDS_SHARE, kLabelX, 172, sideButtonWidth, 14)
        .Add(CConfigPage::kIdBackup, ControlKind::Button, uikey::IDS_BACKUP, kLabelX + sideButtonWidth + sideButtonGap,
             172, sideButtonWidth, 14);

    // Never shown: their members pass the record's fields through unchanged.
    layout.AddHidden(CConfigPage::kIdShortSlot, ControlKind::CheckBox, uikey::IDS_SHORT_SLOT, kLabelX, 175, 60, 10)
        .AddHidden(CConfigPage::kIdAutoChannel, ControlKind::CheckBox, uikey::IDS_AUTOCHANNEL, kLabelX, 175, 60, 10)
        .AddHidden(CConfigPage::kIdTxBurst, ControlKind::CheckBox, uikey::IDS_TX_BURST, kLabelX, 175, 60, 10)
        .AddHidden(CConfigPage::kIdTurboRate, ControlKind::CheckBox, uikey::IDS_TURBO_RATE, kLabelX, 175, 60, 10)
        .AddHidden(CConfigPage::kIdPreambleLabel, ControlKind::Static, uikey::IDS_SYS_PREAMBLE, kLabelX, 175, 60, 8)
        .AddHidden(CConfigPage::kIdPreamble, ControlKind::DropDownList, "", kLabelX, 175, 60, kComboDrop)
        .AddHidden(CConfigPage::kIdRtsLabel, ControlKind::Static, uikey::IDS_SYS_CHECK_RTS, kLabelX, 175, 60, 8)
        .AddHidden(CConfigPage::kIdRts, ControlKind::Edit, "", kLabelX, 175, 60, 12, kNumber)
        .AddHidden(CConfigPage::kIdFragLabel, ControlKind::Static, uikey::IDS_SYS_CHECK_FRAG, kLabelX, 175, 60, 8)
        .AddHidden(CConfigPage::kIdFrag, ControlKind::Edit, "", kLabelX, 175, 60, 12, kNumber);
    return layout;
}

// The leading decimal digits of a text, 0 when it has none; a value too
// large for int counts as INT_MAX (it is out of every range anyway).
int LeadingDigitsValue(const std::string& text) {
    // The running value is capped at INT32_MAX after each digit, so value * 10 + 9 never leaves
    // long long's range. "12ab" gives 12, "" gives 0 and "99999999999" gives 2147483647.
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min<long long>(value * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<int>(value);
}

bool InRange(const std::string& text, int minValue, int maxValue) {
    // The range test sees only the leading digits, so IsDecString must also accept the text as a
    // whole.
    const int value = LeadingDigitsValue(text);
    return value >= minValue && value <= maxValue && IsDecString(text);
}

}  // namespace

// The framework page is built from ConfigLayout. The three callbacks are moved in and may be
// empty; OnButtonSecurity and the share and backup cases test them before calling.
CConfigPage::CConfigPage(const PageContext& context, SecurityDialogRunner securityDialog, PageAction share,
                         PageAction backup)
    : PropertyPage(ConfigLayout()),
      m_context(context),
      m_securityDialog(std::move(securityDialog)),
      m_share(std::move(share)),
      m_backup(std::move(backup)) {
    // These defaults hold until ReadConfigFromRegistry replaces m_strMCS and the whole m_AuthSecu
    // block during OnInitDialog.
    m_strMCS = m_context.text.IDS_AUTO;
    m_AuthSecu.EncryStatus = 1;
    m_AuthSecu.GroupRekeyInterval = 60;
}

// --- Small helpers ------------------------------------------------------------

BandTexts CConfigPage::Bands() const { return {m_context.text.IDS_PHY_24G, m_context.text.IDS_PHY_5G}; }

// Asks the library on every call; no answer is kept.
bool CConfigPage::AdapterSupports11n() { return m_context.api.NVAP_Is80211NSupport() != 0; }

bool CConfigPage::ElevenNModeApplies() {
    // The write path packs HT_PhyMode only when this combined rule holds.
    return ElevenNApplies(AdapterSupports11n(), m_context.api.m_Settings.select11nDialog, g_b11nMode != 0);
}

int CConfigPage::GetWirelessModeCode(const std::string& text) {
    return ::GetWirelessModeCode(text, Bands(), ElevenNModeApplies());
}

std::string CConfigPage::GetWirelessModeText(int code) {
    // Naming a code uses a looser test than GetWirelessModeCode: adapter support or the global
    // flag, without the select11nDialog setting.
    return ::GetWirelessModeText(code, Bands(), AdapterSupports11n() || g_b11nMode != 0);
}

int CConfigPage::GetMcsValue(const std::string& text) const { return ::GetMcsValue(text, m_context.text.IDS_AUTO); }

// Reads the band list's current text, which can differ from m_strWirelessMode until an exchange or
// OnSelchangeWirelessMode copies it.
int CConfigPage::SelectedModeCode() { return GetWirelessModeCode(Item(kIdWirelessMode).Text()); }

std::optional<std::string> CConfigPage::SelectedText(int id) {
    Control& list = Item(id);
    const int selected = list.Selection();
    // No selection gives nullopt, which callers treat as "keep the member as it is".
    if (selected == kNoItem) return std::nullopt;
    return list.ItemText(selected);
}

int CConfigPage::SelectedChannel() {
    const std::optional<std::string> text = SelectedText(kIdChannel);
    // -1 stands for no selected channel; OnSelchangeChannel and EnableOrDisableAllowBW40 test or
    // pass it.
    return text ? LeadingNumber(*text) : -1;
}

void CConfigPage::ShowMessage(const std::string& text) {
    ShowMessageBox(text, m_context.text.IDS_APCONFIGMSG, kMbOk | kMbIconExclamation);
}

// Views of the channel arrays bounded by the counts that QueryChannels stored.
BandChannels CConfigPage::Channels24G() const { return BoundedChannels(m_Channels24G, m_n24GhzIndex); }
BandChannels CConfigPage::Channels5G() const { return BoundedChannels(m_Channels5G, m_n52GhzIndex); }

void CConfigPage::QueryChannels(int region24G, int region5G) {
    // Both arrays are zeroed before the call, so entries the library leaves unwritten read as 0.
    std::memset(m_Channels5G, 0, sizeof m_Channels5G);
    std::memset(m_Channels24G, 0, sizeof m_Channels24G);
    int count24G = 0;
    int count5G = 0;
    m_context.api.NVAP_GetCountryChannel(m_Channels5G, m_Channels24G, &count24G, &count5G, region24G, region5G);
    // The library's counts are its word only up to the arrays' size.
    m_n24GhzIndex = std::clamp(count24G, 0, kMaxChannelsPerBand);
    // A count of -1 becomes 0, and a count above kMaxChannelsPerBand becomes kMaxChannelsPerBand.
    m_n52GhzIndex = std::clamp(count5G, 0, kMaxChannelsPerBand);
}

// --- Initialisation -------------------------------------------------------------

bool CConfigPage::OnInitDialog() {
    // 1. The framework's initialisation, the 5 GHz list as created, the rate table.
    const bool result = PropertyPage::OnInitDialog();
    // The 5 GHz list starts with CreatedRegionList5G's entries; FillRegionLists replaces them only
    // for a known model.
    for (const RegionEntry& entry : CreatedRegionList5G()) {
        AddComboItemWithData(Item(kIdRegion5G), entry.label, entry.code);
    }
    CResizeWidthComboBox().Attach(*this, kIdRegion24G);
    CResizeWidthComboBox().Attach(*this, kIdRegion5G);
    m_HTTable.InitTable();
    // 2.
    m_strWirelessMode = m_context.text.IDS_PHY_24G;
    // These defaults and the band text are replaced in step 12 by whatever the record holds.
    m_bAllowBW40Capability = 1;
    bAllowBW40Capability = 1;
    // 3. Buttons and check boxes took their captions from the text table
    // when the window was made. 4.
    LoadCountryRegion();
    // 5.
    QueryCountryRegionAndEnableRegionControls();
    // 6.
    const CUISTR& text = m_context.text;
    m_strWirelessModeLabel = text.IDS_WIRELESSMODE;
    m_strBgProtectionLabel = text.IDS_BGPROTECTION;
    m_strTxPowerLabel = text.IDS_SYS_TXPOWER;
    m_strTxRateCaption = text.IDS_TXRATE;
    m_strChannelLabel = text.IDS_CHANNEL;
    m_strSsidLabel = text.IDS_SSID;
    m_strPreambleLabel = text.IDS_SYS_PREAMBLE;
    m_strFragLabel = text.IDS_SYS_CHECK_FRAG;
    m_strRtsLabel = text.IDS_SYS_CHECK_RTS;
    m_strBeaconLabel = text.IDS_BEACON;
    // 7. to 10.
    FillFixedLists();
    // 11.
    unsigned char mac[6] = {};
    // The MAC is read before the record but used only in step 20.
    m_context.api.NVAP_GetMacAddrs(mac);
    // 12.
    ReadConfigFromRegistry();
    // 13.
    const bool offer11nBox = AdapterSupports11n() && m_context.api.m_Settings.select11nDialog;
    // The 11n box is offered only when the adapter supports 802.11n and the select11nDialog
    // setting is on; its state then follows the stored mode.
    Item(kId11nMode).Show(offer11nBox);
    g_b11nMode = IsHtMode(m_nStoredWirelessMode) ? 1 : 0;
    Item(kId11nMode).SetCheck(g_b11nMode);
    HideHtControls();
    // 14.
    SelectWirelessModeEntry();
    // 15.
    FillMcsCombo();
    // 16.
    QueryChannels(m_nCountryRegion_11BG, m_nCountryRegion_11A);
    // 17.
    ApplyAutoChannelRule();
    // 18.
    UpdateData(false);
    // 19.
    OnSelchangeWirelessMode();
    // 20.
    m_strMacSsid = FormatString("AP%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return result;
}

// Builds both region lists. It gets the custom region's channels, then the device model and
// 802.11h support, then the labels, and trims the labels to the highest region the hardware
// reports.
void CConfigPage::LoadCountryRegion() {
    // Overwrites the channel arrays; OnInitDialog re-queries them for the stored regions
    // afterwards.
    QueryChannels(kCustomRegion, kCustomRegion);
    const BandChannels custom24G = Channels24G();
    const BandChannels custom5G = Channels5G();

    int modelNumber = 0;
    std::optional<int> model;
    // The model counts only when the call returns nonzero; otherwise it stays empty.
    if (m_context.api.NVAP_GetCurrentDeviceModel(&modelNumber) != 0) model = modelNumber;
    // 802.11h support is asked for only for models 0 to 8.
    const bool ieee80211h = model && *model >= 0 && *model <= 8 && m_context.api.NVAP_CheckIEEE80211H() != 0;

    const RegionLabels built = BuildRegionLabels(custom24G, custom5G, model, ieee80211h);
    m_bCustomRegion24G = built.customRegion24G ? 1 : 0;
    m_bCustomRegion5G = built.customRegion5G ? 1 : 0;

    unsigned regions = 0;
    int supportsA = 0;
    int supportsBG = 0;
    m_context.api.NVAP_QueryCountryRegion(&regions, &supportsA, &supportsBG);
    const unsigned maxBG = HighestRegion24G(regions);
    const unsigned maxA = HighestRegion5G(regions);

    const RegionList shown24G = EntriesToShow(built.labels24G, built.customRegion24G, maxBG);
    TraceOut("[Zelvin] CConfigPage::LoadCountryRegion: nMaxCountryRegion_A = %d\n", static_cast<int>(maxA));
    const RegionList shown5G = EntriesToShow(built.labels5G, built.customRegion5G, maxA);
    // Traces the 5 GHz label count when the reported maximum is 0 or the labels do not reach it;
    // the lists are filled either way.
    if (!(maxA != 0 && std::size_t{maxA} + 1 <= built.labels5G.size())) {
        TraceOut("[Zelvin] CConfigPage::LoadCountryRegion: nSizeCountryRegion_A = %d\n",
                 static_cast<int>(built.labels5G.size()));
    }
    FillRegionLists(shown24G, shown5G, model, ieee80211h);
}

void CConfigPage::FillRegionLists(const RegionList& shown24G, const RegionList& shown5G, std::optional<int> model,
                                  bool ieee80211h) {
    Control& list24G = Item(kIdRegion24G);
    list24G.ClearItems();
    for (const RegionEntry& entry : shown24G) AddComboItemWithData(list24G, entry.label, entry.code);

    // The 2.4 GHz list is always rebuilt; the 5 GHz list only for a model from 0 to 8.
    const bool knownModel = model && *model >= 0 && *model <= 8;
    if (!knownModel) return;  // the list stays as created
    Control& list5G = Item(kIdRegion5G);
    list5G.ClearItems();
    for (const RegionEntry& entry : RegionList5GFor(model, ieee80211h, shown5G)) {
        AddComboItemWithData(list5G, entry.label, entry.code);
    }
}

void CConfigPage::QueryCountryRegionAndEnableRegionControls() {
    // Stores the band support in HWsupportsA and HWsupportBG, which later handlers also refresh
    // and read.
    m_context.api.NVAP_QueryCountryRegion(&m_nQueryCountryRegion, &HWsupportsA, &HWsupportBG);
    const bool show = m_context.api.m_Settings.showCountryRegion;
    const bool enable24G = HWsupportBG != 0 && show;
    const bool enable5G = HWsupportsA != 0 && show;
    Item(kIdRegion24G).Enable(enable24G);
    Item(kIdRegion5G).Enable(enable5G);
    // The frame is enabled only when both lists are.
    Item(kIdRegionFrame).Enable(enable24G && enable5G);
    // Without 802.11a support the 5 GHz label and list are hidden as well as disabled.
    if (m_context.api.NVAP_Is80211ASupport() == 0) {
        Item(kIdRegion5GLabel).Show(false);
        Item(kIdRegion5G).Show(false);
    }
}

// Entry order matters because the exchange uses ComboIndex: protection entries 0, 1 and 2 are the
// codes held in m_nBGProtection, and the same holds for preamble and power.
void CConfigPage::FillFixedLists() {
    const CUISTR& text = m_context.text;
    Control& protection = Item(kIdBgProtection);
    protection.ClearItems();
    for (const std::string* entry : {&text.IDS_AUTO, &text.IDS_ON, &text.IDS_OFF}) protection.AddItem(*entry);
    protection.Select(m_nBGProtection);

    Control& preamble = Item(kIdPreamble);
    preamble.ClearItems();
    for (const std::string* entry : {&text.IDS_SYS_LONG, &text.IDS_SYS_SHORT}) preamble.AddItem(*entry);
    preamble.Select(m_nTxPreamble);

    Control& power = Item(kIdTxPower);
    power.ClearItems();
    for (const std::string* entry :
         {&text.IDS_100PERCENT, &text.IDS_75PERCENT, &text.IDS_50PERCENT, &text.IDS_25PERCENT, &text.IDS_LOWEST}) {
        power.AddItem(*entry);
    }
    power.Select(m_nTxPower);

    Control& band = Item(kIdWirelessMode);
    band.ClearItems();
    band.AddItem(text.IDS_PHY_24G);
    // The 5 GHz band entry exists only when the library reports 802.11a support.
    if (m_context.api.NVAP_Is80211ASupport() != 0) band.AddItem(text.IDS_PHY_5G);
}

void CConfigPage::SelectWirelessModeEntry() {
    Control& band = Item(kIdWirelessMode);
    // An empty name skips the search; an empty name or no match selects the first entry.
    const int found = m_strWirelessMode.empty() ? kNoItem : band.FindPrefix(m_strWirelessMode);
    band.Select(found == kNoItem ? 0 : found);
}

void CConfigPage::ApplyAutoChannelRule() {
    if (const auto mcs = SelectedText(kIdMcs)) m_strMCS = *mcs;
    // The channel list is disabled while the hidden auto-channel box reads exactly 1.
    Item(kIdChannel).Enable(Item(kIdAutoChannel).Check() != 1);
}

// --- Reading the stored configuration ---------------------------------------------

void CConfigPage::ReadConfigFromRegistry() {
    AP_CONFIG_DATA record;
    // Zeroed before the read, so any field the library leaves unset reads as 0.
    std::memset(&record, 0, sizeof record);
    m_context.api.NVAP_ReadConfigData(&record);

    m_strSSID = SsidFromRecord(record);
    // The raw code is kept; OnInitDialog derives g_b11nMode from it.
    m_nStoredWirelessMode = static_cast<int>(record.WirelessMode);
    m_strWirelessMode = GetWirelessModeText(static_cast<int>(record.WirelessMode));
    // The channel is kept as text, so the loading exchange can match it exactly in the channel
    // list.
    const int channel = m_context.api.NVAP_FrequencyToChannel(record.lFreq);
    m_strChannel = std::to_string(channel);

    // m_bAllowBW40Capability holds the raw bAllowBW40, while bAllowBW40Capability holds
    // RememberedBw40's choice; the region handler offers the latter to the box.
    m_bAllowBW40Capability = static_cast<int>(record.bAllowBW40);
    bAllowBW40Capability = RememberedBw40(record);

    const HtPhyModeFields ht = UnpackHtPhyMode(record.HT_PhyMode);
    m_nGI = static_cast<int>(ht.GI);
    m_nSTBC = static_cast<int>(ht.STBC);
    m_nHTMode = static_cast<int>(ht.HTMODE);
    // MCS 33 is the automatic choice and shows as the IDS_AUTO text; any other value shows as its
    // number.
    m_strMCS = ht.MCS == kMcsAuto ? m_context.text.IDS_AUTO : std::to_string(ht.MCS);
    m_strExtChannel = ExtChannelTextFromRecord(m_bAllowBW40Capability, ht.EXTCHA, channel);

    m_nTXRate = static_cast<int>(record.nTXRate);
    m_nTxPower = static_cast<int>(record.nTxPower);
    m_nBGProtection = static_cast<int>(record.nBGProtection);
    // The saved copy lets DecideModeControls restore the protection value after a band change.
    m_nSavedBGProtection = m_nBGProtection;
    m_nCountryRegion_11BG = static_cast<int>(record.CountryRegion_11BG);
    m_nCountryRegion_11A = static_cast<int>(record.CountryRegion_11A);
    m_nTxPreamble = static_cast<int>(record.nTxPreamble);
    m_nBeaconPeriod = static_cast<int>(record.nBeaconPeriod);
    m_nRTSThreshold = static_cast<int>(record.nRTSThreshold);
    m_nFragThreshold = static_cast<int>(record.nFragThreshold);
    m_bTxBurst = static_cast<int>(record.bTxBurst);
    m_bTurboRate = static_cast<int>(record.bTurboRate);
    m_bNoForwarding = static_cast<int>(record.bNoForwarding);
    m_bHideSSID = static_cast<int>(record.bHideSSID);
    m_bShortSlot = static_cast<int>(record.bShortSlot);
    m_bAutoChannelSelect = static_cast<int>(record.bAutoChannelSelect);

    // The PSK is kept by its bounded length, and the RADIUS and WEP keys are cut after their text.
    m_AuthSecu = AuthSecuFromLibrary(record.AuthSecuData);
    m_nIdleTime = static_cast<int>(record.nIdleTime);
    // Pushes the members to the controls; the band list is not among them, because DoDataExchange
    // reads it only when saving.
    UpdateData(false);
}

// --- Exchange -----------------------------------------------------------------------

void CConfigPage::DoDataExchange(DataExchange& dx) {
    dx.Text(kIdSsid, m_strSSID);
    // An SSID longer than the field is refused here, which makes UpdateData(true) fail in
    // OnButtonApply.
    dx.MaxBytes(kIdSsid, m_strSSID, kMaxSsidBytesInt);
    dx.ComboIndex(kIdPreamble, m_nTxPreamble);
    dx.Text(kIdBeacon, m_nBeaconPeriod);
    dx.Range(kIdBeacon, m_nBeaconPeriod, kMinBeaconPeriod, kMaxBeaconPeriod);
    dx.Text(kIdFrag, m_nFragThreshold);
    dx.Text(kIdRts, m_nRTSThreshold);
    dx.Check(kIdTxBurst, m_bTxBurst);
    dx.Check(kIdNoForwarding, m_bNoForwarding);
    dx.Check(kIdHideSsid, m_bHideSSID);
    dx.Check(kIdTurboRate, m_bTurboRate);
    dx.Check(kIdShortSlot, m_bShortSlot);
    // The band list is read here but selected only where the page says so.
    if (dx.Saving()) dx.ComboText(kIdWirelessMode, m_strWirelessMode);
    dx.ComboIndex(kIdBgProtection, m_nBGProtection);
    dx.Check(kIdAutoChannel, m_bAutoChannelSelect);
    dx.ComboIndex(kIdTxPower, m_nTxPower);
    dx.Text(kIdIdleTime, m_nIdleTime);
    dx.Radio(kIdStbcNone, m_nSTBC);
    dx.Radio(kIdGiLong, m_nGI);
    dx.Radio(kIdHtModeMM, m_nHTMode);
    dx.ComboText(kIdMcs, m_strMCS);
    dx.ComboText(kIdExtChannel, m_strExtChannel);
    dx.Check(kIdAllowBw40, m_bAllowBW40Capability);
    dx.Check(kId11nMode, g_b11nMode);
    // Shows the 802.11n rate text that UpdateTxRateLabel built; the label texts below were set in
    // step 6 of OnInitDialog.
    dx.Text(kIdHtTxRate, m_strTxRateLabel);
    dx.Text(kIdWirelessModeLabel, m_strWirelessModeLabel);
    dx.Text(kIdBgProtectionLabel, m_strBgProtectionLabel);
    dx.Text(kIdTxPowerLabel, m_strTxPowerLabel);
    dx.Text(kIdTxRateLabel, m_strTxRateCaption);
    dx.Text(kIdChannelLabel, m_strChannelLabel);
    dx.Text(kIdSsidLabel, m_strSsidLabel);
    dx.Text(kIdPreambleLabel, m_strPreambleLabel);
    dx.Text(kIdFragLabel, m_strFragLabel);
    dx.Text(kIdRtsLabel, m_strRtsLabel);
    dx.Text(kIdBeaconLabel, m_strBeaconLabel);
    // The page's own part runs even when a framework check has failed.
    ExchangeCodes(dx);
}

// Moves what the framework exchange does not cover: the channel and MCS texts, the legacy rate
// code and the two region codes held as item data.
void CConfigPage::ExchangeCodes(DataExchange& dx) {
    Control& channel = Item(kIdChannel);
    Control& rate = Item(kIdTxRate);
    Control& region24G = Item(kIdRegion24G);
    Control& region5G = Item(kIdRegion5G);
    if (dx.Saving()) {
        // With an empty list or no selection, m_strChannel and m_strMCS keep their last values.
        if (channel.ItemCount() > 0) {
            if (const auto text = SelectedText(kIdChannel)) m_strChannel = *text;
        }
        if (Item(kIdMcs).ItemCount() > 0) {
            if (const auto text = SelectedText(kIdMcs)) m_strMCS = *text;
        }
        // No selection counts as the first entry.
        auto codeOf = [](Control& list, int& code) {
            const int selected = list.Selection();
            int data = 0;
            GetComboItemData(list, selected == kNoItem ? 0 : selected, data);
            // The index returned, possibly kNoItem, is used only by the traces.
            if (list.ItemCount() > 0) code = data;  // an empty list leaves the code as it was
            return selected;
        };
        int index = codeOf(rate, m_nTXRate);
        TraceOut("[Zelvin] CConfigPage::UpdateData(TRUE): CBGetItem <--- nSelIndex = %d, m_nTXRate = %d\n", index,
                 m_nTXRate);
        index = codeOf(region24G, m_nCountryRegion_11BG);
        TraceOut("[Zelvin] CConfigPage::UpdateData(TRUE): CBGetItem <--- m_CountryRegionCtrl_11BG.nSelIndex = %d, "
                 "m_nCountryRegion_11BG = %d\n",
                 index, m_nCountryRegion_11BG);
        index = codeOf(region5G, m_nCountryRegion_11A);
        TraceOut("[Zelvin] CConfigPage::UpdateData(TRUE): CBGetItem <--- m_CountryRegionCtrl_11A.nSelIndex = %d, "
                 "m_nCountryRegion_11A = %d\n",
                 index, m_nCountryRegion_11A);
        return;
    }
    // Loading selects a channel only on an exact text match; otherwise the list keeps its current
    // selection.
    if (channel.ItemCount() > 0) {
        const int found = channel.FindExact(m_strChannel);
        if (found != kNoItem) channel.Select(found);
    }
    int found = FindComboItemByData(rate, m_nTXRate);
    // A code missing from the list selects the first entry, and the next save reads that entry's
    // code. For example, a rate code absent from a 5 GHz rate list becomes that list's first code.
    rate.Select(found == kNoItem ? 0 : found);
    TraceOut("[Zelvin] CConfigPage::UpdateData(FALSE): SetCurSel(%d), m_nTXRate = %d\n", found, m_nTXRate);
    found = FindComboItemByData(region24G, m_nCountryRegion_11BG);
    region24G.Select(found == kNoItem ? 0 : found);
    TraceOut("[Zelvin] CConfigPage::UpdateData(FALSE): m_CountryRegionCtrl_11BG.SetCurSel(%d), "
             "m_nCountryRegion_11BG = %d\n",
             found, m_nCountryRegion_11BG);
    found = FindComboItemByData(region5G, m_nCountryRegion_11A);
    region5G.Select(found == kNoItem ? 0 : found);
    TraceOut("[Zelvin] CConfigPage::UpdateData(FALSE): m_CountryRegionCtrl_11A.SetCurSel(%d), "
             "m_nCountryRegion_11A = %d\n",
             found, m_nCountryRegion_11A);
}

// --- Activation and the page timer -------------------------------------------------

bool CConfigPage::OnSetActive() {
    // The timer runs only while the page is active; OnKillActive stops it.
    SetTimer(kPageTimer, kPageTimerMs);
    return PropertyPage::OnSetActive();
}

bool CConfigPage::OnKillActive() {
    KillTimer(kPageTimer);
    return PropertyPage::OnKillActive();
}

void CConfigPage::OnTimer(unsigned id) {
    if (id != kPageTimer) {
        PropertyPage::OnTimer(id);
        return;
    }
    // Stopped while this tick changes controls and started again at the end.
    KillTimer(kPageTimer);
    const int code = SelectedModeCode();
    // For an 802.11n band the HT controls follow the htSetting switch and the 40 MHz box shows.
    // Otherwise they are disabled only when select11nDialog is on and the 11n box is clear, and
    // the box is hidden.
    if (IsHtMode(code)) {
        EnableDlgItemForWirelesMode80211nForXP(m_context.api.m_Settings.htSetting ? 1 : 0);
        Item(kIdAllowBw40).Show(true);
    } else {
        if (m_context.api.m_Settings.select11nDialog && g_b11nMode == 0) EnableDlgItemForWirelesMode80211nForXP(0);
        Item(kIdAllowBw40).Show(false);
    }
    SetTimer(kPageTimer, kPageTimerMs);
}

// --- Notifications -----------------------------------------------------------------

void CConfigPage::OnCommand(int controlId, Notification code) {
    // Each listed control reacts to one notification only and ignores the rest; unlisted ids go to
    // the framework.
    const bool clicked = code == Notification::Clicked;
    const bool selChange = code == Notification::SelChange;
    switch (controlId) {
    case kIdWirelessMode:
        if (selChange) OnSelchangeWirelessMode();
        return;
    case kIdRegion24G:
    case kIdRegion5G:
        if (selChange) OnSelchangeCountryRegion();
        return;
    case kIdChannel:
        if (selChange) OnSelchangeChannel();
        return;
    case kIdAllowBw40:
        if (clicked) OnAllowBw40();
        return;
    case kIdMcs:
        if (selChange) {
            // The exchange reads the new selection into m_strMCS or m_nGI before the rate label is
            // recomputed.
            UpdateData(true);
            UpdateTxRateLabel();
        }
        return;
    case kIdGiLong:
    case kIdGiAuto:
        if (clicked) {
            UpdateData(true);
            UpdateTxRateLabel();
        }
        return;
    case kId11nMode:
        if (clicked) {
            // Reads the box into g_b11nMode first, so the htSetting switch and HideHtControls see
            // the new state.
            UpdateData(true);
            // These switches change for this run only; the settings file is never written.
            m_context.api.m_Settings.txRate = true;
            m_context.api.m_Settings.htSetting = g_b11nMode != 0;
            HideHtControls();
        }
        return;
    case kIdNoForwarding:
    case kIdHideSsid:
        // The new state goes into the member at once, so a later loading exchange does not undo
        // it.
        if (clicked) UpdateData(true);
        return;
    case kIdApply:
        if (clicked) OnButtonApply();
        return;
    case kIdDefault:
        if (clicked) OnButtonDefault();
        return;
    case kIdCancel:
        if (clicked) OnButtonCancel();
        return;
    case kIdSecurity:
        if (clicked) OnButtonSecurity();
        return;
    case kIdUseMacAddress:
        if (clicked) OnButtonUseMacAddress();
        return;
    case kIdShare:
        // The share and backup callbacks are optional and receive the page's window handle.
        if (clicked && m_share) m_share(Handle());
        return;
    case kIdBackup:
        if (clicked && m_backup) m_backup(Handle());
        return;
    default:
        PropertyPage::OnCommand(controlId, code);
    }
}

// --- Regions and channels -------------------------------------------------------------

void CConfigPage::OnSelchangeCountryRegion() {
    // The saving exchange reads the new region codes from the lists' item data before the channels
    // are queried for them.
    UpdateData(true);
    QueryChannels(m_nCountryRegion_11BG, m_nCountryRegion_11A);
    TraceOut("[Zelvin] CConfigPage::OnSelchangeCountryRegion: NVAP_GetCountryChannel, m_n24GhzIndex = %d, "
             "m_n52GhzIndex = %d\n",
             m_n24GhzIndex, m_n52GhzIndex);
    FillChannelCombo();
    // bAllowBW40Capability changes only on reading the record and in OnAllowBw40. The box
    // therefore gets back the user's last choice even after channel rules cleared
    // m_bAllowBW40Capability.
    EnableOrDisableAllowBW40(bAllowBW40Capability);
}

void CConfigPage::FillChannelCombo() {
    Control& list = Item(kIdChannel);
    list.ClearItems();
    const int code = SelectedModeCode();
    bool sideBandZero = false;
    // For the 2.4 GHz 802.11n band, 40 MHz stays allowed only when the flag is set, the channel
    // span allows it and the last channel change found an extension. Otherwise the extension
    // controls are disabled and the flag is cleared.
    if (code == kMode24GHt) {
        if (m_bAllowBW40Capability != 0 && SpanAllows40MHz(Channels24G()) && m_bExtChannelAvailable != 0) {
            EnableExtChannel(true);
            m_bAllowBW40Capability = 1;
        } else {
            EnableExtChannel(false);
            m_bAllowBW40Capability = 0;
        }
        int sideBand = 0;
        // The side-band value is read only for this band; for any other band sideBandZero stays
        // false.
        m_context.api.NVAP_GetSideBandParaFromE2PROM_BG(&sideBand);
        sideBandZero = sideBand == 0;
    }
    // The box's current check state, not the member, decides which channels ChannelsToOffer gives.
    const bool ticked = Item(kIdAllowBw40).Check() == 1;
    std::vector<std::string> entries;
    for (int channel : ChannelsToOffer(code, Channels24G(), Channels5G(), sideBandZero, ticked)) {
        entries.push_back(std::to_string(channel));
        list.AddItem(entries.back());
    }
    const int selected = ChannelEntryToSelect(entries, m_strChannel);
    // When ChannelEntryToSelect returns -1, the new list is left without a selection.
    if (selected != -1) list.Select(selected);
    // Rebuilds the extension list for the selected channel; the loading exchange then re-selects
    // entries from the members.
    OnSelchangeChannel();
    UpdateData(false);
}

void CConfigPage::OnSelchangeChannel() {
    Control& extension = Item(kIdExtChannel);
    // The extension list is emptied even when no channel is selected. In that case the method
    // returns with m_bExtChannelAvailable unchanged.
    extension.ClearItems();
    Control& channels = Item(kIdChannel);
    std::vector<int> offered;
    // Every offered channel number is collected, because ExtensionEntries chooses from the
    // channels on offer.
    for (int i = 0; i < channels.ItemCount(); ++i) offered.push_back(LeadingNumber(channels.ItemText(i)));
    const int channel = SelectedChannel();
    if (channel == -1) return;

    const ExtensionChoice choice = ExtensionEntries(offered, channel);
    for (const std::string& entry : choice.entries) {
        extension.AddItem(entry);
        // Selecting after each add leaves the first entry selected.
        extension.Select(0);
    }
    // No extension channel forces 20 MHz: the extension controls are disabled and the flag is
    // cleared before the box is re-evaluated.
    if (!choice.found) {
        EnableExtChannel(false);
        m_bAllowBW40Capability = 0;
    }
    m_bExtChannelAvailable = choice.found ? 1 : 0;
    EnableOrDisableAllowBW40(m_bAllowBW40Capability);
}

// --- Band and 802.11n ----------------------------------------------------------------

void CConfigPage::OnSelchangeWirelessMode() {
    // The current selections are copied to members before the lists below are cleared and
    // refilled, so the loading exchanges can restore them.
    if (const auto mcs = SelectedText(kIdMcs)) m_strMCS = *mcs;
    if (const auto extension = SelectedText(kIdExtChannel)) m_strExtChannel = *extension;
    if (const auto band = SelectedText(kIdWirelessMode)) m_strWirelessMode = *band;

    TraceOut("[Zelvin] CConfigPage::OnSelchangeWirelessMode() -->EnableDlgItemForWirelessMode80211n(FALSE)\n");
    // Every 802.11n-dependent control is first set as for a non-802.11n band; only an 802.11n band
    // re-enables them below.
    EnableDlgItemForWirelesMode80211nForXP(0);
    EnableOrDisableAllowBW40(m_bAllowBW40Capability);

    const int code = GetWirelessModeCode(m_strWirelessMode);
    ShowBandControls(code);
    FillLegacyRateList(code);
    // A 5 GHz band forces protection code 0.
    if (Is5GMode(code)) m_nBGProtection = 0;

    if (IsHtMode(code)) {
        UpdateTxRateLabel();
        TraceOut("[Zelvin] CConfigPage::OnSelchangeWirelessMode()-->\tEnableDlgItemForWirelessMode80211n(TRUE)\n");
        EnableDlgItemForWirelesMode80211nForXP(1);
        EnableExtChannel(m_bAllowBW40Capability != 0);
    }
    // Channels are filled last because the offered channels depend on the band just chosen.
    FillChannelCombo();
    UpdateData(false);
}

void CConfigPage::ShowBandControls(int modeCode) {
    const bool is24G = Is24GMode(modeCode);
    const bool is5G = Is5GMode(modeCode);
    // Codes of neither band leave the region controls as they are.
    if (!is24G && !is5G) return;
    Item(kIdRegion24GLabel).Show(is24G);
    Item(kIdRegion24G).Show(is24G);
    Item(kIdRegion5GLabel).Show(is5G);
    Item(kIdRegion5G).Show(is5G);
}

void CConfigPage::FillLegacyRateList(int modeCode) {
    const CUISTR& t = m_context.text;
    const LegacyRateTexts texts{t.IDS_AUTO,   t.IDS_1MBPS,  t.IDS_2MBPS,  t.IDS_55MBPS, t.IDS_11MBPS,
                                t.IDS_6MBPS,  t.IDS_9MBPS,  t.IDS_12MBPS, t.IDS_18MBPS, t.IDS_24MBPS,
                                t.IDS_36MBPS, t.IDS_48MBPS, t.IDS_54MBPS};
    Control& list = Item(kIdTxRate);
    list.ClearItems();
    // Each rate's code becomes its item data, which ExchangeCodes maps to and from m_nTXRate.
    for (const RateEntry& rate : LegacyRates(modeCode, texts)) AddComboItemWithData(list, rate.text, rate.code);
}

void CConfigPage::ShowHtControls(bool show) {
    for (int id : kHtControls) Item(id).Show(show);
}

void CConfigPage::EnableDlgItemForWirelesMode80211nForXP(int bN) {
    const ProgramSettings& settings = m_context.api.m_Settings;
    const int code = SelectedModeCode();
    ModeControlInputs in;
    in.modeCode = code;
    in.bN = bN != 0;
    in.adapterSupports11n = AdapterSupports11n();
    in.elevenNModeTicked = g_b11nMode != 0;
    in.txRateSetting = settings.txRate;
    in.bgProtectionSetting = settings.bgProtection;
    in.htSetting = settings.htSetting;
    in.bgProtection = m_nBGProtection;
    in.savedBgProtection = m_nSavedBGProtection;
    // All inputs go to DecideModeControls at once. Its optional fields, when empty, leave that
    // property of the control unchanged.
    const ModeControlDecision decision = DecideModeControls(in);

    Item(kIdTxRateLabel).Show(decision.rateShown);
    Item(kIdTxRate).Show(decision.rateShown);
    if (decision.rateListEnabled) Item(kIdTxRate).Enable(*decision.rateListEnabled);

    Item(kIdBgProtectionLabel).Show(decision.protectionShown);
    Item(kIdBgProtection).Show(decision.protectionShown);
    // The list is selected with m_nBGProtection before a restore below may change that member.
    if (decision.protectionSelected) {
        Item(kIdBgProtection).Select(m_nBGProtection);
        TraceOut("[Zelvin] EnableDlgItemForWirelesMode80211nForXP: Enable m_comboBGProtection, phyMode = %d, "
                 "m_nBGProtection = %d\n",
                 code, m_nBGProtection);
    }
    if (decision.protectionEnabled) Item(kIdBgProtection).Enable(*decision.protectionEnabled);
    // A restore changes only the member; the control shows it at the next loading exchange.
    if (decision.protectionRestored) {
        m_nBGProtection = decision.bgProtection;
        TraceOut("[Zelvin] EnableDlgItemForWirelesMode80211nForXP(): 2.4G Keep the situation_update "
                 "m_nBGProtection to %d\n",
                 m_nBGProtection);
    }
    ShowHtControls(decision.htShown);
}

void CConfigPage::HideHtControls() {
    // While HtControlsMayShow allows them, nothing changes; otherwise the HT controls and the 40
    // MHz box are hidden.
    if (HtControlsMayShow(AdapterSupports11n(), g_b11nMode != 0)) return;
    ShowHtControls(false);
    Item(kIdAllowBw40).Show(false);
}

void CConfigPage::EnableExtChannel(bool on) {
    Item(kIdExtChannelLabel).Enable(on);
    Item(kIdExtChannel).Enable(on);
}

void CConfigPage::EnableOrDisableAllowBW40(int wanted) {
    const int code = SelectedModeCode();
    Control& box = Item(kIdAllowBw40);
    // Visibility changes here only while the adapter supports 802.11n and the 11n box is set; the
    // box then shows for 802.11n bands.
    if (AdapterSupports11n() && g_b11nMode != 0) box.Show(IsHtMode(code));
    const int channel = SelectedChannel();

    // This branch only traces; the check state, enabling and flag all come from DecideBw40Box.
    if (Is5GMode(code) && Is5GChannelWithout40MHz(channel)) {
        TraceOut("[Zelvin] EnableOrDisableAllowBW40(): Select Channel is %d --> uncheck and disable [Allow BW40] \n",
                 channel);
    }
    const Bw40BoxDecision decision =
        DecideBw40Box(code, Channels24G(), channel, m_bExtChannelAvailable != 0, wanted);
    box.SetCheck(decision.checked ? 1 : 0);
    box.Enable(decision.enabled);
    if (!decision.allowBw40) return;  // m_bAllowBW40Capability waits for the next exchange
    if (Is24GMode(code)) {
        TraceOut("[Zelvin] EnableOrDisableAllowBW40(): 2.4G Keep the situation_SetCheck(%d)\n", wanted);
    }
    // The member changes only when the decision differs from it.
    if (*decision.allowBw40 != m_bAllowBW40Capability) {
        m_bAllowBW40Capability = *decision.allowBw40;
        if (Is24GMode(code)) {
            TraceOut("[Zelvin] EnableOrDisableAllowBW40(): 2.4G Keep the situation_update m_bAllowBW40Capability "
                     "to %d\n",
                     m_bAllowBW40Capability);
        } else {
            TraceOut("[Zelvin] EnableOrDisableAllowBW40(): 5G update m_bAllowBW40Capability to %d\n",
                     m_bAllowBW40Capability);
        }
    }
}

void CConfigPage::OnAllowBw40() {
    // The saving exchange puts the box's new state into m_bAllowBW40Capability, which then becomes
    // the remembered choice.
    UpdateData(true);
    if (bAllowBW40Capability != m_bAllowBW40Capability) {
        bAllowBW40Capability = m_bAllowBW40Capability;
        TraceOut("[Zelvin] OnAllowBw40(): update bAllowBW40Capability to %d\n", bAllowBW40Capability);
    }
    // Any nonzero check state is stored as 1, the value that EnableExtChannel's test below
    // compares with.
    if (m_bAllowBW40Capability != 0) m_bAllowBW40Capability = 1;
    // Channels are refilled because the offered set depends on the box; the loading exchange and
    // the rate label then follow the settled flag.
    FillChannelCombo();
    UpdateData(false);
    UpdateTxRateLabel();
    EnableExtChannel(m_bAllowBW40Capability == 1);
}

void CConfigPage::FillMcsCombo() {
    Control& list = Item(kIdMcs);
    list.ClearItems();
    const std::vector<std::string> entries = McsEntries(m_context.text.IDS_AUTO);
    for (const std::string& entry : entries) list.AddItem(entry);
    // When FindEntryFromSecond gives -1, the first entry is selected and its text becomes
    // m_strMCS.
    const int found = FindEntryFromSecond(entries, m_strMCS);
    if (found != -1) {
        list.Select(found);
    } else {
        list.Select(0);
        m_strMCS = entries.front();
    }
}

void CConfigPage::UpdateTxRateLabel() {
    // The label comes from the HT rate table for the current 40 MHz flag, guard interval and MCS
    // value; the loading exchange then shows it in kIdHtTxRate.
    m_strTxRateLabel = TxRateLabel(m_HTTable, m_bAllowBW40Capability, m_nGI, GetMcsValue(m_strMCS));
    UpdateData(false);
}

// --- The page's buttons -------------------------------------------------------------------

void CConfigPage::OnButtonApply() {
    // The raw texts are checked before any exchange, so an out-of-range beacon period or idle time
    // reaches no member; "abc" reads as 0 through LeadingDigitsValue.
    const std::string beaconText = Item(kIdBeacon).Text();
    const std::string idleText = Item(kIdIdleTime).Text();
    if (!InRange(beaconText, kMinBeaconPeriod, kMaxBeaconPeriod)) {
        ShowMessage(m_context.text.IDS_BEACON_PERIOD_ERR);
        return;
    }
    if (!InRange(idleText, kMinIdleTime, kMaxIdleTime)) {
        ShowMessage(m_context.text.IDS_IDLE_TIME_ERR);
        return;
    }
    // A refused entry (an SSID longer than 32 bytes) has shown its prompt:
    // nothing is written.
    if (!UpdateData(true)) return;
    if (const auto mcs = SelectedText(kIdMcs)) m_strMCS = *mcs;
    // Checked after the exchange, so m_strSSID holds what was entered.
    if (m_strSSID.empty()) {
        ShowMessage(m_context.text.IDS_ADHOCINPUTSSID);
        return;
    }
    // A region without a channel for the band leaves nothing to convert.
    if (!SelectedText(kIdChannel)) {
        ShowMessage(m_context.text.IDS_NO_CHANNEL_ERR);
        return;
    }
    WriteConfigToRegistryAndSetOid();
    // The callback, when set, gets the SSID only after the record has been written.
    if (m_context.updateVistaProfile) m_context.updateVistaProfile(m_strSSID);
}

void CConfigPage::WriteConfigToRegistryAndSetOid() {
    AP_CONFIG_DATA record;
    // Every field not set below is written as 0, including HT_PhyMode and bAllowBW40 when 802.11n
    // does not apply.
    std::memset(&record, 0, sizeof record);

    const int code = GetWirelessModeCode(m_strWirelessMode);
    // The 5 GHz band with 802.11a support forces protection 0 in both the member and the record.
    if (code == kMode5G && m_context.api.NVAP_Is80211ASupport() != 0) m_nBGProtection = 0;
    TraceOut("[Zelvin] WriteConfigToRegistryAndSetOid(): ApConfigData.nTXRate = %d\n", m_nTXRate);

    record.WirelessMode = static_cast<std::uint32_t>(code);
    record.nTxPower = static_cast<std::uint32_t>(m_nTxPower);
    record.nRTSThreshold = static_cast<std::uint32_t>(m_nRTSThreshold);
    record.nFragThreshold = static_cast<std::uint32_t>(m_nFragThreshold);
    record.nTxPreamble = static_cast<std::uint32_t>(m_nTxPreamble);
    record.nBeaconPeriod = static_cast<std::uint32_t>(m_nBeaconPeriod);

    if (const auto channel = SelectedText(kIdChannel)) m_strChannel = *channel;
    // The number from the selected channel text gives the frequency, and the same number feeds
    // ExtChaCode below.
    const int channel = LeadingNumber(m_strChannel);
    record.lFreq = static_cast<std::uint32_t>(m_context.api.NVAP_ChannelToFrequency(channel));

    record.nBGProtection = static_cast<std::uint32_t>(m_nBGProtection);
    // The saved protection now matches what is written.
    m_nSavedBGProtection = m_nBGProtection;
    record.CountryRegion_11BG = static_cast<std::uint32_t>(m_nCountryRegion_11BG);
    record.CountryRegion_11A = static_cast<std::uint32_t>(m_nCountryRegion_11A);
    record.bTxBurst = static_cast<std::uint32_t>(m_bTxBurst);
    record.bTurboRate = static_cast<std::uint32_t>(m_bTurboRate);
    record.bNoForwarding = static_cast<std::uint32_t>(m_bNoForwarding);
    record.bHideSSID = static_cast<std::uint32_t>(m_bHideSSID);
    record.bShortSlot = static_cast<std::uint32_t>(m_bShortSlot);
    record.bAutoChannelSelect = static_cast<std::uint32_t>(m_bAutoChannelSelect);
    record.nTXRate = static_cast<std::uint32_t>(m_nTXRate);
    TraceOut("[Zelvin] WriteConfigToRegistryAndSetOid(): m_comboChannel = %s, ApConfigData.lFreq = %dk\n",
             m_strChannel.c_str(), static_cast<int>(record.lFreq / 1000));
    record.nIdleTime = static_cast<std::uint32_t>(m_nIdleTime);

    // Refreshes band support before the channel list is refilled. The refill comes after lFreq is
    // set, so it cannot change the written frequency. It can still clear m_bAllowBW40Capability
    // and reselect the extension before they are packed below.
    m_context.api.NVAP_QueryCountryRegion(&m_nQueryCountryRegion, &HWsupportsA, &HWsupportBG);
    TraceOut("[Zelvin] WriteConfigToRegistryAndSetOid(): NVAP_QueryCountryRegion = %d, HWsupportsA =%d, "
             "HWsupportBG = %d\n",
             static_cast<int>(m_nQueryCountryRegion), HWsupportsA, HWsupportBG);
    if (HWsupportsA != 0 || HWsupportBG != 0) FillChannelCombo();

    if (ElevenNModeApplies()) {
        const int mcs = GetMcsValue(m_strMCS);
        const std::optional<std::string> extension = SelectedText(kIdExtChannel);
        const unsigned extcha = ExtChaCode(
            m_bAllowBW40Capability, extension ? std::optional<std::string_view>(*extension) : std::nullopt, channel);
        record.HT_PhyMode = PackHtPhyMode(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(mcs),
                                          m_bAllowBW40Capability, static_cast<std::uint32_t>(m_nGI),
                                          static_cast<std::uint32_t>(m_nSTBC), static_cast<std::uint32_t>(m_nHTMode),
                                          extcha);
        record.bAllowBW40 = static_cast<std::uint32_t>(m_bAllowBW40Capability);
        TraceOut("[Zelvin] WriteConfigToRegistryAndSetOid(): NSupport1, ApConfigData.HT_PhyMode.field.BW = %d\n",
                 m_bAllowBW40Capability);
        TraceOut("[Zelvin] WriteConfigToRegistryAndSetOid(): NSupport1, ApConfigData.HT_PhyMode.field.MCS = %d\n",
                 mcs);
        TraceOut("[Zelvin] WriteConfigToRegistryAndSetOid(): NSupport1, ApConfigData.HT_PhyMode.field.EXTCHA = %d\n",
                 static_cast<int>(extcha));
    }

    // Security and SSID go in before CompanionOf, which copies the flags and RADIUS fields from
    // the finished record.
    AuthSecuIntoRecord(m_AuthSecu, record.AuthSecuData);
    SsidToRecord(m_strSSID, record);
    const AP_CONFIG_EXT companion = CompanionOf(record);
    m_context.api.NVAP_WriteandSetConfigData(record, companion);
}

void CConfigPage::OnButtonDefault() {
    const bool showRegions = m_context.api.m_Settings.showCountryRegion;
    m_context.api.NVAP_QueryCountryRegion(&m_nQueryCountryRegion, &HWsupportsA, &HWsupportBG);
    // A region is reset only where the hardware reports exactly 1 for the band and the region
    // controls are shown.
    if (HWsupportBG == 1 && showRegions) {
        m_nCountryRegion_11BG = 0;
        Item(kIdRegion24G).Select(0);
    }
    if (HWsupportsA == 1 && showRegions) {
        m_nCountryRegion_11A = 0;
        Item(kIdRegion5G).Select(0);
    }
    // Its saving exchange reads each region code from the selected entry, so when a list has
    // entries the reset code is the first entry's data rather than 0 itself.
    OnSelchangeCountryRegion();
    // The band falls back to 2.4 GHz; the defaults record's WirelessMode, frequency, regions and
    // HT word are not read.
    m_strWirelessMode = m_context.text.IDS_PHY_24G;

    AP_CONFIG_DATA record;
    std::memset(&record, 0, sizeof record);
    const int result = m_context.api.NVAP_GetAPDefault(&record);
    // The result is only traced; the fields below are read whether or not the call succeeded.
    TraceOut("[Zelvin] HideDlg::NVAPAPI.NVAP_GetAPDefault() return %d\n", result);

    m_strSSID = SsidFromRecord(record);
    m_nTXRate = static_cast<int>(record.nTXRate);
    m_nTxPower = static_cast<int>(record.nTxPower);
    m_nBGProtection = static_cast<int>(record.nBGProtection);
    m_nSavedBGProtection = m_nBGProtection;
    TraceOut("[Zelvin] HideDlg::NVAPAPI.NVAP_GetAPDefault() m_nBGProtection = nBGProtection = "
             "ApConfigData.nBGProtection =  %d\n",
             m_nBGProtection);
    m_nTxPreamble = static_cast<int>(record.nTxPreamble);
    m_nBeaconPeriod = static_cast<int>(record.nBeaconPeriod);
    m_nFragThreshold = static_cast<int>(record.nFragThreshold);
    m_nRTSThreshold = static_cast<int>(record.nRTSThreshold);
    m_bTxBurst = static_cast<int>(record.bTxBurst);
    m_bTurboRate = static_cast<int>(record.bTurboRate);
    m_bNoForwarding = static_cast<int>(record.bNoForwarding);
    m_bHideSSID = static_cast<int>(record.bHideSSID);
    m_bShortSlot = static_cast<int>(record.bShortSlot);
    m_bAutoChannelSelect = static_cast<int>(record.bAutoChannelSelect);
    m_AuthSecu = AuthSecuFromLibrary(record.AuthSecuData);
    m_nIdleTime = static_cast<int>(record.nIdleTime);

    Control& channels = Item(kIdChannel);
    channels.Enable(true);
    // With no channel for the band there is no first entry: the remembered
    // channel stays.
    if (channels.ItemCount() > 0) {
        channels.Select(0);
        m_strChannel = channels.ItemText(0);
    }

    // The 802.11n fields take fixed values: STBC 1, 40 MHz allowed, GI 1, HT mode 0, automatic MCS
    // and the no-extension text.
    m_nSTBC = 1;
    m_bAllowBW40Capability = 1;
    m_nGI = 1;
    m_nHTMode = 0;
    m_strMCS = m_context.text.IDS_AUTO;
    m_strExtChannel = std::string(kNoExtChannel);
    UpdateData(false);
    // The band entry is selected after the loading exchange, which does not touch the band list.
    SelectWirelessModeEntry();
    OnSelchangeWirelessMode();
}

void CConfigPage::OnButtonCancel() {
    // Discards edits not yet applied by reading the stored record again, then repeats
    // OnInitDialog's steps 16 to 18 and reselects the band entry before the band handler rebuilds
    // the lists.
    ReadConfigFromRegistry();
    QueryChannels(m_nCountryRegion_11BG, m_nCountryRegion_11A);
    ApplyAutoChannelRule();
    UpdateData(false);
    SelectWirelessModeEntry();
    OnSelchangeWirelessMode();
}

void CConfigPage::OnButtonSecurity() {
    if (!m_securityDialog) return;
    // The edited block replaces m_AuthSecu only when the dialog returns one; nothing reaches the
    // record until Apply.
    if (const std::optional<AUTH_SECU_DATA> edited = m_securityDialog(Handle(), m_AuthSecu)) m_AuthSecu = *edited;
}

void CConfigPage::OnButtonUseMacAddress() {
    // The MAC-based name built in OnInitDialog; it reaches the record only on Apply.
    m_strSSID = m_strMacSsid;
    UpdateData(false);
}
