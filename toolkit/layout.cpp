/*
 * Holds process-wide settings in function-local statics: the key-to-text lookup, the language's
 * font face and character set, and the programming-error handler. ResolveLayoutTexts fills
 * captions from keys through the lookup, and a missing lookup or key is reported as a programming
 * error. The font helpers choose the layout's value, then the language's, then a fallback.
 * RadioGroup derives a radio group from the order of controls in a layout.
 */
#include "toolkit/layout.h"

#include <utility>

namespace zelvin::tk {

namespace {

// Used only when neither the layout nor SetLanguageFont names a face.
constexpr const char* kFallbackFace = "MS Shell Dlg";
constexpr int kDefaultCharSet = 1;

struct LanguageTexts {
    TextLookup lookup;
    std::string face;
    int charSet = kDefaultCharSet;
};

LanguageTexts& Language() {
    static LanguageTexts language;
    return language;
}

ProgrammingErrorHandler& ErrorHandler() {
    static ProgrammingErrorHandler handler;
    return handler;
}

// A missing lookup and a key with no text are handled alike: the error is reported and the caption
// becomes empty.
std::string LookUp(const std::string& key) {
    const TextLookup& lookup = Language().lookup;
    std::optional<std::string> text = lookup ? lookup(key) : std::nullopt;
    if (!text) {
        ReportProgrammingError("no text for the key " + key);
        return {};
    }
    return std::move(*text);
}

}  // namespace

void SetTextLookup(TextLookup lookup) { Language().lookup = std::move(lookup); }

void SetLanguageFont(std::string face, int charSet) {
    Language().face = std::move(face);
    Language().charSet = charSet;
}

void ResolveLayoutTexts(DialogLayout& layout) {
    // Only non-empty keys replace a caption; a caption with no key keeps its literal text.
    if (!layout.captionKey.empty()) layout.caption = LookUp(layout.captionKey);
    for (ControlSpec& control : layout.controls) {
        if (!control.captionKey.empty()) control.caption = LookUp(control.captionKey);
    }
}

ProgrammingErrorHandler SetProgrammingErrorHandler(ProgrammingErrorHandler handler) {
    // Returns the previous handler so a caller can restore it later.
    return std::exchange(ErrorHandler(), std::move(handler));
}

void ReportProgrammingError(const std::string& what) {
    // With no handler installed, reports are dropped silently.
    if (ErrorHandler()) ErrorHandler()(what);
}

// The font a window is made with: the layout's own when it names one, else the
// language's, else the platform's dialog font.
std::string EffectiveFontFace(const DialogLayout& layout) {
    if (!layout.fontFace.empty()) return layout.fontFace;
    return Language().face.empty() ? kFallbackFace : Language().face;
}

int EffectiveFontCharSet(const DialogLayout& layout) {
    // Any value of 0 or more, including 0, overrides the language's set; a negative value defers
    // to it.
    if (layout.fontCharSet >= 0) return layout.fontCharSet;
    return Language().charSet;
}

// The group starts only at a radio button with firstId and runs over the radio buttons that
// follow, up to the first non-radio control or the next kGroup. For radios 10 (kGroup), 11, 12, 13
// (kGroup), id 10 gives {10, 11, 12}. A firstId that is not a radio gives an empty group, which
// Radio saves as -1.
std::vector<int> RadioGroup(const DialogLayout& layout, int firstId) {
    std::vector<int> group;
    bool inGroup = false;
    for (const ControlSpec& controlSpec : layout.controls) {
        if (!inGroup) {
            if (controlSpec.id == firstId && controlSpec.kind == ControlKind::RadioButton) {
                inGroup = true;
                group.push_back(controlSpec.id);
            }
            continue;
        }
        // The first button's own kGroup is not tested, because it was added before this test is
        // reached.
        if (controlSpec.kind != ControlKind::RadioButton || (controlSpec.style & kGroup) != 0) break;
        group.push_back(controlSpec.id);
    }
    return group;
}

}  // namespace zelvin::tk
