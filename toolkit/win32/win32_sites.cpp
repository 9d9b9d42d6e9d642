/*
 * Connects the toolkit's Dialog, PropertyPage and PropertySheet objects to real Win32 windows. A
 * Win32DialogSite is stored in the window's DWLP_USER slot at WM_INITDIALOG. From then on it wraps
 * each laid-out control in a Win32Control and turns WM_COMMAND, WM_NOTIFY, WM_TIMER and
 * WM_CONTEXTMENU into portable Dispatch calls on its dialog, and it deletes itself at
 * WM_NCDESTROY. A Win32SheetSite builds page handles from in-memory templates and creates a
 * modeless property sheet. It learns the sheet's window through a thread-local pointer read in the
 * sheet callback, then subclasses that window to route help and destruction. Each page gets its
 * own heap-allocated dialog site through PageProcedure.
 */
#include "toolkit/win32/win32_sites.h"


#include "platform/win32/win32_text.h"
#include "toolkit/win32/win32_template.h"

namespace zelvin::tk {

namespace {

// Posted from OnInit so the test script runs only after WM_INITDIALOG has returned and the message
// loop is pumping, not inside initialisation.
constexpr UINT kRunScriptMessage = WM_APP + 0x2A1;
// The same id must be given to SetWindowSubclass and RemoveWindowSubclass, or the removal in
// WM_NCDESTROY would not find the subclass.
constexpr UINT_PTR kSheetSubclassId = 0x5A5348;
// The id of the sheet's Apply button; it is one of the four ids that Button accepts and
// HideButtonsAndFit hides.
constexpr int kApplyButtonId = 0x3021;

Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Notification codes are only meaningful per window class (LBN_SELCHANGE and CBN_SELCHANGE share a
// value, for instance), so the control's kind picks which codes to test. The caller must check
// known: when it is false the returned value is a placeholder.
Notification CommandNotification(ControlKind kind, WORD code, bool& known) {
    known = true;
    switch (kind) {
        case ControlKind::Edit:
            if (code == EN_CHANGE) return Notification::Change;
            if (code == EN_SETFOCUS) return Notification::SetFocus;
            if (code == EN_KILLFOCUS) return Notification::KillFocus;
            break;
        case ControlKind::DropDownList:
        case ControlKind::DropDownCombo:
            if (code == CBN_SELCHANGE) return Notification::SelChange;
            if (code == CBN_DROPDOWN) return Notification::DropDown;
            if (code == CBN_CLOSEUP) return Notification::CloseUp;
            // Typing in a drop-down combo's edit part is reported as the same Change an edit
            // control gives.
            if (code == CBN_EDITCHANGE) return Notification::Change;
            if (code == CBN_SETFOCUS) return Notification::SetFocus;
            if (code == CBN_KILLFOCUS) return Notification::KillFocus;
            break;
        case ControlKind::ListBox:
            if (code == LBN_SELCHANGE) return Notification::SelChange;
            if (code == LBN_DBLCLK) return Notification::DoubleClick;
            if (code == LBN_SETFOCUS) return Notification::SetFocus;
            if (code == LBN_KILLFOCUS) return Notification::KillFocus;
            break;
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            if (code == BN_CLICKED) return Notification::Clicked;
            if (code == BN_DOUBLECLICKED) return Notification::DoubleClick;
            break;
        default:
            break;
    }
    // Reached for kinds with no WM_COMMAND mapping here, such as ListView or Static, and for codes
    // a kind does not list.
    known = false;
    return Notification::Clicked;
}

// The platform's notification code for a portable one, for SendCommand.
WORD CommandCode(ControlKind kind, Notification code) {
    // Combo kinds get CBN_ codes and list boxes get LBN_ codes. Every other kind falls to the edit
    // or button codes, so SetFocus on a CheckBox yields EN_SETFOCUS.
    bool isCombo = kind == ControlKind::DropDownList || kind == ControlKind::DropDownCombo;
    switch (code) {
        case Notification::SelChange:
            return isCombo ? CBN_SELCHANGE : LBN_SELCHANGE;
        case Notification::DropDown:
            return CBN_DROPDOWN;
        case Notification::CloseUp:
            return CBN_CLOSEUP;
        case Notification::Change:
            return isCombo ? CBN_EDITCHANGE : EN_CHANGE;
        case Notification::SetFocus:
            // For example, ListBox gives LBN_SETFOCUS, DropDownList gives CBN_SETFOCUS and Edit
            // gives EN_SETFOCUS.
            return isCombo ? CBN_SETFOCUS : kind == ControlKind::ListBox ? LBN_SETFOCUS : EN_SETFOCUS;
        case Notification::KillFocus:
            return isCombo ? CBN_KILLFOCUS : kind == ControlKind::ListBox ? LBN_KILLFOCUS : EN_KILLFOCUS;
        case Notification::DoubleClick:
            return kind == ControlKind::ListBox ? LBN_DBLCLK : BN_DOUBLECLICKED;
        default:
            // Clicked lands here, as does anything without a case. SendCommand never passes
            // ContextMenu for a known control, because it handles that case before calling this.
            return BN_CLICKED;
    }
}

// The sheet callback has no user-data parameter, so Create publishes the site here for exactly the
// span of PropertySheetW. Because it is thread_local, sheets being created on different threads
// cannot see each other's site.
thread_local Win32SheetSite* t_creatingSheet = nullptr;

}  // namespace

// --- Dialogs and pages -------------------------------------------------------

INT_PTR CALLBACK Win32DialogSite::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The creator passes the site as the WM_INITDIALOG parameter. Adopt stores it in DWLP_USER so
    // that every later message can find it.
    if (message == WM_INITDIALOG) {
        auto* site = reinterpret_cast<Win32DialogSite*>(lParam);
        site->Adopt(hwnd);
        return site->OnInit();
    }
    // Messages that arrive before WM_INITDIALOG, or after WM_NCDESTROY has cleared the slot, find
    // no site and get default handling.
    auto* site = reinterpret_cast<Win32DialogSite*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    return site != nullptr ? site->Dispatch(message, wParam, lParam) : FALSE;
}

INT_PTR CALLBACK Win32DialogSite::PageProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // For a page, the parameter is the sheet's PROPSHEETPAGEW, whose lParam MakePage set to
        // the PropertyPage itself. A non-modal site is created for the page here and deletes
        // itself at WM_NCDESTROY.
        auto* page = reinterpret_cast<PropertyPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        auto* site = new Win32DialogSite(*page, false);
        site->Adopt(hwnd);
        return site->OnInit();
    }
    // Once adopted, a page's messages take exactly the same route as a dialog's.
    return Procedure(hwnd, message, wParam, lParam);
}

