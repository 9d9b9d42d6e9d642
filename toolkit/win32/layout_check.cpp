#include "toolkit/win32/layout_check.h"

#include "toolkit/win32/win32_headers.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/win32/win32_text.h"
#include "toolkit/win32/win32_backend.h"

namespace zelvin::tk {

namespace {

// What the checker needs to know of a control: whether it may hold others,
// and how its caption is laid out.
enum class Role {
    WrappedLabel,  // a text static: the caption wraps at word breaks
    SingleLabel,   // a static that never wraps
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    TabControl,
    ChildDialog,   // a page of a sheet: checked by itself
    Other,         // edits, lists, pictures: no caption to fit
};

struct Child {
    HWND hwnd;
    Role role;
    RECT rect;  // in the parent's client coordinates
    std::wstring text;
    std::string name;  // for the problem lines
};

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 63);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

LONG StyleOf(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }

bool SameClass(const std::wstring& className, const wchar_t* expected) {
    return lstrcmpiW(className.c_str(), expected) == 0;
}

Role RoleOf(HWND hwnd) {
    const std::wstring className = ClassOf(hwnd);
    const LONG style = StyleOf(hwnd);
    if (SameClass(className, L"Static")) {
        switch (style & SS_TYPEMASK) {
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT:
                return Role::WrappedLabel;
            case SS_SIMPLE:
            case SS_LEFTNOWORDWRAP:
                return Role::SingleLabel;
            default:
                return Role::Other;  // icons, bitmaps, frames, owner-drawn
        }
    }
    if (SameClass(className, L"Button")) {
        if ((style & BS_PUSHLIKE) != 0) return Role::PushButton;
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
                return Role::PushButton;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
                return Role::CheckBox;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return Role::RadioButton;
            case BS_GROUPBOX:
                return Role::GroupBox;
            default:
                return Role::Other;  // owner-drawn and split buttons draw themselves
        }
    }
    if (SameClass(className, WC_TABCONTROLW)) return Role::TabControl;
    if (SameClass(className, L"#32770")) return Role::ChildDialog;
    return Role::Other;
}

const char* RoleName(Role role, const std::wstring& className) {
    switch (role) {
        case Role::WrappedLabel:
        case Role::SingleLabel:
            return "label";
        case Role::PushButton:
            return "button";
        case Role::CheckBox:
            return "check box";
        case Role::RadioButton:
            return "radio button";
        case Role::GroupBox:
            return "group box";
        case Role::TabControl:
            return "tab control";
        case Role::ChildDialog:
            return "page";
        case Role::Other:
            break;
    }
    if (SameClass(className, L"Edit")) return "edit";
    if (SameClass(className, L"ComboBox")) return "combo box";
    if (SameClass(className, L"ListBox")) return "list box";
    if (SameClass(className, WC_LISTVIEWW)) return "list view";
    if (SameClass(className, L"Static")) return "picture";
    return "control";
}

std::string Quoted(const std::wstring& text) {
    std::wstring shown = text.size() > 48 ? text.substr(0, 45) + L"..." : text;
    for (wchar_t& c : shown) {
        if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
    }
    return "\"" + ToUtf8(shown) + "\"";
}

std::string RectText(const RECT& rect) {
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom) + ")";
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

Child Describe(HWND hwnd, HWND parent) {
    Child child{hwnd, RoleOf(hwnd), {}, TextOf(hwnd), {}};
    GetWindowRect(hwnd, &child.rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&child.rect), 2);
    child.name = std::string(RoleName(child.role, ClassOf(hwnd))) + " " + std::to_string(GetDlgCtrlID(hwnd)) + " " +
                 Quoted(child.text);
    return child;
}

// Only the control's own visibility counts: a page that is not the sheet's
// current one is hidden, yet its controls can be checked before it shows.
bool IsShown(HWND hwnd) { return (StyleOf(hwnd) & WS_VISIBLE) != 0; }

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
    // Rectangles that only share an edge do not overlap: a label may sit
    // flush against the control it names.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The control's font selected into a device context of the control, as the
