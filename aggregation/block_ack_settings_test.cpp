/*
 * Checks the capability conversions byte by byte against 8-byte records, along with the density
 * parsing and the enabling table. Record and BytesOf copy the raw record, so each case's bytes
 * read in record order: carried 0, carried 1, policy, density, A-MSDU enable, A-MSDU size,
 * power-save mode, automatic set-up.
 */
#include "aggregation/block_ack_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>

namespace {

using Bytes8 = std::array<unsigned char, 8>;

KX_802_11_BA_CAPABILITY Record(const Bytes8& bytes) {
    KX_802_11_BA_CAPABILITY cap{};
    std::memcpy(&cap, bytes.data(), sizeof cap);
    return cap;
}

Bytes8 BytesOf(const KX_802_11_BA_CAPABILITY& cap) {
    Bytes8 bytes{};
    std::memcpy(bytes.data(), &cap, sizeof cap);
    return bytes;
}

// What the controls show, in a form that compares and prints as a whole.
struct Shown {
    int carried0, carried1, aggregation, setUp;
    std::string density;
    int amsdu, size, powerSave;
    bool operator==(const Shown&) const = default;
};

// Lets a failing comparison print every field by name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{carried " << s.carried0 << "," << s.carried1 << " aggregation " << s.aggregation << " setUp "
               << s.setUp << " density '" << s.density << "' amsdu " << s.amsdu << " size " << s.size
               << " powerSave " << s.powerSave << "}";
}

// ShownBy and SettingsOf convert between the settings and Shown, widening the carried bytes to int
// so they print as numbers.
Shown ShownBy(const BlockAckSettings& s) {
    return {s.m_byCarried0, s.m_byCarried1, s.m_bMpduAggregation, s.m_nSetUp,
            s.m_strDensity, s.m_bAmsduEnable, s.m_nAmsduSize,     s.m_nPowerSave};
}

// A -1 in a radio field means no selection, as in the settings themselves.
BlockAckSettings SettingsOf(const Shown& s) {
    BlockAckSettings settings;
    settings.m_byCarried0 = static_cast<unsigned char>(s.carried0);
    settings.m_byCarried1 = static_cast<unsigned char>(s.carried1);
    settings.m_bMpduAggregation = s.aggregation;
    settings.m_nSetUp = s.setUp;
    settings.m_strDensity = s.density;
    settings.m_bAmsduEnable = s.amsdu;
    settings.m_nAmsduSize = s.size;
    settings.m_nPowerSave = s.powerSave;
    return settings;
}

// sizeBefore presets the size radio, so the cases with A-MSDU off show that reading the record
// leaves its position alone.
TEST(BlockAckSettings, RecordToControls) {
    const struct {
        const char* what;
        Bytes8 record;
        int sizeBefore;  // the size radio as it was
        Shown shown;
    } cases[] = {
        {"stored default", {32, 32, 1, 5, 1, 0, 3, 1}, kAmsduMax7935,
         {32, 32, 1, kSetUpAuto, "5", 1, kAmsduMax3839, kSmEnable}},
        {"aggregation off, manual, large A-MSDU, static", {7, 9, 2, 0, 1, 1, 0, 0}, kAmsduMax3839,
         {7, 9, 0, kSetUpManual, "0", 1, kAmsduMax7935, kStaticSmps}},
        {"A-MSDU off keeps the small size radio", {32, 32, 1, 7, 0, 1, 1, 1}, kAmsduMax3839,
         {32, 32, 1, kSetUpAuto, "7", 0, kAmsduMax3839, kDynamicSmps}},
        {"A-MSDU off keeps the large size radio", {32, 32, 1, 7, 0, 0, 1, 1}, kAmsduMax7935,
         {32, 32, 1, kSetUpAuto, "7", 0, kAmsduMax7935, kDynamicSmps}},
        {"A-MSDU byte 2 counts as off", {32, 32, 1, 7, 2, 1, 1, 1}, kAmsduMax3839,
         {32, 32, 1, kSetUpAuto, "7", 0, kAmsduMax3839, kDynamicSmps}},
        {"power save 2 shows SM enable", {0, 0, 1, 0, 0, 0, 2, 0}, kAmsduMax3839,
         {0, 0, 1, kSetUpManual, "0", 0, kAmsduMax3839, kSmEnable}},
        {"power save 255 shows SM enable", {0, 0, 1, 0, 0, 0, 255, 0}, kAmsduMax3839,
         {0, 0, 1, kSetUpManual, "0", 0, kAmsduMax3839, kSmEnable}},
        {"policy 0 is not aggregation, set-up 2 is manual", {0, 0, 0, 200, 0, 0, 0, 2}, kAmsduMax3839,
         {0, 0, 0, kSetUpManual, "200", 0, kAmsduMax3839, kStaticSmps}},
    };
    // Each case starts from default settings except for the size radio, so every other field comes
    // only from the record.
    for (const auto& c : cases) {
        BlockAckSettings settings;
        settings.m_nAmsduSize = c.sizeBefore;
        ShowCapability(Record(c.record), settings);
        EXPECT_EQ(ShownBy(settings), c.shown) << c.what;
    }
}