void Win32DialogSite::Adopt(HWND hwnd) {
    hwnd_ = hwnd;
    // Tells the creator that the window now owns the site; from here, WM_NCDESTROY deletes it.
    if (adopted != nullptr) *adopted = true;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    for (const ControlSpec& controlSpec : dialog_.Layout().controls) {
        HWND control = GetDlgItem(hwnd, controlSpec.id);
        // Specs with id -1 and ids the template did not produce get no wrapper, so FindControl
        // returns null for them.
        if (controlSpec.id == -1 || control == nullptr) continue;
        int firstId = controlSpec.id;
        const DialogLayout* layout = &dialog_.Layout();
        // Worked out only when asked: the id of the first radio button in firstId's group. With
        // radios 10 (kGroup), 11 and 12 followed by a button, firstId 12 sets start to 10 at the
        // first radio, keeps it through 11 and stops at 12, giving RadioGroup(layout, 10). Any
        // non-radio control resets start to -2, so the next radio after it begins a new group even
        // without kGroup.
        auto groupOf = [layout, firstId] {
            // The group runs back to the button that starts it.
            int start = firstId;
            for (const ControlSpec& s : layout->controls) {
                if (s.kind != ControlKind::RadioButton) {
                    start = -2;
                    continue;
                }
                if (start == -2 || (s.style & kGroup) != 0) start = s.id;
                if (s.id == firstId) break;
            }
            return RadioGroup(*layout, start);
        };
        // A second spec with the same id replaces the earlier wrapper in the map.
        controls_[controlSpec.id] = std::make_unique<Win32Control>(control, controlSpec.id, controlSpec.kind, groupOf);
        // The system's masking character is '*', whatever the visual style.
        if (controlSpec.kind == ControlKind::Edit && (controlSpec.style & kPassword) != 0) controls_[controlSpec.id]->SetPasswordChar(U'*');
    }
    // The font must be applied after the controls are wrapped, and the site attached last so the
    // dialog can reach fully set-up controls.
    ApplyLargeText();
    dialog_.AttachSite(this);
}

