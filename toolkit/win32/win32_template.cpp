/*
 * Builds in-memory extended dialog templates from a DialogLayout for modal dialogs, modeless
 * dialogs and property pages, ready to pass to the dialog APIs. ControlWindowStyle turns each
 * spec's portable flags into window styles, and WriteClass names its window class. A
 * TemplateWriter collects the header, the font block and then one DWORD-aligned item per control
 * as 16-bit words, and finally packs them into DWORDs.
 */
#include "toolkit/win32/win32_template.h"


#include <string>

#include "platform/win32/win32_text.h"

namespace zelvin::tk {

namespace {

// Appends 16-bit words and keeps the buffer's word count, so items can be
// aligned to the DWORD boundaries the dialog manager expects.
class TemplateWriter {
public:
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value) {
        // The low word is written first, matching the template's little-endian layout.
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Short(short value) { Word(static_cast<WORD>(value)); }
    void Text(const std::wstring& text) {
        // Each UTF-16 unit becomes one word, followed by a terminating zero word.
        for (wchar_t c : text) Word(static_cast<WORD>(c));
        Word(0);
    }
    void Byte2(BYTE low, BYTE high) { Word(static_cast<WORD>(low | (high << 8))); }
    void AlignDword() {
        // An odd word count gets one zero word of padding, because each item and the buffer's end
        // must fall on a DWORD.
        if (words_.size() % 2 != 0) Word(0);
    }
    std::vector<DWORD> Finish() {
        AlignDword();
        std::vector<DWORD> out(words_.size() / 2);
        // MAKELONG puts the earlier word in the low half, so the DWORDs keep the word order in
        // memory. For example, the words 1 and 0xFFFF pack into 0xFFFF0001.
        for (size_t i = 0; i < out.size(); ++i) out[i] = MAKELONG(words_[2 * i], words_[2 * i + 1]);
        return out;
    }

private:
    std::vector<WORD> words_;
};

DWORD DialogStyle(TemplateUse use) {
    // DS_SETFONT tells the dialog manager to read the font block that BuildDialogTemplate writes
    // after the title.
    DWORD fontStyle = DS_SETFONT | DS_FIXEDSYS;
    switch (use) {
        case TemplateUse::Page:
            // A page is a disabled child window that its sheet positions and shows.
            return fontStyle | WS_CHILD | WS_DISABLED | WS_CAPTION;
        case TemplateUse::Modeless:
            return fontStyle | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        case TemplateUse::Modal:
        default:
            return fontStyle | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    }
}

bool Has(const ControlSpec& controlSpec, uint32_t flag) { return (controlSpec.style & flag) != 0; }

// Predefined class atoms of the dialog manager, or a class name.
void WriteClass(TemplateWriter& writer, ControlKind kind) {
    // A class given as an atom is a 0xFFFF marker word followed by the ordinal; common controls
    // are instead named by their class string.
    auto atom = [&](WORD value) {
        writer.Word(0xFFFF);
        writer.Word(value);
    };
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::Icon:
        case ControlKind::MonoImage:
            atom(0x0082);
            break;
        case ControlKind::Edit:
            atom(0x0081);
            break;
        case ControlKind::DropDownList:
        case ControlKind::DropDownCombo:
            atom(0x0085);
            break;
        case ControlKind::ListBox:
            atom(0x0083);
            break;
        case ControlKind::ListView:
            writer.Text(WC_LISTVIEWW);
            break;
        case ControlKind::IpAddress:
            writer.Text(WC_IPADDRESSW);
            break;
        default:
            atom(0x0080);  // every kind of button
            break;
    }
}

}  // namespace

