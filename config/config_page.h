// The configuration sheet's first page: the access point's SSID, band,
// channel and country regions, 802.11n settings, beacon period, transmit
// power, idle time and client options. It reads the stored configuration
// when its window is made, keeps the working copy in its members, and writes
// the whole configuration to the library only on APPLY.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/country_regions.h"
#include "config/wireless_rules.h"
#include "core/nvap_records.h"
#include "monitor/ht_table.h"
#include "toolkit/property_sheet.h"
#include "ui/page_context.h"

// State of the "11N mode" box; it outlives the page and the sheet.
extern int g_b11nMode;

class CConfigPage : public zelvin::tk::PropertyPage {
public:
    // Runs the security dialog modally over `owner` on a copy of the
    // security settings; the settings it ends with on OK, nothing when the
    // user cancels. The sheet supplies it, since the dialog lives above this
    // page's folder.
    using SecurityDialogRunner =
        std::function<std::optional<AUTH_SECU_DATA>(zelvin::tk::WindowHandle owner, const AUTH_SECU_DATA& current)>;
    // An action of the page's that reaches beyond this folder (sharing the
    // network, backing up the settings); the sheet supplies it.
    using PageAction = std::function<void(zelvin::tk::WindowHandle owner)>;

    enum : int {
        kIdSsidLabel = 1000,
        kIdSsid,
        kIdUseMacAddress,
        kIdWirelessModeLabel,
        kIdWirelessMode,
        kId11nMode,
        kIdSecurity,
        kIdChannelLabel,
        kIdChannel,
        kIdTxRateLabel,
        kIdTxRate,
        kIdBeaconLabel,
        kIdBeacon,
        kIdTxPowerLabel,
        kIdTxPower,
        kIdIdleTimeLabel,
        kIdIdleTime,
        kIdBgProtectionLabel,
        kIdBgProtection,
        kIdAllowBw40,
        kIdNoForwarding,
        kIdHideSsid,
        kIdRegionFrame,
        kIdRegion24GLabel,
        kIdRegion24G,
        kIdRegion5GLabel,
        kIdRegion5G,
        kIdHtFrame,
        kIdHtModeLabel,
        kIdHtModeMM,
        kIdHtModeGF,
        kIdGiLabel,
        kIdGiLong,
        kIdGiAuto,
        kIdStbcLabel,
        kIdStbcNone,
        kIdStbcAuto,
        kIdMcsLabel,
        kIdMcs,
        kIdExtChannelLabel,
        kIdExtChannel,
        kIdHtTxRate,
        kIdDefault,
        kIdCancel,
        kIdApply,
        kIdShare,
        kIdBackup,
        // Never shown; they carry their record fields through the page.
        kIdShortSlot,
        kIdAutoChannel,
        kIdTxBurst,
        kIdTurboRate,
        kIdPreambleLabel,
        kIdPreamble,
        kIdRtsLabel,
        kIdRts,
        kIdFragLabel,
        kIdFrag,
    };

    static constexpr unsigned kPageTimer = 1;
    static constexpr unsigned kPageTimerMs = 1000;
    static constexpr int kMinBeaconPeriod = 20;
    static constexpr int kMaxBeaconPeriod = 1000;
    static constexpr int kMinIdleTime = 60;
    static constexpr int kMaxIdleTime = 3600;

    explicit CConfigPage(const PageContext& context, SecurityDialogRunner securityDialog = {},
                         PageAction share = {}, PageAction backup = {});

    // --- Operations (public so the sheet and tests can drive them) ---------
    void ReadConfigFromRegistry();
    void WriteConfigToRegistryAndSetOid();
    void OnSelchangeCountryRegion();
    void OnSelchangeWirelessMode();
    void OnSelchangeChannel();
    void OnAllowBw40();
    void FillChannelCombo();
    void FillMcsCombo();
    void UpdateTxRateLabel();
    void HideHtControls();
    void EnableExtChannel(bool on);
    void EnableOrDisableAllowBW40(int wanted);
    void EnableDlgItemForWirelesMode80211nForXP(int bN);
    void OnButtonApply();
    void OnButtonDefault();
    void OnButtonCancel();
    void OnButtonSecurity();
    void OnButtonUseMacAddress();

