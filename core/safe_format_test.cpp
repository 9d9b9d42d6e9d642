#include "core/safe_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/format.h"

namespace {

struct TextCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* shown;
};

std::string Formatted(const TextCase& c) { return FormatText(c.format, std::span<const FormatArg>(c.args)); }

TEST(SafeFormat, FormatsATextWhoseConversionsMatchTheArguments) {
    const TextCase cases[] = {
        {"Key %d is wrong.", {3}, "Key 3 is wrong."},
        {"Length:%sten digits", {"\n"}, "Length:\nten digits"},
        {"%-4d|%5s|", {7, "ab"}, "7   |   ab|"},
        {"%.3s", {"abcdef"}, "abc"},
        {"100%% of %d", {5}, "100% of 5"},
        {"%c%c", {72, 105u}, "Hi"},
        {"%x %X %#o", {255, 255u, 8}, "ff FF 010"},
        // 32-bit values, as the Windows runtime shows them whatever the size letter.
        {"%u", {-1}, "4294967295"},
        {"%ld", {4294967295u}, "-1"},
        {"%lu", {-2}, "4294967294"},
        {"%hd", {70000}, "4464"},
        {"%I32d", {-7}, "-7"},
        {"%I64d", {-5LL}, "-5"},
        {"%llu", {-1LL}, "18446744073709551615"},
        {"%I64X", {0x123456789ABLL}, "123456789AB"},
        {"%.2f Mbps", {54.0}, "54.00 Mbps"},
        {"%lf", {0.5}, "0.500000"},
        // A spec the text ends inside takes nothing and stays as written.
        {"%d and 50%", {1}, "1 and 50%"},
        {"%d ends %-", {1}, "1 ends %-"},
        {"no conversions", {}, "no conversions"},
        {"", {}, ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Formatted(c), c.shown) << c.format;
}

TEST(SafeFormat, ShowsATextThatAsksForOtherArgumentsAsWritten) {
    const TextCase cases[] = {
        {"Key %s is wrong.", {3}, "Key %s is wrong."},       // a number read as a pointer
        {"Key %d is wrong.", {"1"}, "Key %d is wrong."},    // a pointer read as a number
        {"%d of %d", {1}, "%d of %d"},                      // too few
        {"Key %d", {1, 2}, "Key %d"},                       // too many
        {"Key %d", {}, "Key %d"},
        {"%n", {}, "%n"},                                   // never a write through an argument
        {"%d%n", {1}, "%d%n"},
        {"%hn", {1}, "%hn"},
        {"%*d", {5, 3}, "%*d"},                             // widths are not a language text's to ask for
        {"%.*s", {3, "abc"}, "%.*s"},
        {"%-*d", {5}, "%-*d"},
        {"%*% and %*", {1}, "%*% and %*"},                  // the formatter takes a width here too
        {"%I64d", {1}, "%I64d"},                            // a 32-bit value read as 64 bits
        {"%lld", {1u}, "%lld"},
        {"%d", {1LL}, "%d"},                                // and the other way round
        {"%Id", {1}, "%Id"},                                // pointer-sized: depends on the build
        {"%p", {1}, "%p"},
        {"%ls", {"wide?"}, "%ls"},
        {"%hc", {65}, "%hc"},
        {"%e", {1.0}, "%e"},                                // a conversion the formatter lacks
        {"%f", {1}, "%f"},
        {"%q", {}, "%q"},
        {"50% off, key %d", {1}, "50% off, key %d"},        // "% o" is a conversion too
        {"100%% %s", {1}, "100% %s"},                       // "%%" still shows as one
        {"%%%", {1}, "%%"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Formatted(c), c.shown) << c.format;
}

TEST(SafeFormat, ManyConversionsAgainstOneArgument) {
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "%s%d%n";
    EXPECT_EQ(FormatText(many, {1}), many);
    EXPECT_FALSE(FormatAccepts(many, {FormatArgKind::Int}));
}

TEST(SafeFormat, WidthsAreHeldToTheFormattersBound) {
    EXPECT_EQ(FormatText("%99999999999999999999d", {1}).size(), static_cast<size_t>(kMaxFieldWidth));
}

TEST(SafeFormat, AcceptsExactlyTheKindsInOrder) {
    using K = FormatArgKind;
    struct Case {
        const char* format;
        std::vector<K> kinds;
        bool accepted;
    } cases[] = {
        {"", {}, true},
        {"100%%", {}, true},
        {"ends with %", {}, true},
        {"%d", {K::Int}, true},
        {"%d", {K::Unsigned}, true},
        {"%u", {K::Int}, true},
        {"%d", {K::Int64}, false},
        {"%I64u", {K::Int64}, true},
        {"%s %d", {K::Text, K::Int}, true},
        {"%s %d", {K::Int, K::Text}, false},
        {"%f", {K::Double}, true},
        {"%s", {}, false},
        {"", {K::Int}, false},
        {"%n", {}, false},
        {"%*d", {K::Int, K::Int}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatAccepts(c.format, std::span<const K>(c.kinds)), c.accepted) << c.format;
    }
}

TEST(SafeFormat, LiteralFormKeepsConversionsAndHalvesDoublePercents) {
    const std::pair<const char*, const char*> cases[] = {
        {"Signal 100%%", "Signal 100%"}, {"%%%%", "%%"},         {"%s %d %n %p", "%s %d %n %p"},
        {"ends with %", "ends with %"},  {"%%%", "%%"},          {"", ""},
    };
    for (const auto& [format, shown] : cases) EXPECT_EQ(FormatLiterally(format), shown) << format;
}

// Random texts from the pieces hostile formats are made of. Whatever the
// text, the result is either the text as written or, when the text accepts
// the arguments, exactly what the formatter makes of the text with those
// arguments passed directly.
TEST(SafeFormat, RandomHostileTexts) {
    const char* pieces[] = {"%", "%%", "d", "s", "n", "*", "I64", "I", "ll", "h", "5", ".", "-", "0", " ",
                            "x", "p", "c", "u", "abc", "\xE4\xB8\xAD", "%s", "%d", "%n", "%*d"};
    std::mt19937 random(20240229);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    int formatted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
        SCOPED_TRACE(text);

        const std::string none = FormatText(text, {});
        const std::string number = FormatText(text, {-42});
        const std::string word = FormatText(text, {"word"});
        const std::string wide = FormatText(text, {12345678901LL});
        const std::string both = FormatText(text, {7, "w"});
        const std::string literal = FormatLiterally(text);

        using K = FormatArgKind;
        if (FormatAccepts(text, {})) {
            EXPECT_EQ(none, FormatString(text.c_str()));
            ++formatted;
        } else {
            EXPECT_EQ(none, literal);
        }
        if (FormatAccepts(text, {K::Int})) EXPECT_EQ(number, FormatString(text.c_str(), -42));
        else EXPECT_EQ(number, literal);
        if (FormatAccepts(text, {K::Text})) EXPECT_EQ(word, FormatString(text.c_str(), "word"));
        else EXPECT_EQ(word, literal);
        if (FormatAccepts(text, {K::Int64})) EXPECT_EQ(wide, FormatString(text.c_str(), 12345678901LL));
        else EXPECT_EQ(wide, literal);
        if (FormatAccepts(text, {K::Int, K::Text})) EXPECT_EQ(both, FormatString(text.c_str(), 7, "w"));
        else EXPECT_EQ(both, literal);
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GT(formatted, 100);  // the texts were not all refused
}

}  // namespace