void Win32DialogSite::ApplyLargeText() {
    for (const ControlSpec& controlSpec : dialog_.Layout().controls) {
        if ((controlSpec.style & kLargeText) == 0 || controlSpec.id == -1) continue;
        HWND control = GetDlgItem(hwnd_, controlSpec.id);
        if (control == nullptr) continue;
        // The enlarged font is made once, on the first kLargeText control, and shared by the rest.
        // An lfHeight of -11 becomes -22, which keeps the sign and so its meaning as a character
        // height.
        if (largeFont_.handle == nullptr) {
            auto* dialogFont = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
            LOGFONTW face{};
            // If the dialog has no font, or the font cannot be read or created, every control
            // keeps its normal font.
            if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof face, &face) == 0) return;
            face.lfHeight *= 2;
            face.lfWidth *= 2;
            largeFont_.handle = CreateFontIndirectW(&face);
            if (largeFont_.handle == nullptr) return;
        }
        // FALSE asks the control not to redraw now.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(largeFont_.handle), FALSE);
    }
}

BOOL Win32DialogSite::OnInit() {
    // The dialog's answer becomes WM_INITDIALOG's return value, which tells the system whether to
    // set the default focus.
    BOOL focusDefault = dialog_.DispatchInitDialog() ? TRUE : FALSE;
    // The IsWindow test covers an init handler that has already destroyed the window.
    if (script && IsWindow(hwnd_)) PostMessageW(hwnd_, kRunScriptMessage, 0, 0);
    return focusDefault;
}

void Win32DialogSite::RunScript() {
    // The script is moved out and cleared before it runs, so it runs at most once even if it posts
    // or re-enters.
    auto run = std::move(script);
    script = nullptr;
    if (run) run(dialog_);
    // A modal dialog left open by the script would block its caller forever, so a cancel is
    // simulated here.
    if (!modal_ || ended_ || !IsWindow(hwnd_)) return;
    // What Escape would do, then a forced end if the dialog ignores it.
    dialog_.DispatchCommand(IDCANCEL, Notification::Clicked);
    if (!ended_) EndModal(IDCANCEL);
}

INT_PTR Win32DialogSite::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return TRUE;
        case WM_NOTIFY:
            // The result for WM_NOTIFY travels through DWLP_MSGRESULT (SetResult). Returning TRUE
            // tells the dialog manager to use that result.
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
        case WM_TIMER:
            dialog_.DispatchTimer(static_cast<unsigned>(wParam));
            return TRUE;
        case WM_CONTEXTMENU:
            return OnContextMenu(reinterpret_cast<HWND>(wParam)) ? TRUE : FALSE;
        case kRunScriptMessage:
            RunScript();
            return TRUE;
        case WM_DESTROY:
            // The dialog hears of its destruction while its controls still exist.
            dialog_.DispatchDestroy();
            return FALSE;
        case WM_NCDESTROY:
            // The slot is cleared before the delete so that no later message can reach the freed
            // site. Nothing may touch members after the delete.
            SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
            delete this;
            return FALSE;
        default:
            return FALSE;
    }
}