    // Both ask the library whether the adapter has 802.11n.
    int GetWirelessModeCode(const std::string& text);
    std::string GetWirelessModeText(int code);
    int GetMcsValue(const std::string& text) const;

    // --- Members: the working copy of the configuration ----------------------
    std::string m_strSSID;
    int m_nTxPreamble = 0;
    int m_nBeaconPeriod = 100;
    int m_nFragThreshold = 2347;
    int m_nRTSThreshold = 2346;
    int m_bTxBurst = 1;
    int m_bNoForwarding = 0;
    int m_bHideSSID = 0;
    int m_bTurboRate = 0;
    int m_bShortSlot = 1;
    std::string m_strWirelessMode;
    int m_nBGProtection = 0;
    int m_nSavedBGProtection = 0;
    int m_bAutoChannelSelect = 0;
    int m_nTxPower = 0;
    int m_nCountryRegion_11BG = 0;
    int m_nCountryRegion_11A = 0;
    int m_nIdleTime = 300;
    int m_nSTBC = 1;
    int m_nGI = 1;
    int m_nHTMode = 0;
    std::string m_strMCS;
    std::string m_strExtChannel{kNoExtChannel};
    int m_bAllowBW40Capability = 1;
    int bAllowBW40Capability = 1;
    int m_bExtChannelAvailable = 1;
    AUTH_SECU_DATA m_AuthSecu{};
    int m_nTXRate = 0;
    std::string m_strChannel;
    std::string m_strMacSsid;
    std::string m_strTxRateLabel;
    int m_nStoredWirelessMode = 0;

    // Country regions and channels.
    unsigned char m_Channels5G[kMaxChannelsPerBand] = {};
    unsigned char m_Channels24G[kMaxChannelsPerBand] = {};
    int m_n24GhzIndex = 0;
    int m_n52GhzIndex = 0;
    int m_bCustomRegion24G = 0;
    int m_bCustomRegion5G = 0;
    std::uint32_t m_nQueryCountryRegion = 0;
    int HWsupportsA = 1;
    int HWsupportBG = 1;

    // Label texts shown by the exchange.
    std::string m_strWirelessModeLabel;
    std::string m_strBgProtectionLabel;
    std::string m_strTxPowerLabel;
    std::string m_strTxRateCaption;
    std::string m_strChannelLabel;
    std::string m_strSsidLabel;
    std::string m_strPreambleLabel;
    std::string m_strFragLabel;
    std::string m_strRtsLabel;
    std::string m_strBeaconLabel;

    CHTTable m_HTTable;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;
    void OnTimer(unsigned id) override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    // Builds the region label lists and fills both region lists.
    void LoadCountryRegion();
    void FillRegionLists(const RegionList& shown24G, const RegionList& shown5G, std::optional<int> model,
                         bool ieee80211h);
    void QueryCountryRegionAndEnableRegionControls();
    void FillFixedLists();
    // Zeroes both channel arrays and asks the library for the regions'
    // channels; the counts are held to the arrays.
    void QueryChannels(int region24G, int region5G);
    BandChannels Channels24G() const;
    BandChannels Channels5G() const;
    void ApplyAutoChannelRule();
    void SelectWirelessModeEntry();
    void ShowBandControls(int modeCode);
    void FillLegacyRateList(int modeCode);
    void ExchangeCodes(zelvin::tk::DataExchange& dx);
    void ShowHtControls(bool show);

    bool AdapterSupports11n();
    bool ElevenNModeApplies();
    // The code of the band entry selected in the Wireless Mode list.
    int SelectedModeCode();
    // The number of the selected channel entry, -1 when none is selected.
    int SelectedChannel();
    std::optional<std::string> SelectedText(int id);
    void ShowMessage(const std::string& text);
    BandTexts Bands() const;

    PageContext m_context;
    SecurityDialogRunner m_securityDialog;
    PageAction m_share;
    PageAction m_backup;
};
