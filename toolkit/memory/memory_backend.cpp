/*
 * Implements the Backend with no real windows. Modal, modeless and sheet windows become site
 * objects kept in Impl, and the dialog or sheet then gets its init dispatch. Message boxes, pop-up
 * menus and file dialogs are recorded and answered from queues the test fills, and window timers
 * fire only when the test advances the virtual clock. The constructor installs a throwing
 * programming-error handler and the destructor puts the previous one back after destroying any
 * windows still open.
 */
#include "toolkit/memory/memory_backend.h"

#include <stdexcept>
#include <utility>

#include <algorithm>

#include "toolkit/dialog.h"
#include "toolkit/memory/memory_impl.h"
#include "toolkit/memory/memory_sites.h"
#include "toolkit/property_sheet.h"
#include "toolkit/window_ops.h"

namespace zelvin::tk {

namespace {

// Screen origin that every top-level dialog site reports, so pixel positions in tests are fixed.
constexpr Point kTopLevelOrigin{100, 100};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII-only: bytes outside A–Z compare exactly, so non-ASCII letters in titles must match case
// for case.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Default answer when no scripted answer is queued: Yes/No/Cancel and Yes/No give kIdYes,
// Retry/Cancel gives kIdRetry, and OK, OK/Cancel and any other button set give kIdOk.
int FirstButtonOf(unsigned style) {
    switch (style & kMbButtonsMask) {
        case kMbYesNoCancel:
        case kMbYesNo:
            return kIdYes;
        case kMbRetryCancel:
            return kIdRetry;
        default:
            return kIdOk;
    }
}

}  // namespace

// Clears the focus along with the window, so the focused pointer never outlives the control it
// names.
void MemoryBackend::Impl::Unregister(WindowHandle handle) {
    windows.erase(handle);
    if (focused != nullptr && focused->Handle() == handle) focused = nullptr;
}

// Native tests run on this backend: a mistaken control id or text key must
// fail the test that made it, not pass as an inert control or an empty text.
MemoryBackend::MemoryBackend()
    : impl_(std::make_unique<Impl>()),
      previousErrorHandler_(SetProgrammingErrorHandler([](const std::string& what) {
          // Any unknown id or text key reported while this backend exists ends the current test
          // with this exception.
          throw std::logic_error("programming error: " + what);
      })) {}

// Sheet sites are destroyed before dialog sites; both happen while impl_ still exists.
MemoryBackend::~MemoryBackend() {
    // Windows still open are destroyed while the backend can serve them.
    for (auto& site : impl_->sheetSites) site->Destroy();
    for (auto& site : impl_->dialogSites) site->Destroy();
    // Restored only after the sites are gone, so errors reported while destroying them still
    // throw.
    SetProgrammingErrorHandler(std::move(previousErrorHandler_));
}

// The site is registered before DispatchInitDialog so the dialog has a live window during its
// initialisation; the owner handle is not used.
int MemoryBackend::RunModal(Dialog& dialog, WindowHandle) {
    auto owned = std::make_unique<MemoryDialogSite>(*this, dialog, [] { return kTopLevelOrigin; }, true);
    MemoryDialogSite* site = owned.get();
    impl_->dialogSites.push_back(std::move(owned));

    dialog.DispatchInitDialog();
    // A dialog that ended itself in its initialisation skips the script and does not consume it;
    // otherwise one queued script is used per modal run, first in first out.
    if (!site->Result() && !impl_->modalScripts.empty()) {
        auto script = std::move(impl_->modalScripts.front());
        impl_->modalScripts.pop_front();
        script(dialog);
    }
    // What Escape would do, then a forced end if the dialog ignores it.
    if (!site->Result()) dialog.DispatchCommand(kIdCancel, Notification::Clicked);
    // kIdCancel is the forced end for a dialog that ignored the Cancel command too.
    int result = site->Result().value_or(kIdCancel);
    // Destroyed before returning, so after DoModal the dialog is not alive and its controls are
    // inert.
    site->Destroy();
    return result;
}

bool MemoryBackend::CreateModeless(Dialog& dialog, WindowHandle) {
    auto site = std::make_unique<MemoryDialogSite>(*this, dialog, [] { return kTopLevelOrigin; }, true);
    impl_->dialogSites.push_back(std::move(site));
    dialog.DispatchInitDialog();
    // False when the dialog destroyed itself during initialisation.
    return dialog.IsWindowAlive();
}

bool MemoryBackend::CreateSheet(PropertySheet& sheet, WindowHandle) {
    auto owned = std::make_unique<MemorySheetSite>(*this, sheet);
    MemorySheetSite* site = owned.get();
    impl_->sheetSites.push_back(std::move(owned));
    // The sheet site starts before the sheet hears its init dispatch.
    site->Start();
    sheet.DispatchInitDialog();
    return sheet.IsWindowAlive();
}

int MemoryBackend::ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                                  unsigned style) {
    messageBoxes.push_back({owner, std::string(text), std::string(caption), style});
    // Each box is recorded before it is answered, whether the answer comes from the queue or the
    // default.
    if (messageBoxAnswers.empty()) return FirstButtonOf(style);
    int answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
}