void Win32DialogSite::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    // Commands with a zero lParam came from a key or accelerator, not a control; only IDOK and
    // IDCANCEL are passed on.
    if (lParam == 0) {
        // Enter and Escape arrive as commands without a control.
        if (id == IDOK || id == IDCANCEL) dialog_.DispatchCommand(id, Notification::Clicked);
        return;
    }
    auto found = controls_.find(id);
    // Commands from ids that have no wrapper, and codes with no mapping, are dropped without
    // reaching the dialog.
    if (found == controls_.end()) return;
    bool known = false;
    Notification notification = CommandNotification(found->second->Kind(), code, known);
    if (!known) return;
    // The control's drop-down hook runs before the dialog's handler sees DropDown.
    if (notification == Notification::DropDown) found->second->RunDropDownHook();
    dialog_.DispatchCommand(id, notification);
}

bool Win32DialogSite::OnNotify(const NMHDR& header) {
    // The cast is null for plain dialogs, so the PSN_ cases other than PSN_RESET fall back to
    // default handling for them.
    auto* page = dynamic_cast<PropertyPage*>(&dialog_);
    switch (header.code) {
        case PSN_SETACTIVE:
            if (page == nullptr) return false;
            // For PSN_SETACTIVE, 0 accepts the activation and -1 refuses it.
            SetResult(page->DispatchSetActive() ? 0 : -1);
            return true;
        case PSN_KILLACTIVE:
            if (page == nullptr) return false;
            // For PSN_KILLACTIVE, TRUE keeps the page active; this is what makes SetActivePage
            // report failure.
            SetResult(page->DispatchKillActive() ? FALSE : TRUE);
            return true;
        case PSN_APPLY:
            if (page == nullptr) return false;
            SetResult(page->DispatchApply() ? PSNRET_NOERROR : PSNRET_INVALID);
            return true;
        case PSN_RESET:
            if (page != nullptr) page->DispatchReset();
            return true;
        default:
            break;
    }
    // Only list views are handled past this point. Returning false lets the default processing run
    // even after the dialog has been told.
    int id = static_cast<int>(header.idFrom);
    auto found = controls_.find(id);
    if (found == controls_.end() || found->second->Kind() != ControlKind::ListView) return false;
    if (header.code == LVN_ITEMCHANGED) dialog_.DispatchCommand(id, Notification::ItemChanged);
    if (header.code == static_cast<UINT>(NM_CLICK)) dialog_.DispatchCommand(id, Notification::Click);
    if (header.code == static_cast<UINT>(NM_DBLCLK)) dialog_.DispatchCommand(id, Notification::DoubleClick);
    return false;
}

// A control (or a window inside it, such as a combo box's edit) asked for its
// menu; controls with a menu of their own, like edits, never pass it on.
bool Win32DialogSite::OnContextMenu(HWND window) {
    // Controls are searched in id order, and the first one that is the window or one of its
    // ancestors wins.
    for (const auto& [id, control] : controls_) {
        HWND own = reinterpret_cast<HWND>(control->Handle());
        if (window != own && !IsChild(own, window)) continue;
        dialog_.DispatchCommand(id, Notification::ContextMenu);
        return true;
    }
    return false;
}

Control* Win32DialogSite::FindControl(int id) {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second.get();
}

void Win32DialogSite::EndModal(int result) {
    if (modal_) {
        // RunScript reads ended_ to avoid forcing a second end.
        ended_ = true;
        ::EndDialog(hwnd_, result);
    } else {
        // For a modeless dialog, DestroyWindow brings WM_NCDESTROY, which deletes this site, so
        // callers must not use the site after this.
        DestroyWindow(hwnd_);
    }
}

void Win32DialogSite::Destroy() { DestroyWindow(hwnd_); }

