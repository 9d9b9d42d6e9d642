/*
 * Moves block-ack capability values between the driver's record and the page's control fields, and
 * decides which controls are enabled. ShowCapability and CapabilityFromSettings are near inverses:
 * the two helpers below map the power-save radio, and DensityByte parses the density text. Bytes
 * outside what the controls can show come back changed, such as policy 0 written as 2.
 */
#include "aggregation/block_ack_settings.h"

#include <cctype>

#include "core/ba_capability_word.h"
#include "core/nvap_binding.h"

namespace {

// Mode 0 is static and 1 is dynamic; 2, 3, 255 or any other byte shows as SM enable.
int PowerSaveRadioFor(unsigned char mode) {
    switch (mode) {
        case 0: return kStaticSmps;
        case 1: return kDynamicSmps;
        default: return kSmEnable;
    }
}

// An unselected radio (-1) is sent as 3, and a mode of 2 read earlier also goes back as 3.
unsigned char PowerSaveModeFor(int radio) {
    switch (radio) {
        case kStaticSmps: return 0;
        case kDynamicSmps: return 1;
        default: return 3;  // SM enable, or nothing selected
    }
}

}  // namespace

void ShowCapability(const KX_802_11_BA_CAPABILITY& cap, BlockAckSettings& settings) {
    settings.m_byCarried0 = cap.CarriedByte0;
    settings.m_byCarried1 = cap.CarriedByte1;
    // Only 1 means aggregation; 0 and 2 both show the box cleared.
    settings.m_bMpduAggregation = cap.Policy == 1 ? 1 : 0;
    settings.m_nSetUp = cap.AutoBA == 1 ? kSetUpAuto : kSetUpManual;
    settings.m_strDensity = std::to_string(cap.MpduDensity);
    if (cap.AmsduEnable == 1) {
        settings.m_bAmsduEnable = 1;
        settings.m_nAmsduSize = cap.AmsduSize == 1 ? kAmsduMax7935 : kAmsduMax3839;
    } else {
        settings.m_bAmsduEnable = 0;
    }
    settings.m_nPowerSave = PowerSaveRadioFor(cap.MmpsMode);
}

KX_802_11_BA_CAPABILITY CapabilityFromSettings(const BlockAckSettings& settings) {
    KX_802_11_BA_CAPABILITY cap{};
    cap.CarriedByte0 = settings.m_byCarried0;
    cap.CarriedByte1 = settings.m_byCarried1;
    // Aggregation off is written as policy 2, never 0.
    cap.Policy = settings.m_bMpduAggregation == 1 ? 1 : 2;
    cap.MpduDensity = DensityByte(settings.m_strDensity);
    cap.AmsduEnable = settings.m_bAmsduEnable == 1 ? 1 : 0;
    cap.AmsduSize = settings.m_nAmsduSize == kAmsduMax7935 ? 1 : 0;
    cap.MmpsMode = PowerSaveModeFor(settings.m_nPowerSave);
    cap.AutoBA = settings.m_nSetUp == kSetUpAuto ? 1 : 0;
    return cap;
}

unsigned char DensityByte(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Only the low 8 bits are kept, so the number is taken modulo 256 as it
    // is read: no digit string is too long for it.
    unsigned low = 0;
    // For "300" the value runs 3, then 30, then 300 & 0xFF = 44.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        low = (low * 10 + static_cast<unsigned>(text[i] - '0')) & 0xFFu;
    // A minus sign takes the two's-complement byte: "-1" gives 255, and "-0" stays 0.
    if (negative) low = (256u - low) & 0xFFu;
    return static_cast<unsigned char>(low);
}

BlockAckEnabling DecideBlockAckEnabling(const BlockAckSettings& settings) {
    BlockAckEnabling enabling;
    const bool aggregation = settings.m_bMpduAggregation == 1;
    enabling.setUpRadios = aggregation;
    enabling.density = aggregation;
    enabling.sessionButtons = aggregation && settings.m_nSetUp != kSetUpAuto;  // as the record reads it
    enabling.sizeRadios = settings.m_bAmsduEnable == 1;
    return enabling;
}

void ApplyBlockAckCapability(CNvApApi& api, const KX_802_11_BA_CAPABILITY& cap) {
    api.NVAP_SetBACap(cap);
    api.NVAP_WriteBACap(PackBaCapabilityWord(cap));
}
