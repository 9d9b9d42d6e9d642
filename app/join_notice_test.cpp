#include "app/join_notice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr std::uint64_t kSecond = 10000000;

StationMac Station(unsigned char n) { return {0x02, 0x00, 0x00, 0x00, 0x00, n}; }

KX_802_11_EVENT_TABLE Table(std::initializer_list<std::pair<std::uint16_t, unsigned char>> events) {
    KX_802_11_EVENT_TABLE table{};
    for (const auto& [code, station] : events) {
        KX_802_11_EVENT_LOG& record = table.Log[table.EventCount++];
        record.Event = code;
        const StationMac mac = Station(station);
        std::copy(mac.begin(), mac.end(), record.MacAddress);
    }
    return table;
}

using Joined = std::vector<StationMac>;

TEST(JoinNoticeTest, AnAssociationOfANewDeviceIsAJoin) {
    JoinNotice notice;
    // Start, authentication, refusal, leaving: not joins.
    notice.Collect(Table({{0, 9}, {3, 1}, {4, 2}, {2, 3}, {5, 4}, {6, 5}}));
    EXPECT_FALSE(notice.Take(0, false).has_value());
    notice.Collect(Table({{1, 1}, {3, 1}, {1, 1}}));
    EXPECT_EQ(notice.Take(0, false), Joined{Station(1)}) << "named once";
    // It leaves and comes back: not announced again while the program runs.
    notice.Collect(Table({{2, 1}}));
    notice.Collect(Table({{1, 1}}));
    EXPECT_FALSE(notice.Take(100 * kSecond, false).has_value());
}

// However many join, one tip per gap: the first at once, the rest summed up
// in the next when the gap has passed.
TEST(JoinNoticeTest, AtMostOneTipPerGap) {
    JoinNotice notice;
    const struct {
        double at;  // seconds
        std::initializer_list<std::pair<std::uint16_t, unsigned char>> events;
        std::optional<Joined> tip;
    } steps[] = {
        {0, {{1, 1}, {1, 2}, {1, 3}}, Joined{Station(1), Station(2), Station(3)}},
        {2, {{1, 4}}, std::nullopt},
        {4, {{1, 5}}, std::nullopt},
        {5.9, {}, std::nullopt},
        {6, {}, Joined{Station(4), Station(5)}},
        {8, {}, std::nullopt},
        {14, {{1, 6}}, Joined{Station(6)}},
        {16, {{1, 7}}, std::nullopt},
        {10, {}, Joined{Station(7)}},  // the clock was set back: no waiting for it
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        notice.Collect(Table(step.events));
        EXPECT_EQ(notice.Take(static_cast<std::uint64_t>(step.at * kSecond), false), step.tip);
    }
}

TEST(JoinNoticeTest, SuppressedJoinsAreDroppedNotHeldBack) {
    JoinNotice notice;
    notice.Collect(Table({{1, 1}, {1, 2}}));
    EXPECT_FALSE(notice.Take(0, true).has_value());
    EXPECT_FALSE(notice.Take(60 * kSecond, false).has_value());
    notice.Collect(Table({{1, 1}, {1, 3}}));
    EXPECT_EQ(notice.Take(61 * kSecond, false), Joined{Station(3)});
}

// The driver's count is not trusted past the ten records the table holds;
// under AddressSanitizer a read past it would fail.
TEST(JoinNoticeTest, ACountBeyondTheTableReadsItsTenRecords) {
    auto table = std::make_unique<KX_802_11_EVENT_TABLE>();
    for (unsigned char i = 0; i < 10; ++i) {
        table->Log[i].Event = 1;
        table->Log[i].MacAddress[5] = i;
    }
    table->EventCount = 0xFFFFFFFFu;
    JoinNotice notice;
    notice.Collect(*table);
    const auto tip = notice.Take(0, false);
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(tip->size(), 10u);
}

}  // namespace
