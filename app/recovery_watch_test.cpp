/*
 * Runs RecoveryWatch through scripted sequences of Down, BroughtBack and healthy ticks and checks
 * the notes they produce. Each case plays on a fresh watch. The Tick helper turns each note into a
 * plain Note of reason, seconds and time, so whole sequences compare with one equality. After
 * every script no outage may be left open, and LastRecovery must equal the last note's time, or be
 * empty when there was no note.
 */
#include "app/recovery_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr std::uint64_t kSecond = RecoveryWatch::kTicksPerSecond;
// A fixed base in the records' 100-ns units, so every test time is a large absolute value rather
// than near zero.
constexpr std::uint64_t kStart = 134170743670000000ull;

// Fractional seconds are allowed: At(15.4) is kStart plus 154000000.
std::uint64_t At(double seconds) { return kStart + static_cast<std::uint64_t>(seconds * kSecond); }

struct Note {
    RecoveryReason reason;
    std::uint32_t downSeconds;
    std::uint64_t time;
    bool operator==(const Note&) const = default;
};

struct WatchCase {
    const char* name;
    std::function<void(RecoveryWatch&, std::vector<Note>&)> play;
    std::vector<Note> notes;
};

// Runs a tick and keeps its note, if any.
void Tick(RecoveryWatch& watch, std::vector<Note>& notes, double seconds) {
    if (auto note = watch.Healthy(At(seconds))) {
        // Every note from Healthy carries a program part. The assertion ends only this helper
        // call.
        ASSERT_TRUE(note->program.has_value());
        // The note's time is rebuilt from the high and low halves of its event time.
        notes.push_back({note->program->reason, note->program->downSeconds,
                         (std::uint64_t{note->record.EventTime.dwHighDateTime} << 32) |
                             note->record.EventTime.dwLowDateTime});
    }
}

TEST(RecoveryWatchTest, OneNotePerOutageNamedByItsFirstCause) {
    using R = RecoveryReason;
    const WatchCase cases[] = {
        {"nothing was ever up: an outage before does not count",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             w.Down(R::AdapterReturned, At(0));
             w.BroughtBack(At(5));
             // No tick was healthy before, so the outage was never opened and this tick gives no
             // note.
             Tick(w, n, 7);
         },
         {}},
        {"the driver late the first time does count",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             w.Down(R::DriverLate, At(0));
             w.BroughtBack(At(5));
             // A late driver opens an outage even before any healthy tick. 0 to 5 gives 5 s, noted
             // at the bring-back.
             Tick(w, n, 5);
         },
         {{R::DriverLate, 5, At(5)}}},
        {"the first cause names the outage",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             Tick(w, n, 0);
             w.Down(R::Resumed, At(10));
             // Ignored, because an outage is already open from the resume.
             w.Down(R::DriverLate, At(12));
             w.BroughtBack(At(20));
             // From 10 to the bring-back at 20 gives 10 s, noted at At(20) rather than at the
             // tick.
             Tick(w, n, 22);
         },
         {{R::Resumed, 10, At(20)}}},
        {"the last bring-back before the tick counts",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             Tick(w, n, 0);
             w.Down(R::AdapterReturned, At(10));
             w.BroughtBack(At(15));
             // The later bring-back replaces the earlier one: 30 minus 10 gives 20 s. The tick at
             // 34 finds no open outage.
             w.BroughtBack(At(30));
             Tick(w, n, 32);
             Tick(w, n, 34);
         },
         {{R::AdapterReturned, 20, At(30)}}},
        {"nothing brought it back: the tick's time",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             Tick(w, n, 0);
             w.Down(R::RadioOn, At(10));
             // With no bring-back the tick's own time is used: 13 minus 10 gives 3 s.
             Tick(w, n, 13);
         },
         {{R::RadioOn, 3, At(13)}}},
        {"a bring-back without an outage is nothing",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             Tick(w, n, 0);
             // Ignored, because no outage is open.
             w.BroughtBack(At(4));
             Tick(w, n, 6);
         },
         {}},
        {"two outages, two notes",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             Tick(w, n, 0);
             w.Down(R::ConfigurationLost, At(2));
             w.BroughtBack(At(4));
             Tick(w, n, 6);
             w.Down(R::RadioOn, At(8));
             w.BroughtBack(At(9));
             Tick(w, n, 10);
         },
         {{R::ConfigurationLost, 2, At(4)}, {R::RadioOn, 1, At(9)}}},
        {"seconds are rounded",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             Tick(w, n, 0);
             w.Down(R::Resumed, At(1));
             // 15.4 minus 1 is 14.4 s, which gives 14. The second outage, 34.5 minus 20, is 14.5 s
             // and gives 15.
             w.BroughtBack(At(15.4));
             Tick(w, n, 16);
             w.Down(R::Resumed, At(20));
             w.BroughtBack(At(34.5));
             Tick(w, n, 36);
         },
         {{R::Resumed, 14, At(15.4)}, {R::Resumed, 15, At(34.5)}}},
        {"a clock set back gives no negative time",
         [](RecoveryWatch& w, std::vector<Note>& n) {
             Tick(w, n, 100);
             w.Down(R::Resumed, At(100));
             // The bring-back time is earlier than the outage's start, so the count is 0 s, noted
             // at At(90).
             w.BroughtBack(At(90));
             Tick(w, n, 92);
         },
         {{R::Resumed, 0, At(90)}}},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryWatch watch;
        std::vector<Note> notes;
        c.play(watch, notes);
        EXPECT_EQ(notes, c.notes);
        EXPECT_FALSE(watch.InOutage());
        if (c.notes.empty()) {
            EXPECT_FALSE(watch.LastRecovery().has_value());
        } else {
            EXPECT_EQ(watch.LastRecovery(), c.notes.back().time);
        }
    }
}

TEST(RecoveryWatchTest, AnOpenOutageWaitsForTheTick) {
    RecoveryWatch watch;
    // This first healthy tick is what lets a later Down open an outage other than a late driver.
    watch.Healthy(At(0));
    EXPECT_EQ(watch.LastHealthy(), At(0));
    watch.Down(RecoveryReason::AdapterReturned, At(3));
    watch.BroughtBack(At(9));
    EXPECT_TRUE(watch.InOutage());
    EXPECT_FALSE(watch.LastRecovery().has_value());
    // Down and BroughtBack do not update LastHealthy. Only a healthy tick does.
    EXPECT_EQ(watch.LastHealthy(), At(0));
}

}  // namespace
