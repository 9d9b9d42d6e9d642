// Block-ack sessions as the page and its dialogs show and request them: the
// rows of a session list built from the driver's table, the list's columns,
// the stations the dialogs offer, and the requests the session buttons send.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/nvap_records.h"

using MacAddress = std::array<unsigned char, 6>;

enum class BlockAckDirection { Originator, Recipient };

inline constexpr int kTidCount = 8;
inline constexpr int kBlockAckEntries = 32;

MacAddress ToMacAddress(const unsigned char (&bytes)[6]);
bool IsZeroAddress(const MacAddress& mac);

// One row of a session list: the station, then one cell per TID holding the
// session's value in decimal, or "-" where the station has no session.
struct BlockAckRow {
    MacAddress station{};
    std::array<std::string, 1 + kTidCount> cells;  // address, TID 0..7
};

// The rows of one direction: entries with an empty TID bitmap are skipped,
// and the walk ends once `entryCount` rows are made (or the 32 entries run
// out, whatever the count says).
std::vector<BlockAckRow> SessionRows(const KX_802_11_BLOCK_ACK_ENTRY (&entries)[kBlockAckEntries],
                                     unsigned entryCount);

struct ListColumn {
    std::string title;
    int width = 0;
};

// The session lists' columns for a list `outerWidth` pixels wide: the
// address at 0.33 of it, "TID=0" at 0.12, then "1" to "7" at 0.08 each.
std::vector<ListColumn> SessionColumns(int outerWidth, const std::string& addressTitle);

// The dialogs' one station column, 0.9 of the list's width.
ListColumn StationColumn(int outerWidth);

// The stations a delete dialog offers: the page's session list without the
// all-zero addresses.
std::vector<MacAddress> DeletableStations(const std::vector<MacAddress>& sessionList);

// The requests of the session buttons. An addition carries the low 8 bits of
// the window size; every byte an operation does not use is zero.
KX_802_11_BA_SESSION_REQUEST AddSessionRequest(const MacAddress& station, int tid, unsigned windowSize);
KX_802_11_BA_SESSION_REQUEST TeardownRequest(BlockAckDirection direction, const MacAddress& station, int tid);
