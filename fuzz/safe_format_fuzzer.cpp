// A format text from a language file, formatted with the arguments the
// program passes: nothing the text says may make the formatter read an
// argument that was not passed, and a text that does not fit its arguments
// is shown as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/safe_format.h"
#include "fuzz/fuzz_check.h"

namespace {

FormatArg MakeArg(FuzzedDataProvider& input, std::string& textStorage) {
    switch (input.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: return FormatArg(input.ConsumeIntegral<int>());
        case 1: return FormatArg(input.ConsumeIntegral<unsigned>());
        case 2: return FormatArg(input.ConsumeIntegral<long long>());
        case 3: return FormatArg(input.ConsumeFloatingPoint<double>());
        default:
            textStorage = input.ConsumeRandomLengthString(64);
            return FormatArg(textStorage);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const size_t count = input.ConsumeIntegralInRange<size_t>(0, 4);
    std::vector<std::string> texts(count);
    std::vector<FormatArg> args;
    std::vector<FormatArgKind> kinds;
    for (size_t i = 0; i < count; ++i) {
        args.push_back(MakeArg(input, texts[i]));
        kinds.push_back(args.back().Kind());
    }
    const std::string format = input.ConsumeRemainingBytesAsString();

    const bool accepted = FormatAccepts(format, kinds);
    const std::string shown = FormatText(format, args);
    const std::string literal = FormatLiterally(format);
    if (!accepted) FUZZ_CHECK(shown == literal);
    // Shown as written: never longer than the text itself.
    FUZZ_CHECK(literal.size() <= format.size());
    return 0;
}
