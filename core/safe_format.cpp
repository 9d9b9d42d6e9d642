/*
 * Formats printf-style texts only when their conversions agree with the kinds of the given
 * arguments. Split cuts a format into literal runs and conversions, NeedOf maps each conversion to
 * the argument it would read, and Matches walks these needs in order against the argument kinds.
 * FormatText then calls FormatString from core/format once per conversion, passing that
 * conversion's own text as the format. On any mismatch or refused conversion, FormatText returns
 * FormatLiterally's output and formats no conversion at all. FormatAccepts runs the same check on
 * kinds alone.
 */
#include "core/safe_format.h"

#include <cstdint>
#include <vector>

#include "core/format.h"

namespace {

enum class Size { Default, Char, Short, Long, LongLong, Pointer };

// What one piece of a format needs from the arguments.
enum class Need { Nothing, Integer32, Integer64, Double, Text, Refused };

// A literal run, or one conversion with its whole text ("%-5ld").
struct Piece {
    std::string_view text;
    bool conversion = false;
    char letter = '\0';  // '\0': the text ends inside the conversion, which stays literal
    Size size = Size::Default;
    bool starCount = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Flags, width, precision and size as core/format reads them.
Piece ReadConversion(std::string_view format, size_t& pos) {
    // pos arrives on the '%', and start keeps it so the piece's text includes the '%'. For
    // example, "%-5ld" has flag '-', width 5, size l and letter d.
    const size_t start = pos++;
    Piece piece;
    piece.conversion = true;
    while (pos < format.size() && std::string_view("-+ #0").find(format[pos]) != std::string_view::npos) ++pos;
    auto readCount = [&] {
        if (pos < format.size() && format[pos] == '*') {
            piece.starCount = true;
            ++pos;
            return;
        }
        while (pos < format.size() && IsDigit(format[pos])) ++pos;
    };
    // Width and precision are each either digits or one '*'; a '*' in either sets starCount, which
    // NeedOf refuses.
    readCount();
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        readCount();
    }
    const std::string_view rest = format.substr(pos);
    // Longer prefixes are tried first (I64 and I32 before a lone I, hh before h, ll before l);
    // otherwise "%I64d" would read as Pointer. I32 consumes its three characters but leaves the
    // size at Default.
    if (rest.substr(0, 3) == "I64") {
        piece.size = Size::LongLong;
        pos += 3;
    } else if (rest.substr(0, 3) == "I32") {
        pos += 3;
    } else if (rest.substr(0, 1) == "I") {
        piece.size = Size::Pointer;
        ++pos;
    } else if (rest.substr(0, 2) == "hh") {
        piece.size = Size::Char;
        pos += 2;
    } else if (rest.substr(0, 1) == "h") {
        piece.size = Size::Short;
        ++pos;
    } else if (rest.substr(0, 2) == "ll") {
        piece.size = Size::LongLong;
        pos += 2;
    } else if (rest.substr(0, 1) == "l") {
        piece.size = Size::Long;
        ++pos;
    }
    // If the format ends here, letter stays '\0' and the piece is later copied as text; a trailing
    // "%5" becomes such a piece.
    if (pos < format.size()) piece.letter = format[pos++];
    piece.text = format.substr(start, pos - start);
    return piece;
}

std::vector<Piece> Split(std::string_view format) {
    std::vector<Piece> pieces;
    size_t pos = 0;
    while (pos < format.size()) {
        // Each pass consumes at least one character, because ReadConversion always takes the '%',
        // so the loop ends. For example, "a%db" splits into "a", "%d" and "b".
        const size_t percent = format.find('%', pos);
        if (percent != pos) {
            const size_t end = percent == std::string_view::npos ? format.size() : percent;
            // Only text is set, so conversion stays false and NeedOf returns Nothing.
            pieces.push_back(Piece{format.substr(pos, end - pos)});
            pos = end;
            continue;
        }
        pieces.push_back(ReadConversion(format, pos));
    }
    return pieces;
}

Need NeedOf(const Piece& piece) {
    if (!piece.conversion) return Need::Nothing;
    // A language text has no business asking for a width or precision
    // argument; the formatter would take one even for "%*%" or a "%*" that
    // ends the text.
    if (piece.starCount) return Need::Refused;
    // '%' needs nothing even with flags or a width, as in "%5%"; FormatText prints it as one '%'.
    if (piece.letter == '\0' || piece.letter == '%') return Need::Nothing;
    switch (piece.letter) {
    // hh, h and l integers all read 32 bits; only ll and I64 read 64.
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
        if (piece.size == Size::LongLong) return Need::Integer64;
        if (piece.size == Size::Pointer) return Need::Refused;  // its size depends on the build
        return Need::Integer32;
    case 'c': return piece.size == Size::Default ? Need::Integer32 : Need::Refused;
    case 'f': return piece.size == Size::Default || piece.size == Size::Long ? Need::Double : Need::Refused;
    case 's': return piece.size == Size::Default ? Need::Text : Need::Refused;
    default: return Need::Refused;  // %n, %p and letters the formatter does not know
    }
}

bool Satisfies(FormatArgKind kind, Need need) {
    switch (need) {
    // Integer32 takes signed and unsigned kinds alike, while Integer64 takes only Int64, so a
    // 32-bit argument never reaches %lld.
    case Need::Integer32: return kind == FormatArgKind::Int || kind == FormatArgKind::Unsigned;
    case Need::Integer64: return kind == FormatArgKind::Int64;
    case Need::Double: return kind == FormatArgKind::Double;
    case Need::Text: return kind == FormatArgKind::Text;
    case Need::Nothing:
    case Need::Refused: return false;
    }
    return false;
}

// Whether the pieces take exactly `count` arguments of the kinds kindAt(0),
// kindAt(1), ... in that order; a refused piece never matches.
template <typename KindAt>
bool Matches(const std::vector<Piece>& pieces, size_t count, KindAt kindAt) {
    // "%d %s" with Int and Text matches. With Int alone it fails at %s, because next equals count
    // there. With Int, Text and Int it fails at the end, because next is 2.
    size_t next = 0;
    for (const Piece& piece : pieces) {
        const Need need = NeedOf(piece);
        if (need == Need::Nothing) continue;
        if (need == Need::Refused || next == count || !Satisfies(kindAt(next), need)) return false;
        ++next;
    }
    return next == count;
}

bool IsSignedLetter(char letter) { return letter == 'd' || letter == 'i' || letter == 'c'; }

std::string FormatOne(const Piece& piece, const FormatArg& arg) {
    const std::string conversion(piece.text);
    switch (NeedOf(piece)) {
    case Need::Integer32: {
        // Through 32 bits first: %ld and %lu read a 32-bit long, as on Windows.
        const auto bits = static_cast<uint32_t>(arg.Integer());
        if (IsSignedLetter(piece.letter)) {
            const auto value = static_cast<int32_t>(bits);
            return piece.size == Size::Long ? FormatString(conversion.c_str(), static_cast<long>(value))
                                            : FormatString(conversion.c_str(), static_cast<int>(value));
        }
        return piece.size == Size::Long ? FormatString(conversion.c_str(), static_cast<unsigned long>(bits))
                                        : FormatString(conversion.c_str(), static_cast<unsigned>(bits));
    }
    case Need::Integer64:
        // 64-bit conversions take the argument whole; unsigned letters reinterpret it as unsigned
        // long long.
        if (IsSignedLetter(piece.letter)) return FormatString(conversion.c_str(), arg.Integer());
        return FormatString(conversion.c_str(), static_cast<unsigned long long>(arg.Integer()));
    case Need::Double: return FormatString(conversion.c_str(), arg.Real());
    case Need::Text: return FormatString(conversion.c_str(), arg.Text().c_str());
    case Need::Nothing:
    case Need::Refused: break;
    }
    return conversion;
}

}  // namespace

