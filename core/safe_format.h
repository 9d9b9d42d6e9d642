// Texts from the language files that serve as printf formats. A user may edit
// those files, so a text is formatted only when its conversions ask for
// exactly the arguments the caller passes, in kind and number; otherwise it is
// shown with its conversions as written. Nothing a text says can make the
// formatter read an argument that was not passed.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// What a conversion takes. Int and Unsigned are 32-bit values and satisfy any
// integer conversion of that size (%d %i %u %x %X %o %c, also with h, hh, l
// or I32); Int64 needs I64 or ll; Double needs %f; Text needs %s.
enum class FormatArgKind { Int, Unsigned, Int64, Double, Text };

// One argument for a language text.
class FormatArg {
public:
    FormatArg(int value) : kind_(FormatArgKind::Int), integer_(value) {}
    FormatArg(unsigned value) : kind_(FormatArgKind::Unsigned), integer_(value) {}
    FormatArg(long long value) : kind_(FormatArgKind::Int64), integer_(value) {}
    FormatArg(double value) : kind_(FormatArgKind::Double), real_(value) {}
    FormatArg(const char* text) : kind_(FormatArgKind::Text), text_(text ? text : "") {}
    FormatArg(std::string_view text) : kind_(FormatArgKind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(FormatArgKind::Text), text_(text) {}
    // long is 32 bits on Windows and 64 elsewhere: say which one is meant.
    FormatArg(long) = delete;
    FormatArg(unsigned long) = delete;
    FormatArg(unsigned long long) = delete;

    FormatArgKind Kind() const { return kind_; }
    long long Integer() const { return integer_; }
    double Real() const { return real_; }
    const std::string& Text() const { return text_; }

private:
    FormatArgKind kind_;
    long long integer_ = 0;
    double real_ = 0;
    std::string text_;
};

// True when `format` asks for exactly `kinds`, in that order. A text that asks
// for "*" widths, %n, %p, pointer-sized values or a conversion the formatter
// does not know never matches.
bool FormatAccepts(std::string_view format, std::span<const FormatArgKind> kinds);
bool FormatAccepts(std::string_view format, std::initializer_list<FormatArgKind> kinds);

// `format` formatted with `args` (by core/format's rules) when it accepts
// them, else FormatLiterally(format).
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);
std::string FormatText(std::string_view format, std::span<const FormatArg> args);

// The text as shown when it cannot be formatted: "%%" is a percent sign and
// every other conversion stays as written.
std::string FormatLiterally(std::string_view format);
