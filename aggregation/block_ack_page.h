// The configuration sheet's 802.11n page: the adapter's block-ack capability
// (MPDU aggregation, manual or automatic set-up, density, A-MSDU, spatial-
// multiplexing power save), the sessions the adapter holds as originator and
// as recipient, refreshed every second while the page is showing, and the
// buttons that add or tear down a session through the two dialogs.
#pragma once

#include <vector>

#include "aggregation/block_ack_sessions.h"
#include "aggregation/block_ack_settings.h"
#include "toolkit/property_sheet.h"
#include "ui/list_ctrl.h"
#include "ui/page_context.h"

class CBlockAck : public zelvin::tk::PropertyPage {
public:
    enum : int {
        kIdAmsduGroup = 1001,
        kIdAmsduEnable,
        kIdAmsduMax3839,
        kIdAmsduMax7935,
        kIdPowerSaveGroup,
        kIdSmEnable,
        kIdStaticSmps,
        kIdDynamicSmps,
        kIdMpduAggregation,
        kIdManual,
        kIdAuto,
        kIdDensityLabel,
        kIdDensity,
        kIdApply,
        kIdOriginatorGroup,
        kIdOriginatorList,
        kIdOriginatorAdd,
        kIdOriginatorDelete,
        kIdRecipientGroup,
        kIdRecipientList,
        kIdRecipientDelete,
    };
    static constexpr unsigned kRefreshTimer = 1;
    static constexpr unsigned kRefreshPeriodMs = 1000;

    explicit CBlockAck(const PageContext& context);

    // The station of every row the last refresh listed, in row order.
    const std::vector<MacAddress>& SessionList(BlockAckDirection direction) const;

    // What the capability controls show.
    BlockAckSettings m_settings;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnTimer(unsigned id) override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;
    void OnDestroy() override;
    void DoDataExchange(zelvin::tk::DataExchange& dx) override;

private:
    void InitSessionList(int listId);
    void ApplyEnablingRules();
    bool IsActivePage() const;
    void RefreshSessions();
    void ShowSessions(int listId, const std::vector<BlockAckRow>& rows, std::vector<MacAddress>& sessions);
    void OnApplyCapability();
    void OnAddSession();
    void OnDeleteSession(BlockAckDirection direction);

    PageContext m_context;
    CNoHScrollListCtrl m_OriginatorList;
    CNoHScrollListCtrl m_RecipientList;
    std::vector<MacAddress> m_OriginatorSessions;
    std::vector<MacAddress> m_RecipientSessions;
};
