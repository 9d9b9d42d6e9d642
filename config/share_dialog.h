// The dialog behind SHARE on the configuration page: the QR code a phone's
// camera reads to join the access point, drawn from the stored
// configuration, with the network name and the password in large type. The
// password stays masked until the user asks to see it. A network a phone
// cannot join from a code (RADIUS sign-in, or no name or key) gets a message
// in place of the code.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/wifi_share_text.h"
#include "core/qr_code.h"
#include "toolkit/dialog.h"
#include "toolkit/mono_image.h"
#include "ui/page_context.h"
#include "ui/uistr.h"

// What the dialog shows for a network.
struct ShareView {
    bool code = false;                          // the QR code
    std::string CUISTR::*message = nullptr;     // in the code's place, when it is not drawn
    bool keyRow = false;                        // the password, its label and the show button
    bool operator==(const ShareView&) const = default;
};
// `encoded` is whether the code's text fitted into a symbol.
ShareView ShareViewFor(const WifiShareInfo& info, bool encoded);

// The symbol as an image with the quiet zone of four modules a reader needs.
zelvin::tk::MonoImage ImageOfCode(const qr::QrCode& code);

// Breaks `text` into lines no wider than `width` pixels as `measure` finds
// them: after a space where the line has one, else between characters (a
// password may be one long word), never inside a UTF-8 character; the lines
// are joined by "\r\n" and every character is kept, spaces too. A character
// wider than the whole width still gets a line of its own.
std::string WrapToWidth(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

class CShareDialog : public zelvin::tk::Dialog {
public:
    enum : int {
        kIdCode = 1200,
        kIdMessage,
        kIdHint,
        kIdSsidLabel,
        kIdSsid,
        kIdKeyLabel,
        kIdKey,
        kIdShowKey,
    };
    // Shown in place of the password until the user asks for it; the same
    // length whatever the password, so the mask does not tell its length.
    static constexpr const char* kMaskedKey = "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF";

    explicit CShareDialog(const PageContext& context);

    // Read from the library when the window is made.
    const WifiShareInfo& Info() const { return m_Info; }
    const ShareView& View() const { return m_View; }
    bool IsKeyShown() const { return m_bKeyShown; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int controlId, zelvin::tk::Notification code) override;

private:
    void ShowKey(bool shown);
    void SetWrappedText(int id, std::string_view text);

    PageContext m_context;
    WifiShareInfo m_Info;
    ShareView m_View;
    bool m_bKeyShown = false;
};

// Runs the dialog modally over `owner`.
void RunShareDialog(const PageContext& context, zelvin::tk::WindowHandle owner);
