/*
 * Checks that ScopedGlobal restores the value it found, 7 here, rather than the value it installed
 * or a later assignment.
 */
#include "core/testing/scoped_globals.h"

#include <gtest/gtest.h>

namespace {

int g_counter = 3;

TEST(ScopedGlobal, GivesBackTheValueItFoundNotADefault) {
    g_counter = 7;
    {
        ScopedGlobal<int> scoped(g_counter, 42);
        EXPECT_EQ(g_counter, 42);
        EXPECT_EQ(scoped.Saved(), 7);
        g_counter = -1;  // the test changes it again
    }
    EXPECT_EQ(g_counter, 7);
}

}  // namespace