// Unselected radios (-1) still yield fixed bytes rather than -1, and a record read with policy 0
// comes back here as 2.
TEST(BlockAckSettings, ControlsToRecord) {
    const struct {
        const char* what;
        Shown shown;
        Bytes8 record;
    } cases[] = {
        {"everything on", {32, 32, 1, kSetUpAuto, "5", 1, kAmsduMax3839, kSmEnable}, {32, 32, 1, 5, 1, 0, 3, 1}},
        {"aggregation off sends policy 2", {1, 2, 0, kSetUpManual, "3", 0, kAmsduMax3839, kStaticSmps},
         {1, 2, 2, 3, 0, 0, 0, 0}},
        {"large A-MSDU, dynamic", {0, 0, 1, kSetUpManual, "0", 1, kAmsduMax7935, kDynamicSmps},
         {0, 0, 1, 0, 1, 1, 1, 0}},
        {"no power-save radio sends 3", {0, 0, 1, kSetUpManual, "0", 0, kAmsduMax3839, -1}, {0, 0, 1, 0, 0, 0, 3, 0}},
        {"no set-up radio is manual", {0, 0, 1, -1, "0", 0, kAmsduMax3839, kSmEnable}, {0, 0, 1, 0, 0, 0, 3, 0}},
        {"no size radio is the small size", {0, 0, 1, kSetUpAuto, "0", 1, -1, kSmEnable}, {0, 0, 1, 0, 1, 0, 3, 1}},
        {"density above 7 keeps its low 8 bits", {0, 0, 1, kSetUpAuto, "300", 0, kAmsduMax3839, kSmEnable},
         {0, 0, 1, 44, 0, 0, 3, 1}},
        {"density not a number is 0", {0, 0, 1, kSetUpAuto, "abc", 0, kAmsduMax3839, kSmEnable},
         {0, 0, 1, 0, 0, 0, 3, 1}},
    };
    // Each case goes through SettingsOf, the conversion and BytesOf, so one comparison checks all
    // eight bytes.
    for (const auto& c : cases) EXPECT_EQ(BytesOf(CapabilityFromSettings(SettingsOf(c.shown))), c.record) << c.what;
}

// "3x" stops at the first non-digit, and "-" alone has no digits and gives 0. The 26-digit string
// is reduced modulo 256 as it is read instead of overflowing.
TEST(BlockAckSettings, DensityTextAsByte) {
    const struct {
        const char* text;
        int byte;
    } cases[] = {
        {"0", 0},   {"7", 7},   {" 6", 6}, {"+4", 4}, {"8", 8}, {"255", 255}, {"256", 0}, {"300", 44},
        {"", 0},    {"abc", 0}, {"-", 0},  {"3x", 3}, {"-1", 255},
        {"99999999999999999999999999", 255},  // too long for any integer type; its low 8 bits still count
    };
    for (const auto& c : cases) EXPECT_EQ(DensityByte(c.text), c.byte) << "'" << c.text << "'";
}

// Session buttons need aggregation and manual set-up, while the size radios follow the A-MSDU box
// alone, even with aggregation off.
TEST(BlockAckSettings, EnablingRules) {
    const struct {
        int aggregation, setUp, amsdu;
        BlockAckEnabling enabling;  // set-up radios, density, session buttons, size radios
    } cases[] = {
        {0, kSetUpManual, 0, {false, false, false, false}},
        {0, kSetUpAuto, 1, {false, false, false, true}},
        {1, kSetUpManual, 0, {true, true, true, false}},
        {1, kSetUpManual, 1, {true, true, true, true}},
        {1, kSetUpAuto, 0, {true, true, false, false}},
        {1, kSetUpAuto, 1, {true, true, false, true}},
    };
    // Fields not set here keep their defaults, so only the three inputs vary.
    for (const auto& c : cases) {
        BlockAckSettings settings;
        settings.m_bMpduAggregation = c.aggregation;
        settings.m_nSetUp = c.setUp;
        settings.m_bAmsduEnable = c.amsdu;
        const BlockAckEnabling got = DecideBlockAckEnabling(settings);
        // The message spells out the four flags in order, since the struct has no printer of its
        // own.
        EXPECT_EQ(got, c.enabling) << "aggregation " << c.aggregation << " set-up " << c.setUp << " A-MSDU "
                                   << c.amsdu << " -> " << got.setUpRadios << got.density << got.sessionButtons
                                   << got.sizeRadios;
    }
}

}  // namespace
