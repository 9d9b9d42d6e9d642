// The block-ack capability the simulated adapter starts with. The packed
// stored form is the program's own codec (core/ba_capability_word.h).
#pragma once

#include "core/ba_capability_word.h"
#include "core/nvap_records.h"

namespace simdrv {

// Aggregation on, automatic set-up, density 5, A-MSDU off, SM power save off.
KX_802_11_BA_CAPABILITY DefaultBaCapability();

}  // namespace simdrv
