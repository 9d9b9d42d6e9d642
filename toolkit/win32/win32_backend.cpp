/*
 * Implements the Backend operations with Win32 calls. Dialogs are built as in-memory templates
 * from each dialog's layout and run with a Win32DialogSite as the creation parameter, and property
 * sheets go through Win32SheetSite. Message boxes, pop-up menus and file dialogs use the system
 * calls unless a test has set a responder. Queued test scripts are taken in order, one by each
 * modal dialog that runs. The window procedure sets an `adopted` flag through the site, and the
 * creating method reads it to decide whether it must delete the site itself. PreTranslate is
 * static, so the message loop can call it without a backend object.
 */
#include "toolkit/win32/win32_backend.h"

#include <commdlg.h>

#include <algorithm>

#include "platform/win32/win32_text.h"
#include "toolkit/dialog.h"
#include "toolkit/property_sheet.h"
#include "toolkit/win32/win32_sites.h"
#include "toolkit/win32/win32_template.h"

namespace zelvin::tk {

Win32Backend::Win32Backend() {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    // dwSize must be filled in before the call; the flags choose which groups of common control
    // classes get registered.
    classes.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_INTERNET_CLASSES;
    InitCommonControlsEx(&classes);
}

// Blocks inside DialogBoxIndirectParamW until the dialog ends, and returns whatever value the
// dialog was ended with.
int Win32Backend::RunModal(Dialog& dialog, WindowHandle owner) {
    std::vector<DWORD> dialogTemplate = BuildDialogTemplate(dialog.Layout(), TemplateUse::Modal);
    auto* site = new Win32DialogSite(dialog, true);
    bool adopted = false;
    // `adopted` lives on this stack frame, and the site writes to it through this pointer; that is
    // sound here because DialogBoxIndirectParamW returns only after the window is gone.
    site->adopted = &adopted;
    // Each modal dialog takes at most one queued script, the oldest first; with an empty queue it
    // runs without one.
    if (!modalScripts_.empty()) {
        site->script = std::move(modalScripts_.front());
        modalScripts_.pop_front();
    }
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                             ToHwnd(owner), Win32DialogSite::Procedure, reinterpret_cast<LPARAM>(site));
    // The window deletes its site when it goes; one never made leaves it here.
    if (!adopted) delete site;
    return static_cast<int>(result);
}

// Unlike RunModal this returns as soon as the window exists, and the window goes on living after
// the call.
bool Win32Backend::CreateModeless(Dialog& dialog, WindowHandle parent) {
    std::vector<DWORD> dialogTemplate = BuildDialogTemplate(dialog.Layout(), TemplateUse::Modeless);
    auto* site = new Win32DialogSite(dialog, false);
    bool adopted = false;
    site->adopted = &adopted;
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), ToHwnd(parent),
                                             Win32DialogSite::Procedure, reinterpret_cast<LPARAM>(site));
    // If the procedure never took the site, nothing else will ever delete it.
    if (!adopted) {
        delete site;
        return false;
    }
    // The local flag dies when this function returns while the window lives on, so the site must
    // stop pointing at it.
    site->adopted = nullptr;
    // True only when the window was created and it took its site.
    if (window != nullptr) ShowWindow(window, SW_SHOW);
    return window != nullptr;
}

// Once Create succeeds the site stays alive with the sheet; on failure it is deleted here.
bool Win32Backend::CreateSheet(PropertySheet& sheet, WindowHandle parent) {
    auto* site = new Win32SheetSite(sheet);
    if (!site->Create(ToHwnd(parent))) {
        delete site;
        return false;
    }
    return true;
}

int Win32Backend::ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                                 unsigned style) {
    // A set responder answers every box, receives the style unchanged, and no window appears.
    if (responder_) return responder_(owner, text, caption, style);
    return MessageBoxW(ToHwnd(owner), ToWide(text).c_str(), ToWide(caption).c_str(), style);
}

// Items are appended in the given order, with disabled ones grayed and each id used as its command
// id. The result is the chosen id, or 0 when the menu is dismissed or could not be created.
int Win32Backend::TrackPopupMenu(WindowHandle owner, std::span<const MenuItem> items) {
    if (menuResponder_) return menuResponder_(owner, items);
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return 0;
    for (const MenuItem& item : items) {
        AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(item.id),
                    ToWide(item.text).c_str());
    }
    // The menu opens at the cursor position at the moment of the call.
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu reports its choice here instead of posting a command, so the
    // caller acts on it before anything else happens.
    const BOOL chosen = ::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, 0,
                                         ToHwnd(owner), nullptr);
    // Destroyed on every path after creation, whether or not anything was chosen.
    DestroyMenu(menu);
    return static_cast<int>(chosen);
}