bool Win32DialogSite::SetTimer(unsigned id, unsigned periodMs) {
    // The id comes back as WM_TIMER's wParam, which Dispatch passes to DispatchTimer.
    return ::SetTimer(hwnd_, id, periodMs, nullptr) != 0;
}

void Win32DialogSite::KillTimer(unsigned id) { ::KillTimer(hwnd_, id); }

void Win32DialogSite::SendCommand(int controlId, Notification code) {
    auto found = controls_.find(controlId);
    if (found != controls_.end() && code == Notification::ContextMenu) {
        // As from the keyboard: the control passes it up to the dialog.
        HWND control = reinterpret_cast<HWND>(found->second->Handle());
        // The (-1, -1) position marks a keyboard request; the message comes back through Dispatch
        // to OnContextMenu.
        SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(-1, -1));
        return;
    }
    // List views report through WM_NOTIFY and unknown ids have no window, so in both cases the
    // dialog is called directly.
    if (found == controls_.end() || found->second->Kind() == ControlKind::ListView) {
        dialog_.DispatchCommand(controlId, code);
        return;
    }
    HWND control = reinterpret_cast<HWND>(found->second->Handle());
    // The WM_COMMAND makes a round trip through OnCommand. For example, Change on a DropDownCombo
    // becomes CBN_EDITCHANGE, which CommandNotification turns back into Change.
    SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(controlId, CommandCode(found->second->Kind(), code)),
                 reinterpret_cast<LPARAM>(control));
}

Rect Win32DialogSite::DialogUnitsToPixels(const Rect& u) const {
    RECT r{u.left, u.top, u.right, u.bottom};
    // MapDialogRect scales all four edges by this dialog's font metrics.
    MapDialogRect(hwnd_, &r);
    return FromRECT(r);
}

Rect Win32DialogSite::WindowRect() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return FromRECT(r);
}

Point Win32DialogSite::ScreenToClient(Point screen) const {
    POINT p{screen.x, screen.y};
    ::ScreenToClient(hwnd_, &p);
    return {p.x, p.y};
}

void Win32DialogSite::SetCaption(std::string_view caption) { SetWindowTextW(hwnd_, ToWide(caption).c_str()); }

std::string Win32DialogSite::Caption() const {
    wchar_t buffer[512] = {};
    // Captions longer than 511 characters come back truncated.
    GetWindowTextW(hwnd_, buffer, 511);
    return ToUtf8(buffer);
}

// --- The property sheet ------------------------------------------------------

HPROPSHEETPAGE Win32SheetSite::MakePage(PropertyPage& page) {
    // The PROPSHEETPAGEW points into the template and the title, so both live in a context kept in
    // contexts_ for as long as the page. When creation fails, the unique_ptr frees the context.
    auto context = std::make_unique<PageContext>();
    context->page = &page;
    context->dialogTemplate = BuildDialogTemplate(page.Layout(), TemplateUse::Page);
    context->title = ToWide(page.Layout().caption);
    PROPSHEETPAGEW description{};
    description.dwSize = sizeof(description);
    description.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE | PSP_HASHELP;
    description.hInstance = GetModuleHandleW(nullptr);
    description.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(context->dialogTemplate.data());
    description.pszTitle = context->title.c_str();
    description.pfnDlgProc = Win32DialogSite::PageProcedure;
    // PageProcedure reads this lParam to find the page it must build a site for.
    description.lParam = reinterpret_cast<LPARAM>(&page);
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&description);
    if (handle != nullptr) contexts_.push_back(std::move(context));
    return handle;
}

int CALLBACK Win32SheetSite::SheetCallback(HWND hwnd, UINT message, LPARAM) {
    // PSCB_INITIALIZED arrives inside PropertySheetW, before it returns the window, so this is
    // where the site first learns hwnd_.
    if (message == PSCB_INITIALIZED && t_creatingSheet != nullptr) {
        Win32SheetSite* site = t_creatingSheet;
        site->hwnd_ = hwnd;
        SetWindowSubclass(hwnd, SubclassProc, kSheetSubclassId, reinterpret_cast<DWORD_PTR>(site));
    }
    return 0;
}

