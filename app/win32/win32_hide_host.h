// The hidden window's host on Win32: the notification-area icon, window
// timers, the toolkit's message boxes, the configuration sheet and the adapter
// dialog, window lookup across processes and the companion program's launch.
#pragma once

#include <windows.h>

#include "app/hide_dlg_host.h"
#include "app/win32/tray_icons.h"

class Win32HideHost : public HideDlgHost {
public:
    // The host keeps only a reference to the TrayIcons, so the icons passed in must outlive it.
    Win32HideHost(HINSTANCE instance, const TrayIcons& icons) : instance_(instance), icons_(icons) {}

    // The hidden window, once created.
    void Attach(HWND window) { window_ = window; }
    // This returns nullptr until Attach has been called, because window_ starts out null.
    HWND Window() const { return window_; }
    // Ended() and Result() only read ended_ and result_, which start as false and 0.
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

    // This is the same handle Window() returns, passed on as an untyped pointer, so it is also
    // null before Attach.
    void* WindowHandle() override { return window_; }
    void SetMainIcon() override;
    void EndDialog(int result) override;
    HideDlgTexts LoadStringTable() override;
    bool TrayAdd(TrayState state, const std::string& tooltip) override;
    bool TrayModify(TrayState state, const std::string& tooltip) override;
    bool TrayDelete() override;
    void ShowTrayMenu(const std::vector<TrayMenuItem>& items) override;
    void ShowTrayTip(const std::string& title, const std::string& text) override;
    std::uint64_t NowFileTime() override;
    void SetTimer(unsigned id, unsigned periodMs) override;
    void KillTimer(unsigned id) override;
    void ShowMessage(const MessageBoxRequest& request) override;
    std::optional<int> ChooseAdapter(const std::vector<AVAILABLE_DEV>& adapters) override;
    std::unique_ptr<ConfigSheet> CreateSheet(const std::string& caption) override;
    WindowRef FindTopLevelWindow(const std::string& title) override;
    WindowRef FindTopLevelWindowByClass(const std::string& className) override;
    WindowRef FindDescendantByClass(WindowRef parent, const std::string& className) override;
    int ClientWidth(WindowRef window) override;
    void PostCloseRequest(WindowRef window) override;
    void PostMouseMove(WindowRef window, int x, int y) override;
    void PauseBriefly() override;
    bool StartProgram(const std::string& fullPath, const std::string& commandLine,
                      const std::string& workingFolder) override;
    void AppendEvents(const KX_802_11_EVENT_TABLE& table) override;
    void AppendProgramEvent(const EventLogEntry& note) override;
    void ResetEventLogShown() override;

private:
    bool Notify(DWORD action, TrayState state, const std::string& tooltip);

    HINSTANCE instance_;
    // Because this member is a reference, the compiler deletes the class's copy assignment,
    // although copy construction still compiles. Any copy refers to the same TrayIcons.
    const TrayIcons& icons_;
    // This is the handle set by Attach. Window() and WindowHandle() both read it.
    HWND window_ = nullptr;
    bool ended_ = false;
    // The value Result() reports. It starts at 0 and stays there until something in the class
    // assigns it.
    int result_ = 0;
};
