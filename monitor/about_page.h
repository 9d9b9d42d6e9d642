// The configuration sheet's About page: versions and dates of the program,
// the driver library and the adapter's driver file, the EEPROM and firmware
// versions, the adapter's MAC address and the IPv4 settings of the network
// interface with that address, refreshed every 5 seconds while the page is
// active; a link button opens the project's web page, and SAVE DIAGNOSTICS
// runs the action the sheet hands in.
#pragma once

#include <functional>
#include <string>

#include "monitor/about_info.h"
#include "toolkit/property_sheet.h"
#include "ui/page_context.h"

class CAboutPage : public zelvin::tk::PropertyPage {
public:
    // An action that reaches beyond this folder (saving the diagnostics
    // report, which reads every subsystem); the sheet supplies it.
    using PageAction = std::function<void(zelvin::tk::WindowHandle owner)>;

    enum : int {
        kIdIcon = 1001,
        kIdLink,
        kIdLegalCopyright,
        kIdUtilityVersionLabel,
        kIdUtilityVersion,
        kIdUtilityDateLabel,
        kIdUtilityDate,
        kIdLibraryVersionLabel,
        kIdLibraryVersion,
        kIdLibraryDateLabel,
        kIdLibraryDate,
        kIdDriverVersionLabel,
        kIdDriverVersion,
        kIdDriverDateLabel,
        kIdDriverDate,
        kIdEepromLabel,
        kIdEeprom,
        kIdFirmwareLabel,
        kIdFirmware,
        kIdIpAddressLabel,
        kIdIpAddress,
        kIdMacAddressLabel,
        kIdMacAddress,
        kIdSubnetMaskLabel,
        kIdSubnetMask,
        kIdGatewayLabel,
        kIdGateway,
        kIdSaveDiagnostics,
    };
    static constexpr unsigned kIpRefreshTimer = 1;
    static constexpr unsigned kIpRefreshPeriodMs = 5000;
    static constexpr const char* kWebAddress = "https://zelvin.example.org/";

    // `redirection` is the file-system redirection switch used while the
    // driver file is read (tests watch it). Without `saveDiagnostics` the
    // button is disabled.
    explicit CAboutPage(const PageContext& context, FsRedirection redirection = SystemFsRedirection(),
                        PageAction saveDiagnostics = {});

    // The IP address, mask and gateway of the adapter's interface, shown.
    void RefreshIpTexts();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnTimer(unsigned id) override;
    void OnDestroy() override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;

private:
    PageContext m_context;
    FsRedirection m_redirection;
    PageAction m_saveDiagnostics;
    AboutTexts m_about;
    IpTexts m_ip;
    // Label texts, set at initialisation.
    std::string m_strUtilityVersionLabel, m_strLibraryVersionLabel, m_strDriverVersionLabel, m_strDateLabel;
    std::string m_strEepromLabel, m_strFirmwareLabel;
    std::string m_strIpAddressLabel, m_strMacAddressLabel, m_strSubnetMaskLabel, m_strGatewayLabel;
    unsigned m_nTimerId = 0;
};