LRESULT CALLBACK Win32SheetSite::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR selfData) {
    auto* self = reinterpret_cast<Win32SheetSite*>(selfData);
    switch (message) {
        case WM_COMMAND:
            // The Help button and F1 go to the sheet instead of to the active page.
            if (LOWORD(wParam) == IDHELP && HIWORD(wParam) == BN_CLICKED) {
                self->sheet_.DispatchHelpButton();
                return 0;
            }
            break;
        case WM_HELP:
            if (self->sheet_.DispatchHelpRequest()) return TRUE;
            break;
        case WM_NCDESTROY: {
            // The subclass is removed and default handling run first, then the sheet is told. The
            // site is deleted last, because DispatchDestroy still uses sheet_.
            RemoveWindowSubclass(hwnd, SubclassProc, kSheetSubclassId);
            LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            self->sheet_.DispatchDestroy();
            // Set only after Create succeeds, so a site whose creation failed stays with its
            // caller.
            if (self->ownedByWindow_) delete self;
            return result;
        }
        default:
            break;
    }
    LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    // A modeless sheet closed by its OK, Cancel or close box is left for its
    // owner to destroy; nobody else will.
    if ((message == WM_COMMAND || message == WM_SYSCOMMAND) && IsWindow(hwnd) &&
        SendMessageW(hwnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) {
        DestroyWindow(hwnd);
    }
    return result;
}

// Pages whose handle cannot be made are left out of the sheet.
bool Win32SheetSite::Create(HWND parent) {
    std::vector<HPROPSHEETPAGE> pages;
    for (int i = 0; i < sheet_.PageCount(); ++i) {
        HPROPSHEETPAGE page = MakePage(sheet_.Page(i));
        if (page != nullptr) pages.push_back(page);
    }
    caption_ = ToWide(sheet_.Caption());
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    // The pages apply their own changes: the sheet has no Apply button at all
    // (its OK, Cancel and Help are hidden once it is made).
    header.dwFlags = PSH_MODELESS | PSH_USECALLBACK | PSH_HASHELP | PSH_NOAPPLYNOW;
    if (sheet_.HeaderIcon() != nullptr) {
        header.dwFlags |= PSH_USEHICON;
        header.hIcon = reinterpret_cast<HICON>(sheet_.HeaderIcon());
    }
    header.hwndParent = parent;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = caption_.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = static_cast<UINT>(sheet_.FirstPage());
    header.phpage = pages.data();
    header.pfnCallback = SheetCallback;

    // The site is attached before creation, so it is already in place while PropertySheetW runs
    // the callback and the start page's initialisation.
    sheet_.AttachSite(this);
    t_creatingSheet = this;
    INT_PTR created = PropertySheetW(&header);
    t_creatingSheet = nullptr;
    // A modeless PropertySheetW returns the sheet window. A return of 0 or -1, or a callback that
    // never recorded hwnd_, counts as failure and detaches the site again.
    if (created == 0 || created == -1 || hwnd_ == nullptr) {
        sheet_.AttachSite(nullptr);
        return false;
    }
    ownedByWindow_ = true;
    // The sheet's own initialisation runs only after the window exists and owns the site.
    sheet_.DispatchInitDialog();
    return true;
}

void Win32SheetSite::AddPage(PropertyPage& page) {
    HPROPSHEETPAGE handle = MakePage(page);
    if (handle != nullptr) SendMessageW(hwnd_, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle));
}

