/*
 * Shows the access point's network as a QR code together with its SSID and key. OnInitDialog reads
 * the config record, derives share info, encodes the QR text, and lets ShareViewFor decide whether
 * the code, a message and the key row appear. The key starts masked, and the show-key button
 * toggles it through ShowKey. The SSID and key are wrapped to their control's width by
 * WrapToWidth, measured with that control's own text width.
 */
#include "config/share_dialog.h"

#include <algorithm>
#include <cstring>

#include "toolkit/layout.h"

using namespace zelvin::tk;

namespace {

using Dlg = CShareDialog;

constexpr int kMargin = 7;
constexpr int kWidth = 250;
constexpr int kInnerWidth = kWidth - 2 * kMargin;
// The code's square: big enough for the longest text (version 11, 61
// modules and the quiet zone) at three pixels a module.
constexpr int kCodeSide = 160;
constexpr int kCodeHeight = 148;
constexpr int kHintY = 159;
constexpr int kSsidLabelY = 173;
constexpr int kSsidY = 183;
constexpr int kSsidHeight = 32;  // two lines of large type
constexpr int kKeyRowY = 219;
constexpr int kKeyY = 235;
constexpr int kKeyHeight = 64;  // four lines: 63 wide characters
constexpr int kCloseY = 304;
constexpr int kButtonWidth = 70;

// The code square is centred: (250 - 160) / 2 = 45. The message control starts hidden and lies
// over the code area, so a message takes the code's place. The dialog height is the close button's
// y plus its height of 14 plus the margin.
DialogLayout ShareLayout() {
    DialogLayout layout;
    layout.SetCaption(uikey::IDS_SHARE_TITLE);
    layout.cx = kWidth;
    layout.cy = kCloseY + 14 + kMargin;
    layout.Add(Dlg::kIdCode, ControlKind::MonoImage, "", (kWidth - kCodeSide) / 2, kMargin, kCodeSide, kCodeHeight);
    layout.AddHidden(Dlg::kIdMessage, ControlKind::Static, "", kMargin + 10, 50, kInnerWidth - 20, 64,
                     kAlignCenter | kNoPrefix);
    layout.Add(Dlg::kIdHint, ControlKind::Static, uikey::IDS_SHARE_HINT, kMargin, kHintY, kInnerWidth, 8, kAlignCenter);
    layout.Add(Dlg::kIdSsidLabel, ControlKind::Static, uikey::IDS_SHARE_SSID, kMargin, kSsidLabelY, kInnerWidth, 8);
    layout.Add(Dlg::kIdSsid, ControlKind::Static, "", kMargin, kSsidY, kInnerWidth, kSsidHeight, kLargeText | kNoPrefix);
    layout.Add(Dlg::kIdKeyLabel, ControlKind::Static, uikey::IDS_SHARE_KEY, kMargin, kKeyRowY + 3,
               kInnerWidth - kButtonWidth - 4, 8);
    layout.Add(Dlg::kIdShowKey, ControlKind::Button, uikey::IDS_SHARE_SHOW_KEY, kWidth - kMargin - kButtonWidth,
               kKeyRowY, kButtonWidth, 14);
    layout.Add(Dlg::kIdKey, ControlKind::Static, "", kMargin, kKeyY, kInnerWidth, kKeyHeight, kLargeText | kNoPrefix);
    layout.Add(kIdOk, ControlKind::Button, uikey::IDS_SHARE_CLOSE, kWidth - kMargin - 50, kCloseY, 50, 14,
               kDefaultButton);
    return layout;
}

// Bytes of the UTF-8 character that starts with `lead`, 1 for a stray byte.
std::size_t CharacterLength(unsigned char lead) {
    // F0 to F4 give 4, E0 to EF give 3, and C2 to DF give 2. Continuation bytes, C0, C1 and F5 to
    // FF count as 1, so the wrap loop always moves forward.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

// An enterprise network gets its own message even when encoding worked. Any other status that is
// not Ready, or a failed encoding, gets the unavailable message. A Ready network shows the code,
// and shows the key row unless its type is "nopass". The message is held as a member pointer, so
// its text is looked up only when shown.
ShareView ShareViewFor(const WifiShareInfo& info, bool encoded) {
    if (info.status == WifiShareStatus::Enterprise) return {false, &CUISTR::IDS_SHARE_ENTERPRISE, false};
    if (info.status != WifiShareStatus::Ready || !encoded) return {false, &CUISTR::IDS_SHARE_UNAVAILABLE, false};
    return {true, nullptr, info.type != "nopass"};
}

MonoImage ImageOfCode(const qr::QrCode& code) {
    return MonoImage{code.size, code.size, code.modules, 4};
}

// Characters are added one UTF-8 sequence at a time. Before each one, while the line plus that
// character is too wide, the line is cut after its last space (one not at index 0), or whole if
// there is none, and emitted with CRLF. Example: with room for four characters, "ab cd" emits "ab
// " at "d" and ends "c" then "cd". Because the line must be non-empty to cut, a character wider
// than the width still gets a line of its own.
std::string WrapToWidth(std::string_view text, int width, const std::function<int(std::string_view)>& measure) {
    std::string wrapped;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        // The min keeps a sequence truncated at the text's end from reading past it.
        const std::size_t length = std::min(CharacterLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::string_view character = text.substr(at, length);
        while (!line.empty() && measure(line + std::string(character)) > width) {
            // After the line's last space when there is one, else between characters.
            const std::size_t space = line.rfind(' ');
            const std::size_t cut = space != std::string::npos && space > 0 ? space + 1 : line.size();
            wrapped += line.substr(0, cut) + "\r\n";
            line.erase(0, cut);
        }
        line += character;
        at += length;
    }
    // The last line carries no trailing break, and empty text gives "".
    return wrapped + line;
}

CShareDialog::CShareDialog(const PageContext& context) : Dialog(ShareLayout()), m_context(context) {}

// The record is zeroed before it is read. Empty QR text skips encoding, so the view falls back to
// the unavailable message. ShowKey(false) runs after the key row's visibility is set, so the key
// starts masked. Focus then goes to the close button.
bool CShareDialog::OnInitDialog() {
    AP_CONFIG_DATA record;
    std::memset(&record, 0, sizeof record);
    m_context.api.NVAP_ReadConfigData(&record);
    m_Info = WifiShareInfoFromRecord(record);
    std::memset(&record, 0, sizeof record);  // the keys stay in memory no longer than needed

    const std::string text = WifiQrText(m_Info);
    const std::optional<qr::QrCode> code = text.empty() ? std::nullopt : qr::EncodeBytes(text);
    m_View = ShareViewFor(m_Info, code.has_value());

    Item(kIdCode).Show(m_View.code);
    Item(kIdHint).Show(m_View.code);
    if (m_View.code) Item(kIdCode).SetImage(ImageOfCode(*code));
    Item(kIdMessage).Show(m_View.message != nullptr);
    if (m_View.message != nullptr) Item(kIdMessage).SetText(m_context.text.*m_View.message);

    SetWrappedText(kIdSsid, m_Info.ssid);
    for (int id : {kIdKeyLabel, kIdKey, kIdShowKey}) Item(id).Show(m_View.keyRow);
    ShowKey(false);
    Dialog::OnInitDialog();
    Item(kIdOk).SetFocus();
    return false;
}

// Only clicks on the show-key button are handled here. Every other command, OK included, goes to
// the base dialog.
void CShareDialog::OnCommand(int controlId, Notification code) {
    if (controlId == kIdShowKey && code == Notification::Clicked) {
        ShowKey(!m_bKeyShown);
        return;
    }
    Dialog::OnCommand(controlId, code);
}

// m_bKeyShown is forced false when there is no key row, so the real key is never written for a
// nopass or unavailable view. The button then names the opposite action.
void CShareDialog::ShowKey(bool shown) {
    m_bKeyShown = shown && m_View.keyRow;
    SetWrappedText(kIdKey, m_bKeyShown ? std::string_view(m_Info.key) : std::string_view(kMaskedKey));
    Item(kIdShowKey).SetText(m_bKeyShown ? m_context.text.IDS_SHARE_HIDE_KEY : m_context.text.IDS_SHARE_SHOW_KEY);
}

// The width is read from the control at call time, and text is measured with the control's own
// large font, so the wrapping matches what is drawn.
void CShareDialog::SetWrappedText(int id, std::string_view text) {
    Control& control = Item(id);
    const int width = control.ClientRect().Width();
    control.SetText(WrapToWidth(text, width, [&control](std::string_view line) { return control.MeasureTextWidth(line); }));
}

// The dialog lives on the stack for as long as DoModal runs.
void RunShareDialog(const PageContext& context, WindowHandle owner) {
    CShareDialog dialog(context);
    dialog.DoModal(owner);
}
