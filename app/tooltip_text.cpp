#include "app/tooltip_text.h"

#include "core/safe_format.h"

namespace {

constexpr size_t kTooltipUnits = 127;

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray
// continuation byte, so a broken text still advances).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string TooltipText(std::string_view format) { return TooltipText(format, {}); }

std::string TooltipText(std::string_view format, std::string_view secondLine) {
    std::string text = FormatText(format, {});
    if (!secondLine.empty()) {
        text += '\n';
        text += secondLine;
    }
    size_t units = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length = SequenceLength(static_cast<unsigned char>(text[pos]));
        size_t needed = length == 4 ? 2 : 1;  // four-byte sequences need a surrogate pair
        if (units + needed > kTooltipUnits || pos + length > text.size()) break;
        units += needed;
        pos += length;
    }
    text.resize(pos);
    return text;
}