void Win32SheetSite::RemovePage(int index) {
    // Out-of-range indices are ignored. The page pointer is taken before removal so that its
    // context can still be found and erased.
    if (index < 0 || index >= sheet_.PageCount()) return;
    PropertyPage* page = &sheet_.Page(index);
    SendMessageW(hwnd_, PSM_REMOVEPAGE, static_cast<WPARAM>(index), 0);
    for (auto it = contexts_.begin(); it != contexts_.end(); ++it) {
        if ((*it)->page == page) {
            contexts_.erase(it);
            break;
        }
    }
}

HWND Win32SheetSite::TabControl() const {
    return reinterpret_cast<HWND>(SendMessageW(hwnd_, PSM_GETTABCONTROL, 0, 0));
}

bool Win32SheetSite::SetActivePage(int index) {
    SendMessageW(hwnd_, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // PSM_SETCURSEL can be refused by the current page's PSN_KILLACTIVE, so success is judged by
    // reading the selection back.
    return ActivePageIndex() == index;
}

int Win32SheetSite::ActivePageIndex() const {
    HWND tabs = TabControl();
    // Returns -1 when there is no tab control.
    return tabs != nullptr ? static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)) : -1;
}

void Win32SheetSite::SetTabText(int index, std::string_view text) {
    std::wstring wide = ToWide(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = wide.data();
    SendMessageW(TabControl(), TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

std::string Win32SheetSite::TabText(int index) const {
    wchar_t buffer[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    // Tab text is read up to 255 characters; a failed read gives an empty string.
    item.cchTextMax = 255;
    if (SendMessageW(TabControl(), TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == 0) {
        return "";
    }
    return ToUtf8(buffer);
}

Control* Win32SheetSite::Button(int id) {
    // Only the four standard sheet buttons are accepted. Each wrapper is made once and cached, so
    // repeated calls return the same Control.
    if (id != IDOK && id != IDCANCEL && id != IDHELP && id != kApplyButtonId) return nullptr;
    auto found = buttons_.find(id);
    if (found != buttons_.end()) return found->second.get();
    HWND button = GetDlgItem(hwnd_, id);
    if (button == nullptr) return nullptr;
    auto wrapper = std::make_unique<Win32Control>(button, id, ControlKind::Button);
    Control* result = wrapper.get();
    buttons_[id] = std::move(wrapper);
    return result;
}

void Win32SheetSite::HideButtonsAndFit() {
    RECT okRect{};
    HWND ok = GetDlgItem(hwnd_, IDOK);
    // The OK button's position is taken before any button is hidden, because it sets where the
    // sheet is cut off.
    bool haveOk = ok != nullptr && GetWindowRect(ok, &okRect);
    for (int id : {IDOK, IDCANCEL, kApplyButtonId, IDHELP}) {
        if (HWND button = GetDlgItem(hwnd_, id)) ShowWindow(button, SW_HIDE);
    }
    // Without an OK button the buttons are still hidden, but the size is left unchanged.
    if (!haveOk) return;
    RECT sheetRect{};
    GetWindowRect(hwnd_, &sheetRect);
    // The new height runs from the sheet's top to the top of OK, in screen coordinates; a sheet
    // top of 100 and an OK top of 420 give 320, which cuts off the button row.
    SetWindowPos(hwnd_, nullptr, 0, 0, sheetRect.right - sheetRect.left, okRect.top - sheetRect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Win32SheetSite::WindowRect() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return FromRECT(r);
}

void Win32SheetSite::Move(const Rect& screen, bool repaint) {
    // The screen rectangle's edges are converted to the position and size that MoveWindow takes.
    MoveWindow(hwnd_, screen.left, screen.top, screen.Width(), screen.Height(), repaint ? TRUE : FALSE);
}

void Win32SheetSite::Destroy() { DestroyWindow(hwnd_); }

void Win32SheetSite::SetCaption(std::string_view caption) { SetWindowTextW(hwnd_, ToWide(caption).c_str()); }

std::string Win32SheetSite::Caption() const {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd_, buffer, 511);
    return ToUtf8(buffer);
}

}  // namespace zelvin::tk