// control draws its caption.
class MeasuringContext {
public:
    explicit MeasuringContext(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
        auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        // A control without a font of its own draws in the system font.
        previous_ = SelectObject(dc_, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    }
    ~MeasuringContext() {
        SelectObject(dc_, previous_);
        ReleaseDC(hwnd_, dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    // The caption's extent on one line, or wrapped at `wrapWidth` pixels.
    // When a single word is wider than wrapWidth the width grows past it.
    SIZE Measure(const std::wstring& text, UINT format, int wrapWidth = 0) const {
        RECT rect{0, 0, wrapWidth, 0};
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect,
                  format | DT_CALCRECT | ((format & DT_WORDBREAK) != 0 ? 0 : DT_SINGLELINE));
        return {rect.right - rect.left, rect.bottom - rect.top};
    }
    int LineHeight() const {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        return metrics.tmHeight > 0 ? metrics.tmHeight : 1;
    }
    std::string FaceName() const {
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc_, LF_FACESIZE, face);
        return ToUtf8(face);
    }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ previous_;
};

// Room the platform keeps around a caption, in pixels. A push button's frame
// is two edges deep and its focus rectangle sits inside them; a check box's
// caption starts after the box and a small gap and leaves room for the focus
// rectangle; a group box's caption starts about 8 pixels in from the frame's
// corner and needs as much before the frame resumes on the right.
int ButtonMarginX() { return 2 * GetSystemMetrics(SM_CXEDGE); }
int ButtonMarginY() { return GetSystemMetrics(SM_CYEDGE); }
int CheckBoxIndent() { return GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE) * 2; }
constexpr int kFocusRectMargin = 1;
constexpr int kGroupCaptionInset = 8;

struct Fit {
    SIZE needed;
    SIZE available;
    int lines = 1;  // of the caption as it wraps
    std::string face;
};

