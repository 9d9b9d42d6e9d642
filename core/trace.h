// Trace lines: every line is kept in a small in-memory ring (for the
// diagnostics report); only with the DebugMode setting on does it also reach
// the debug-output channel.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A trace line holds at most this many characters; a longer one is cut.
inline constexpr size_t kTraceLineChars = 511;
// How many of the newest trace lines the ring keeps.
inline constexpr size_t kTraceRingLines = 300;

// Formats like the Windows C runtime (core/format.h) into one line of at
// most kTraceLineChars characters, keeps it in the ring and sends it to the
// platform's debug output when NVAPAPI.m_Settings.debugMode is on. The line
// is formatted either way; returns its length.
int TraceOut(const char* format, ...);

// The newest kTraceRingLines trace lines, oldest first, as formatted. Safe
// to call while other threads trace.
std::vector<std::string> RecentTraceLines();
// Empties the ring (a test's fresh start).
void ClearRecentTraceLines();