DWORD ControlWindowStyle(const ControlSpec& controlSpec) {
    DWORD style = WS_CHILD;
    if (controlSpec.visible) style |= WS_VISIBLE;
    if (Has(controlSpec, kDisabled)) style |= WS_DISABLED;
    if (Has(controlSpec, kGroup)) style |= WS_GROUP;
    if (Has(controlSpec, kClipSiblings)) style |= WS_CLIPSIBLINGS;
    // Kinds that cannot take focus turn the tab stop off below whatever the flags say.
    bool tabStop = !Has(controlSpec, kNoTabStop);
    switch (controlSpec.kind) {
        case ControlKind::Static:
            // If both alignment flags are set, right wins over centre.
            style |= Has(controlSpec, kAlignRight) ? SS_RIGHT : Has(controlSpec, kAlignCenter) ? SS_CENTER : SS_LEFT;
            if (Has(controlSpec, kBorder)) style |= WS_BORDER;
            if (Has(controlSpec, kNoPrefix)) style |= SS_NOPREFIX;
            tabStop = false;
            break;
        case ControlKind::Icon:
            style |= SS_ICON;
            tabStop = false;
            break;
        case ControlKind::MonoImage:
            // The control paints the modules itself (Win32Control).
            style |= SS_OWNERDRAW;
            if (Has(controlSpec, kBorder)) style |= WS_BORDER;
            tabStop = false;
            break;
        case ControlKind::GroupBox:
            style |= BS_GROUPBOX;
            tabStop = false;
            break;
        case ControlKind::Edit:
            style |= ES_AUTOHSCROLL | WS_BORDER;
            if (Has(controlSpec, kNumber)) style |= ES_NUMBER;
            if (Has(controlSpec, kPassword)) style |= ES_PASSWORD;
            if (Has(controlSpec, kReadOnly)) style |= ES_READONLY;
            if (Has(controlSpec, kAlignRight)) style |= ES_RIGHT;
            if (Has(controlSpec, kAlignCenter)) style |= ES_CENTER;
            break;
        case ControlKind::Button:
            style |= Has(controlSpec, kDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            break;
        case ControlKind::CheckBox:
            style |= BS_AUTOCHECKBOX;
            break;
        case ControlKind::RadioButton:
            style |= BS_AUTORADIOBUTTON;
            // Only a group's first button is a tab stop; arrows move inside it.
            tabStop = tabStop && Has(controlSpec, kGroup);
            break;
        case ControlKind::DropDownList:
        case ControlKind::DropDownCombo:
            style |= (controlSpec.kind == ControlKind::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL) |
                     WS_VSCROLL;
            if (Has(controlSpec, kSort)) style |= CBS_SORT;
            break;
        case ControlKind::ListBox:
            style |= LBS_NOTIFY | WS_BORDER | WS_VSCROLL;
            // Without kIntegralHeight, the list box keeps exactly the height the layout gives it.
            if (!Has(controlSpec, kIntegralHeight)) style |= LBS_NOINTEGRALHEIGHT;
            if (Has(controlSpec, kSort)) style |= LBS_SORT;
            break;
        case ControlKind::ListView:
            style |= LVS_REPORT | LVS_SINGLESEL;
            if (Has(controlSpec, kShowSelectionAlways)) style |= LVS_SHOWSELALWAYS;
            if (Has(controlSpec, kBorder)) style |= WS_BORDER;
            break;
        case ControlKind::IpAddress:
            break;
    }
    if (tabStop) style |= WS_TABSTOP;
    return style;
}

std::vector<DWORD> BuildDialogTemplate(const DialogLayout& layout, TemplateUse use) {
    TemplateWriter writer;
    // The header fields follow the extended template's order: version, signature, help id,
    // extended style, style, item count, position, size, menu, class and title, then the font
    // block.
    writer.Word(1);       // dlgVer
    writer.Word(0xFFFF);  // signature: extended template
    writer.Dword(0);      // helpID
    writer.Dword(use == TemplateUse::Page ? 0 : WS_EX_CONTROLPARENT);
    writer.Dword(DialogStyle(use));
    // This count must equal the number of items the loop below writes.
    writer.Word(static_cast<WORD>(layout.controls.size()));
    // Both x and y are zero; the creator or DS_CENTER decides where the window goes.
    writer.Short(0);
    writer.Short(0);
    writer.Short(static_cast<short>(layout.cx));
    writer.Short(static_cast<short>(layout.cy));
    writer.Word(0);  // no menu
    writer.Word(0);  // the standard dialog class
    writer.Text(ToWide(layout.caption));
    writer.Word(static_cast<WORD>(layout.fontPointSize));
    writer.Word(FW_NORMAL);
    // The italic byte is 0, followed by the character set.
    writer.Byte2(0, static_cast<BYTE>(EffectiveFontCharSet(layout)));  // italic, charset
    writer.Text(ToWide(EffectiveFontFace(layout)));

    for (const ControlSpec& controlSpec : layout.controls) {
        // Every item must start on a DWORD boundary, which the variable-length text before it does
        // not guarantee.
        writer.AlignDword();
        writer.Dword(0);  // helpID
        writer.Dword(0);  // exStyle
        writer.Dword(ControlWindowStyle(controlSpec));
        writer.Short(static_cast<short>(controlSpec.x));
        writer.Short(static_cast<short>(controlSpec.y));
        writer.Short(static_cast<short>(controlSpec.cx));
        writer.Short(static_cast<short>(controlSpec.cy));
        // The id takes a full DWORD here, so -1 is written as 0xFFFFFFFF.
        writer.Dword(static_cast<DWORD>(controlSpec.id));
        WriteClass(writer, controlSpec.kind);
        writer.Text(ToWide(controlSpec.caption));
        writer.Word(0);  // no creation data
    }
    // Finish pads the final item before packing the words.
    return writer.Finish();
}

}  // namespace zelvin::tk