int MemoryBackend::TrackPopupMenu(WindowHandle owner, std::span<const MenuItem> items) {
    popupMenus.push_back({owner, std::vector<MenuItem>(items.begin(), items.end())});
    // Every call consumes one choice when any is queued; an id that is disabled, absent from the
    // items, or 0 dismisses the menu with 0.
    if (popupMenuChoices.empty()) return 0;
    const int choice = popupMenuChoices.front();
    popupMenuChoices.pop_front();
    for (const MenuItem& item : items) {
        if (item.id == choice) return item.enabled ? choice : 0;
    }
    return 0;
}

std::optional<std::string> MemoryBackend::ChooseFile(WindowHandle, const FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (fileDialogAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(fileDialogAnswers.front());
    fileDialogAnswers.pop_front();
    return answer;
}

bool MemoryBackend::IsLetter(char32_t ch) {
    // ASCII and the Latin-1 letters stand in for the system's tables.
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return true;
    // Accepts code points 0xC0 through 0x24F except 0xD7 and 0xF7, besides ASCII letters.
    return ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7;
}

bool MemoryBackend::IsLetterOrDigit(char32_t ch) { return IsLetter(ch) || (ch >= '0' && ch <= '9'); }

// Returns the first match in map order; only top-level windows qualify, and an empty class name
// matches any class.
WindowHandle MemoryBackend::FindTopLevelWindow(std::string_view title, std::string_view className) {
    for (const auto& [handle, window] : impl_->windows) {
        if (!window.topLevel || !EqualNoCase(window.title, title)) continue;
        if (!className.empty() && !EqualNoCase(window.className, className)) continue;
        return handle;
    }
    return nullptr;
}

bool MemoryBackend::PostMessageTo(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
    Impl::Window* target = impl_->Find(window);
    // An unknown handle fails without being recorded.
    if (target == nullptr) return false;
    posted.push_back({window, message, wParam, lParam});
    // The message is recorded before the close, so the posted log keeps it after the window is
    // gone.
    if (message == kMessageClose && target->closesOnPostedClose) impl_->Unregister(window);
    return true;
}

std::intptr_t MemoryBackend::SendMessageTo(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
    // Unknown windows get 0 and no record; known ones always get the test's sendResult.
    if (impl_->Find(window) == nullptr) return 0;
    sent.push_back({window, message, wParam, lParam});
    return sendResult;
}

bool MemoryBackend::BringToForeground(WindowHandle window) {
    if (impl_->Find(window) == nullptr) return false;
    foreground = window;
    return true;
}

void MemoryBackend::SetSmallIcon(WindowHandle window, IconHandle icon) {
    if (impl_->Find(window) != nullptr) smallIcons[window] = icon;
}

bool MemoryBackend::IsWindowAlive(WindowHandle window) { return impl_->Find(window) != nullptr; }

Rect MemoryBackend::WindowRectOf(WindowHandle window) {
    Impl::Window* target = impl_->Find(window);
    return target != nullptr ? target->rect : Rect{};
}

// The rectangle is stored as given and the repaint flag is ignored.
bool MemoryBackend::MoveWindowTo(WindowHandle window, const Rect& screen, bool) {
    Impl::Window* target = impl_->Find(window);
    if (target == nullptr) return false;
    target->rect = screen;
    return true;
}

void MemoryBackend::QueueModalScript(std::function<void(Dialog&)> script) {
    impl_->modalScripts.push_back(std::move(script));
}

// Fires timers one at a time: each pass picks the timer with the earliest due time not beyond the
// target, ties going to the lower order, and rescans afterwards because a handler may add, kill or
// destroy. Example: a 100 ms timer set at 0 fires at 100, 200, … up to the target.
void MemoryBackend::AdvanceClock(uint64_t milliseconds) {
    uint64_t target = now_ + milliseconds;
    for (;;) {
        auto next = impl_->timers.end();
        for (auto it = impl_->timers.begin(); it != impl_->timers.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == impl_->timers.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order)) {
                next = it;
            }
        }
        if (next == impl_->timers.end()) break;
        // Now() inside the handler reads the firing time, not the target.
        now_ = next->second.due;
        // Rescheduled before the handler runs, so the handler sees the timer already moved to its
        // next due time.
        next->second.due += next->second.period;
        // Dialog and id are copied first because the handler may erase this entry and invalidate
        // the iterator.
        Dialog* dialog = next->second.dialog;
        unsigned id = next->first.second;
        dialog->DispatchTimer(id);  // may set or kill timers, or destroy windows
    }
    // The clock always ends at the target, even when no timer fired.
    now_ = target;
}

std::map<unsigned, unsigned> MemoryBackend::TimersOf(WindowHandle window) const {
    std::map<unsigned, unsigned> running;
    for (const auto& [key, timer] : impl_->timers) {
        if (key.first == window) running[key.second] = timer.period;
    }
    return running;
}

WindowHandle MemoryBackend::AddTopLevelWindow(std::string title, std::string className) {
    return impl_->Register({std::move(title), std::move(className), {}, true, true});
}

void MemoryBackend::CloseTopLevelWindow(WindowHandle window) { impl_->Unregister(window); }

}  // namespace zelvin::tk