std::optional<std::string> Win32Backend::ChooseFile(WindowHandle owner, const FileDialogRequest& request) {
    // The filter is pairs of zero-terminated strings ended by an empty one.
    std::wstring filter = ToWide(request.filterName);
    // For example, name "Text" and extension "txt" give "Text", zero, "*.txt", zero, zero.
    filter.push_back(L'\0');
    filter += L"*." + ToWide(request.extension);
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    std::wstring path = ToWide(request.suggestedName);
    // The buffer holds at least 32768 wide characters and is always one longer than the suggested
    // name, so the name stays terminated; nMaxFile passes this size on to the dialog.
    path.resize(std::max<size_t>(path.size() + 1, 32768), L'\0');
    const std::wstring title = ToWide(request.title);
    const std::wstring extension = ToWide(request.extension);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = ToHwnd(owner);
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    // An empty title leaves the system's own caption in place, and an empty extension means none
    // is appended to a typed name.
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // The program's current folder stays where it was: files it opens by
    // relative name must not move with the user's browsing.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Saving asks before replacing a file; opening requires the file to exist.
    dialog.Flags |= request.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // Cancelling and failing both give nullopt.
    if (!chosen) return std::nullopt;
    // The dialog writes a terminated path into the buffer, and c_str reading stops at that first
    // zero.
    return ToUtf8(path.c_str());
}

void Win32Backend::WarningBeep() { MessageBeep(MB_OK); }

int Win32Backend::VerticalScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// A character above 0xFFFF does not fit in one WCHAR, so it never counts as a letter.
bool Win32Backend::IsLetter(char32_t ch) { return ch < 0x10000 && IsCharAlphaW(static_cast<WCHAR>(ch)) != FALSE; }

bool Win32Backend::IsLetterOrDigit(char32_t ch) {
    return ch < 0x10000 && IsCharAlphaNumericW(static_cast<WCHAR>(ch)) != FALSE;
}

WindowHandle Win32Backend::FindTopLevelWindow(std::string_view title, std::string_view className) {
    std::wstring wideTitle = ToWide(title);
    std::wstring wideClass = ToWide(className);
    // An empty class name is passed as null, so a window of any class can match.
    return FromHwnd(FindWindowW(className.empty() ? nullptr : wideClass.c_str(), wideTitle.c_str()));
}

bool Win32Backend::PostMessageTo(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    return PostMessageW(ToHwnd(window), message, wParam, lParam) != FALSE;
}

std::intptr_t Win32Backend::SendMessageTo(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    return SendMessageW(ToHwnd(window), message, wParam, lParam);
}

bool Win32Backend::BringToForeground(WindowHandle window) { return SetForegroundWindow(ToHwnd(window)) != FALSE; }

void Win32Backend::SetSmallIcon(WindowHandle window, IconHandle icon) {
    SendMessageW(ToHwnd(window), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ToHicon(icon)));
}

bool Win32Backend::IsWindowAlive(WindowHandle window) { return IsWindow(ToHwnd(window)) != FALSE; }

Rect Win32Backend::WindowRectOf(WindowHandle window) {
    RECT r{};
    // A failed call, for example on a handle that is already gone, gives an empty Rect.
    if (!GetWindowRect(ToHwnd(window), &r)) return {};
    return {r.left, r.top, r.right, r.bottom};
}

bool Win32Backend::MoveWindowTo(WindowHandle window, const Rect& screen, bool repaint) {
    return MoveWindow(ToHwnd(window), screen.left, screen.top, screen.Width(), screen.Height(),
                      repaint ? TRUE : FALSE) != FALSE;
}

void Win32Backend::SetMessageBoxResponder(MessageBoxResponder responder) { responder_ = std::move(responder); }

void Win32Backend::SetPopupMenuResponder(PopupMenuResponder responder) { menuResponder_ = std::move(responder); }

void Win32Backend::QueueModalScript(std::function<void(Dialog&)> script) {
    modalScripts_.push_back(std::move(script));
}

// Keyboard handling belongs to the top-level window, so a message for any child is judged by its
// root. True means the message was consumed, and the caller must then skip translating and
// dispatching it.
bool Win32Backend::PreTranslate(MSG& message) {
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (root == nullptr) return false;
    // A property sheet answers for its pages; a plain dialog for itself.
    if (SendMessageW(root, PSM_GETCURRENTPAGEHWND, 0, 0) != 0) {
        return SendMessageW(root, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&message)) != FALSE;
    }
    // At most 15 characters are copied, so the buffer stays terminated. Roots whose class name
    // differs from the one compared here, such as ordinary top-level windows, get false and go to
    // normal dispatch.
    wchar_t className[16] = {};
    GetClassNameW(root, className, 15);
    return lstrcmpW(className, L"#32770") == 0 && IsDialogMessageW(root, &message) != FALSE;
}

}  // namespace zelvin::tk
