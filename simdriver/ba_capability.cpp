/*
 * Builds the block-ack capability record the simulated adapter starts with, setting every field to
 * a fixed value.
 */
#include "simdriver/ba_capability.h"

namespace simdrv {

KX_802_11_BA_CAPABILITY DefaultBaCapability() {
    KX_802_11_BA_CAPABILITY cap{};
    cap.CarriedByte0 = 32;
    cap.CarriedByte1 = 32;
    cap.Policy = 1;
    cap.MpduDensity = 5;
    cap.AmsduEnable = 0;
    cap.AmsduSize = 0;
    cap.MmpsMode = 3;
    cap.AutoBA = 1;
    return cap;
}

}  // namespace simdrv
