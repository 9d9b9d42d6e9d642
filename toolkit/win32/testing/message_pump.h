// Message loops for tests on real windows: they run the thread's messages,
// the modeless windows' keyboard handling included, while a test waits for
// what it expects to see.
#pragma once

#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_headers.h"

namespace zelvin::tk::wintest {

inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (Win32Backend::PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Runs the loop until `done` holds; false when it still does not after
// `limitMs`. The limit only keeps a broken window from hanging the test, so
// it is generous: a loaded machine can hold a program back for seconds.
template <typename Condition>
bool PumpUntil(Condition done, DWORD limitMs = 15000) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < limitMs) {
        Pump();
        Sleep(20);
    }
    Pump();
    return done();
}

// Runs the loop for a while: real timers fire, the X server catches up.
inline void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        Pump();
        Sleep(10);
    }
    Pump();
}

// Puts the window on top, repaints it and gives the X server time to show
// it, so a picture taken next shows what the window drew.
inline void ShowAndPaint(HWND window) {
    SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PumpFor(300);
}

}  // namespace zelvin::tk::wintest
