// The 802.11n PHY data rate of a transmit setting: channel width, guard
// interval and MCS index to Mbps. Each page that shows rates owns a table and
// fills it once when its dialog is initialised.
#pragma once

#include <map>
#include <string>

class CHTTable {
public:
    // Inserts the 132 rates. Existing entries are kept, so a second call
    // changes nothing.
    void InitTable();

    // bandwidth: 0 for 20 MHz, anything else 40 MHz. guardInterval: 1 for
    // 400 ns, anything else 800 ns. On a hit stores the rate in Mbps and
    // returns true; on a miss returns false and leaves `rate` as it was.
    bool GetRate(int bandwidth, int guardInterval, int mcs, double& rate) const;

    // The lookup key: width, guard interval in ns and MCS, e.g. "40,400,15".
    static std::string Key(int bandwidth, int guardInterval, int mcs);

    size_t Size() const { return m_rates.size(); }

private:
    std::map<std::string, double> m_rates;
};
