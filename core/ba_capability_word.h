// The block-ack capability as the driver stores it: the eight bytes of
// KX_802_11_BA_CAPABILITY packed into one 32-bit word. Shared by the program
// and the simulated adapter so both read and write the same bits.
//
//   bits  0..7   byte 0 (carried)        bits 19..21  density, low 3 bits
//   bits  8..15  byte 1 (carried)        bit  22      A-MSDU enable
//   bit   16     automatic set-up        bit  23      A-MSDU size
//   bits 17..18  aggregation policy      bits 24..25  power-save mode
//   bits 26..31  zero when written, ignored when read
#pragma once

#include <cstdint>

#include "core/nvap_records.h"

inline KX_802_11_BA_CAPABILITY_WORD PackBaCapabilityWord(const KX_802_11_BA_CAPABILITY& cap) {
    KX_802_11_BA_CAPABILITY_WORD word = cap.CarriedByte0;
    word |= std::uint32_t{cap.CarriedByte1} << 8;
    word |= std::uint32_t{cap.AutoBA & 1u} << 16;
    word |= std::uint32_t{cap.Policy & 3u} << 17;
    word |= std::uint32_t{cap.MpduDensity & 7u} << 19;
    word |= std::uint32_t{cap.AmsduEnable & 1u} << 22;
    word |= std::uint32_t{cap.AmsduSize & 1u} << 23;
    word |= std::uint32_t{cap.MmpsMode & 3u} << 24;
    return word;
}

inline KX_802_11_BA_CAPABILITY UnpackBaCapabilityWord(KX_802_11_BA_CAPABILITY_WORD word) {
    auto bits = [word](unsigned shift, std::uint32_t mask) {
        return static_cast<unsigned char>((word >> shift) & mask);
    };
    KX_802_11_BA_CAPABILITY cap{};
    cap.CarriedByte0 = bits(0, 0xFF);
    cap.CarriedByte1 = bits(8, 0xFF);
    cap.AutoBA = bits(16, 1);
    cap.Policy = bits(17, 3);
    cap.MpduDensity = bits(19, 7);
    cap.AmsduEnable = bits(22, 1);
    cap.AmsduSize = bits(23, 1);
    cap.MmpsMode = bits(24, 3);
    return cap;
}
