// Rows and columns of a layout in dialog units, so a page names the row and
// column of a control instead of spelling each coordinate:
//   const tk::Rows rows{.top = 10, .pitch = 16};
//   const tk::Columns columns{{7, 70, 150}};
//   layout.Add(kIdSsidLabel, ControlKind::Static, uikey::IDS_SSID, columns.X(0), rows.Y(0) + 2, 60, 8);
//   layout.Add(kIdSsid, ControlKind::Edit, "", columns.X(1), rows.Y(0), 120, 12);
#pragma once

#include <cstddef>
#include <vector>

namespace zelvin::tk {

struct Rows {
    int top = 0;
    int pitch = 0;
    constexpr int Y(int row) const { return top + row * pitch; }
};

struct Columns {
    std::vector<int> lefts;
    int X(std::size_t column) const { return column < lefts.size() ? lefts[column] : 0; }
    // Width from column `first` up to a gap before column `last`.
    int Span(std::size_t first, std::size_t last, int gap = 4) const { return X(last) - X(first) - gap; }
};

}  // namespace zelvin::tk
