#include "monitor/ht_table.h"

#include <cmath>

namespace {

constexpr int kWidth20 = 0;
constexpr int kWidth40 = 1;
constexpr int kLongGuard = 0;
constexpr int kShortGuard = 1;

// Rate of one spatial stream at 800 ns by modulation index (MCS mod 8).
constexpr double kBaseRate20[8] = {6.5, 13.0, 19.5, 26.0, 39.0, 52.0, 58.5, 65.0};
constexpr double kBaseRate40[8] = {13.5, 27.0, 40.5, 54.0, 81.0, 108.0, 121.5, 135.0};

// The rule's value for MCS 0-31, rounded to one decimal as rate tables print it.
double StandardRate(int bandwidth, int guardInterval, unsigned mcs) {
    const unsigned streams = mcs / 8 + 1;
    const unsigned modulation = mcs % 8;
    const double base = bandwidth == kWidth20 ? kBaseRate20[modulation] : kBaseRate40[modulation];
    double rate = base * streams;
    if (guardInterval == kShortGuard) rate = rate * 10.0 / 9.0;
    return std::round(rate * 10.0) / 10.0;
}

struct ListedRate {
    int bandwidth;
    int guardInterval;
    int mcs;
    double rate;
};

// Kept with three decimals so two-decimal displays show 14.44, not 14.40.
constexpr ListedRate kThreeDecimalRates[] = {
    {kWidth20, kShortGuard, 8, 14.444},   {kWidth20, kShortGuard, 9, 28.889},
    {kWidth20, kShortGuard, 10, 43.333},  {kWidth20, kShortGuard, 11, 57.778},
    {kWidth20, kShortGuard, 12, 86.667},  {kWidth20, kShortGuard, 13, 115.556},
    {kWidth20, kShortGuard, 15, 144.444},
};

// MCS 32 (duplicate 6 Mbps) and 33 exist only at 40 MHz.
constexpr ListedRate kFortyOnlyRates[] = {
    {kWidth40, kLongGuard, 32, 6.0},
    {kWidth40, kShortGuard, 32, 6.7},
    {kWidth40, kLongGuard, 33, 39.0},
    {kWidth40, kShortGuard, 33, 43.3},
};

}  // namespace

std::string CHTTable::Key(int bandwidth, int guardInterval, int mcs) {
    std::string key = bandwidth == kWidth20 ? "20," : "40,";
    key += guardInterval == kShortGuard ? "400," : "800,";
    key += std::to_string(mcs);
    return key;
}

void CHTTable::InitTable() {
    // The listed values go in first; emplace keeps them against the rule's.
    for (const ListedRate& r : kThreeDecimalRates) m_rates.emplace(Key(r.bandwidth, r.guardInterval, r.mcs), r.rate);
    for (const ListedRate& r : kFortyOnlyRates) m_rates.emplace(Key(r.bandwidth, r.guardInterval, r.mcs), r.rate);
    for (int bandwidth : {kWidth20, kWidth40}) {
        for (int guardInterval : {kLongGuard, kShortGuard}) {
            for (unsigned mcs = 0; mcs < 32; ++mcs) {
                m_rates.emplace(Key(bandwidth, guardInterval, static_cast<int>(mcs)),
                                StandardRate(bandwidth, guardInterval, mcs));
            }
        }
    }
}

bool CHTTable::GetRate(int bandwidth, int guardInterval, int mcs, double& rate) const {
    if (bandwidth == kWidth20 && mcs == 32 && (guardInterval == kLongGuard || guardInterval == kShortGuard)) return false;
    const auto found = m_rates.find(Key(bandwidth, guardInterval, mcs));
    if (found == m_rates.end()) return false;
    rate = found->second;
    return true;
}
