// The block-ack capability as the page's controls show it, and the rules
// between the two: record to controls, controls to record, and which
// controls are enabled. Plain functions, so they are tested without windows.
#pragma once

#include <string>
#include <string_view>

#include "core/nvap_records.h"

class CNvApApi;

// Radio positions, in the order the page lays the buttons out.
enum BlockAckSetUpRadio : int { kSetUpManual = 0, kSetUpAuto = 1 };
enum AmsduSizeRadio : int { kAmsduMax3839 = 0, kAmsduMax7935 = 1 };
enum PowerSaveRadio : int { kSmEnable = 0, kStaticSmps = 1, kDynamicSmps = 2 };

struct BlockAckSettings {
    // Bytes 0 and 1 are not the user's: they go back as the driver gave them.
    unsigned char m_byCarried0 = 32;
    unsigned char m_byCarried1 = 32;
    int m_bMpduAggregation = 0;          // check box
    int m_nSetUp = kSetUpManual;         // radio index, -1 none
    std::string m_strDensity = "0";      // editable drop-down
    int m_bAmsduEnable = 0;              // check box
    int m_nAmsduSize = kAmsduMax3839;    // radio index, -1 none
    int m_nPowerSave = kSmEnable;        // radio index, -1 none
};

// Record to controls. With A-MSDU off the size radio keeps its position.
void ShowCapability(const KX_802_11_BA_CAPABILITY& cap, BlockAckSettings& settings);

// Controls to record.
KX_802_11_BA_CAPABILITY CapabilityFromSettings(const BlockAckSettings& settings);

// The density field as byte 3: the text read as a decimal number, its low
// 8 bits; a text that is not a number counts as 0.
unsigned char DensityByte(std::string_view text);

struct BlockAckEnabling {
    bool setUpRadios = false;     // Manual and Auto
    bool density = false;
    bool sessionButtons = false;  // originator ADD and DELETE, recipient DELETE
    bool sizeRadios = false;      // both A-MSDU size radios
    bool operator==(const BlockAckEnabling&) const = default;
};

// Sessions are only set up by hand: with automatic set-up the driver makes
// them itself, and without aggregation there are none to make.
BlockAckEnabling DecideBlockAckEnabling(const BlockAckSettings& settings);

// APPLY of the capability: puts it in force, then stores it as the packed
// word. Whatever else sets the capability goes through here too.
void ApplyBlockAckCapability(CNvApApi& api, const KX_802_11_BA_CAPABILITY& cap);
