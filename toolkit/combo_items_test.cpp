/*
 * Tests the combo-item helpers against an in-memory backend: a sorted drop-down list, an unsorted
 * empty one and a static label are built from a layout, and the tests check that codes stay with
 * their entries when the list sorts them, and that an empty list or a control of the wrong kind
 * yields kNoItem.
 */
#include "toolkit/combo_items.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/dialog.h"
#include "toolkit/memory/memory_backend.h"

namespace zelvin::tk {
namespace {

class ComboItems : public ::testing::Test {
protected:
    // The backend must be current before CreateModeless, because the dialog builds its window
    // through CurrentBackend().
    ComboItems() : dialog_(Layout()) {
        SetCurrentBackend(&backend_);
        dialog_.CreateModeless(nullptr);
    }
    // The window is destroyed before the backend is unset, in the reverse order of the
    // constructor.
    ~ComboItems() override {
        dialog_.DestroyWindow();
        SetCurrentBackend(nullptr);
    }
    static DialogLayout Layout() {
        DialogLayout layout;
        layout.cx = 100;
        layout.cy = 50;
        // Only control 1 carries kSort, so control 2 keeps insertion order and, being empty,
        // serves the tests of empty lists.
        layout.Add(1, ControlKind::DropDownList, "", 0, 0, 80, 60, kSort)
            .Add(2, ControlKind::DropDownList, "", 0, 20, 80, 60)
            .Add(3, ControlKind::Static, "label", 0, 40, 80, 8);
        return layout;
    }
    MemoryBackend backend_;
    Dialog dialog_;
};

TEST_F(ComboItems, NumbersFollowTheirEntriesIntoASortedList) {
    Control& sorted = dialog_.Item(1);
    AddComboItemWithData(sorted, "Gamma", 3);
    AddComboItemWithData(sorted, "alpha", 1);
    // Inserted in the order Gamma, alpha, Beta. The sorted order alpha, Beta, Gamma ignores case,
    // which a plain byte order would not give.
    AddComboItemWithData(sorted, "Beta", 2);
    ASSERT_EQ(sorted.ItemCount(), 3);
    EXPECT_EQ(sorted.ItemText(0), "alpha");
    EXPECT_EQ(sorted.ItemText(1), "Beta");
    int value = 0;
    // Index i must carry the code i + 1, so each code has moved with its text: alpha 1, Beta 2,
    // Gamma 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetComboItemData(sorted, i, value), i + 1);
    EXPECT_EQ(FindComboItemByData(sorted, 3), 2);
}

TEST_F(ComboItems, EmptyListsAndWrongKindsFindNothing) {
    int value = 99;
    EXPECT_EQ(FindComboItemByData(dialog_.Item(2), 0), kNoItem);
    EXPECT_EQ(GetComboItemData(dialog_.Item(2), 0, value), kNoItem);
    // Even on failure the output is written: value was 99 and comes back as kNoItem.
    EXPECT_EQ(value, kNoItem);
    // A static takes no items, so the add does nothing and the count stays 0.
    AddComboItemWithData(dialog_.Item(3), "not a list", 5);
    EXPECT_EQ(dialog_.Item(3).ItemCount(), 0);
    EXPECT_EQ(FindComboItemByData(dialog_.Item(3), 5), kNoItem);
    // A mistaken id is a programming error that a native test must see.
    EXPECT_THROW(dialog_.Item(404), std::logic_error);
}

}  // namespace
}  // namespace zelvin::tk