// Uses the same Split and Matches path as FormatText, so true here means FormatText with arguments
// of these kinds formats them instead of falling back.
bool FormatAccepts(std::string_view format, std::span<const FormatArgKind> kinds) {
    return Matches(Split(format), kinds.size(), [&](size_t i) { return kinds[i]; });
}

bool FormatAccepts(std::string_view format, std::initializer_list<FormatArgKind> kinds) {
    return FormatAccepts(format, std::span<const FormatArgKind>(kinds.begin(), kinds.size()));
}

std::string FormatText(std::string_view format, std::span<const FormatArg> args) {
    const std::vector<Piece> pieces = Split(format);
    // A single mismatch anywhere discards all formatting, and the format is printed as text.
    if (!Matches(pieces, args.size(), [&](size_t i) { return args[i].Kind(); })) return FormatLiterally(format);
    std::string out;
    size_t next = 0;
    for (const Piece& piece : pieces) {
        if (!piece.conversion || piece.letter == '\0') {
            out += piece.text;  // plain text, or a conversion the text ends inside
        } else if (piece.letter == '%') {
            out += '%';
        } else {
            // next stays in step with Matches, which counted one argument for each piece reaching
            // this branch.
            out += FormatOne(piece, args[next++]);
        }
    }
    return out;
}

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatLiterally(std::string_view format) {
    std::string out;
    out.reserve(format.size());
    // Only a doubled '%' collapses: "100%% %d" becomes "100% %d", and a lone '%' stays as it is.
    for (size_t i = 0; i < format.size(); ++i) {
        out += format[i];
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') ++i;
    }
    return out;
}
