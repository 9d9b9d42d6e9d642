// Dialog layouts declared once in code: every control with its id, kind,
// template caption, place in dialog units, style and initial visibility. The
// Win32 backend turns a layout into a real dialog template; the in-memory
// backend builds model controls from the same declaration.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/types.h"

namespace zelvin::tk {

// The name of a text in the program's text table ("IDS_SSID"). A caption given
// as a key is looked up when the window is made, so one layout serves every
// language. The text table defines one constant per key; a literal here would
// let a misspelt key through.
struct TextKey {
    std::string_view name;
};

struct ControlSpec {
    int id = -1;                 // -1 for labels nobody addresses
    ControlKind kind = ControlKind::Static;
    std::string caption;         // UTF-8; the template caption
    std::string captionKey;      // when set, the caption comes from the text table
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; a combo's cy includes its list
    uint32_t style = kStyleNone; // ControlStyle flags
    bool visible = true;
};

struct DialogLayout {
    std::string caption;         // dialog title; a page's tab text
    std::string captionKey;      // when set, the title comes from the text table
    int cx = 0, cy = 0;          // dialog units
    // Empty face and a negative character set take the language's font (see
    // SetLanguageFont); a layout sets them only to insist on its own.
    std::string fontFace;
    int fontPointSize = 8;
    int fontCharSet = -1;
    std::vector<ControlSpec> controls;

    // Builders, so a layout reads like a template:
    //   layout.Add(kIdSsid, ControlKind::Edit, "", 60, 10, 120, 12);
    DialogLayout& Add(int id, ControlKind kind, std::string caption, int x, int y, int cx, int cy,
                      uint32_t style = kStyleNone, bool visible = true) {
        controls.push_back(ControlSpec{id, kind, std::move(caption), {}, x, y, cx, cy, style, visible});
        return *this;
    }
    DialogLayout& AddHidden(int id, ControlKind kind, std::string caption, int x, int y, int cx,
                            int cy, uint32_t style = kStyleNone) {
        return Add(id, kind, std::move(caption), x, y, cx, cy, style, false);
    }
    // The same with the caption taken from the text table.
    DialogLayout& Add(int id, ControlKind kind, TextKey key, int x, int y, int cx, int cy,
                      uint32_t style = kStyleNone, bool visible = true) {
        Add(id, kind, std::string(), x, y, cx, cy, style, visible);
        controls.back().captionKey = std::string(key.name);
        return *this;
    }
    DialogLayout& AddHidden(int id, ControlKind kind, TextKey key, int x, int y, int cx, int cy,
                            uint32_t style = kStyleNone) {
        return Add(id, kind, key, x, y, cx, cy, style, false);
    }
    DialogLayout& SetCaption(TextKey key) {
        captionKey = std::string(key.name);
        return *this;
    }

    const ControlSpec* Find(int id) const {
        for (const ControlSpec& controlSpec : controls) {
            if (controlSpec.id == id && id != -1) return &controlSpec;
        }
        return nullptr;
    }
};

// The radio buttons of the group that begins at firstId, in layout order: the
// group runs until the next control that starts a group or is not a radio
// button. Empty when firstId is not a radio button.
std::vector<int> RadioGroup(const DialogLayout& layout, int firstId);

// Where captions given as keys find their texts, and the language's font.
// The program installs its text table once it is loaded; tests install their
// own. Without a lookup, or for a key it does not know, the caption is empty
// and the unknown key is reported as a programming error.
using TextLookup = std::function<std::optional<std::string>(std::string_view key)>;
void SetTextLookup(TextLookup lookup);
void SetLanguageFont(std::string face, int charSet);

// Replaces the captions given as keys by their texts and fills in the
// language's font where the layout leaves it open. Runs when a window is made
// from the layout; running it again picks up a newly installed language.
void ResolveLayoutTexts(DialogLayout& layout);

// The font a window is made with: the layout's own where it names one, else
// the language's, else the platform's dialog font.
std::string EffectiveFontFace(const DialogLayout& layout);
int EffectiveFontCharSet(const DialogLayout& layout);

// Programming errors that a release build survives (an unknown control id,
// an unknown text key) but a test must not: the handler decides. By default
// nothing happens; the in-memory backend used by native tests throws.
using ProgrammingErrorHandler = std::function<void(const std::string& what)>;
ProgrammingErrorHandler SetProgrammingErrorHandler(ProgrammingErrorHandler handler);
void ReportProgrammingError(const std::string& what);

}  // namespace zelvin::tk