// What the caption needs against what the control offers; nothing when the
// control has no caption to fit.
bool MeasureCaption(const Child& child, Fit& fit) {
    if (child.text.empty()) return false;
    RECT client{};
    GetClientRect(child.hwnd, &client);
    const LONG style = StyleOf(child.hwnd);
    MeasuringContext context(child.hwnd);
    fit.face = context.FaceName();
    const int lineHeight = context.LineHeight();
    fit.available = {client.right, client.bottom};
    switch (child.role) {
        case Role::WrappedLabel:
        case Role::SingleLabel: {
            // A label that chose to cut its text with an ellipsis fits by design.
            if ((style & SS_ELLIPSISMASK) != 0) return false;
            UINT format = DT_EXPANDTABS | ((style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0);
            if (child.role == Role::WrappedLabel) format |= DT_WORDBREAK;
            fit.needed = context.Measure(child.text, format, client.right);
            fit.lines = fit.needed.cy / lineHeight;
            return true;
        }
        case Role::PushButton: {
            const bool wraps = (style & BS_MULTILINE) != 0;
            const int marginX = ButtonMarginX(), marginY = ButtonMarginY();
            SIZE text = context.Measure(child.text, wraps ? DT_WORDBREAK : 0, client.right - 2 * marginX);
            fit.needed = {text.cx + 2 * marginX, text.cy + 2 * marginY};
            fit.lines = text.cy / lineHeight;
            return true;
        }
        case Role::CheckBox:
        case Role::RadioButton: {
            // The caption starts after the box (a radio's circle is as wide).
            const bool wraps = (style & BS_MULTILINE) != 0;
            const int indent = CheckBoxIndent() + kFocusRectMargin;
            SIZE text = context.Measure(child.text, wraps ? DT_WORDBREAK : 0, client.right - indent);
            fit.needed = {text.cx + indent, text.cy};
            fit.lines = text.cy / lineHeight;
            return true;
        }
        case Role::GroupBox: {
            // The caption is one line on the frame's top edge; the height
            // only has to show that line.
            SIZE text = context.Measure(child.text, 0);
            fit.needed = {text.cx + 2 * kGroupCaptionInset, text.cy};
            return true;
        }
        default:
            return false;
    }
}

// The part of a group box's top edge its caption covers, in the parent's
// client coordinates: a control inside the box must stay below it.
RECT GroupCaptionRect(const Child& group) {
    MeasuringContext context(group.hwnd);
    SIZE text = context.Measure(group.text, 0);
    RECT caption = group.rect;
    caption.left += kGroupCaptionInset;
    caption.right = std::min(caption.right, caption.left + static_cast<LONG>(text.cx));
    caption.bottom = caption.top + text.cy;
    return caption;
}

bool IsContainer(Role role) { return role == Role::GroupBox || role == Role::TabControl; }

void CheckWindow(HWND window, const std::string& where, std::vector<std::string>& problems);

void CheckInside(const Child& child, const RECT& client, const std::string& where,
                 std::vector<std::string>& problems) {
    if (Contains(client, child.rect)) return;
    problems.push_back(where + ": " + child.name + " at " + RectText(child.rect) + " reaches outside the client area " +
                       RectText(client));
}

void CheckPair(const Child& a, const Child& b, const std::string& where, std::vector<std::string>& problems) {
    if (!Overlap(a.rect, b.rect)) return;
    // Group boxes and tab controls frame the controls that lie wholly inside
    // them; a control inside a group box must still leave its caption free.
    for (const auto& [outer, inner] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (!IsContainer(outer->role) || !Contains(outer->rect, inner->rect)) continue;
        if (outer->role == Role::GroupBox && !outer->text.empty() &&
            Overlap(GroupCaptionRect(*outer), inner->rect)) {
            problems.push_back(where + ": " + inner->name + " at " + RectText(inner->rect) + " covers the caption of " +
                               outer->name);
        }
        return;
    }
    // A control that clips its siblings leaves room for controls laid over
    // it on purpose, such as an in-place editor over the entry of a list.
    for (const auto& [under, over] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if ((StyleOf(under->hwnd) & WS_CLIPSIBLINGS) != 0 && Contains(under->rect, over->rect)) return;
    }
    // A combo box's window is its closed selection field only; the list it
    // drops is a pop-up of its own that may cover the controls below for as
    // long as it is open, as on every dialog, so it is not part of this rule.
    problems.push_back(where + ": " + a.name + " at " + RectText(a.rect) + " overlaps " + b.name + " at " +
                       RectText(b.rect));
}

void CheckCaption(const Child& child, const std::string& where, std::vector<std::string>& problems) {
    Fit fit{};
    if (!MeasureCaption(child, fit)) return;
    if (fit.needed.cx <= fit.available.cx && fit.needed.cy <= fit.available.cy) return;
    const std::string wrapped = fit.lines > 1 ? " (wrapped to " + std::to_string(fit.lines) + " lines)" : "";
    problems.push_back(where + ": " + child.name + " needs " + SizeText(fit.needed.cx, fit.needed.cy) + " pixels" +
                       wrapped + " in \"" + fit.face + "\" but has " + SizeText(fit.available.cx, fit.available.cy));
}

void CheckWindow(HWND window, const std::string& where, std::vector<std::string>& problems) {
    RECT client{};
    GetClientRect(window, &client);
    std::vector<Child> children;
    for (HWND hwnd = GetWindow(window, GW_CHILD); hwnd != nullptr; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (IsShown(hwnd)) children.push_back(Describe(hwnd, window));
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const Child& child = children[i];
        CheckInside(child, client, where, problems);
        for (size_t j = i + 1; j < children.size(); ++j) CheckPair(child, children[j], where, problems);
        if (child.role == Role::ChildDialog) {
            CheckWindow(child.hwnd, where + " > " + Quoted(child.text), problems);
        } else {
            CheckCaption(child, where, problems);
        }
    }
}

}  // namespace

std::vector<std::string> CheckLayout(WindowHandle window) {
    std::vector<std::string> problems;
    HWND hwnd = ToHwnd(window);
    if (!IsWindow(hwnd)) {
        problems.push_back("no window to check");
        return problems;
    }
    CheckWindow(hwnd, Quoted(TextOf(hwnd)), problems);
    return problems;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string joined;
    for (const std::string& problem : problems) joined += problem + "\n";
    return joined;
}

}  // namespace zelvin::tk
