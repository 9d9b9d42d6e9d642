// The text table loaded from a language file of any bytes: every text is
// UTF-8 of at most 511 characters, the character set is one of the table's
// codes, and the texts the program formats never take it past its arguments.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "app/tooltip_text.h"
#include "core/safe_format.h"
#include "fuzz/fuzz_check.h"
#include "platform/memory/memory_platform.h"
#include "ui/uistr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelvin::MemoryPlatform platform;
    zelvin::SetCurrentPlatform(&platform);
    const std::string path = "C:\\Zelvin\\Languages\\APStr0409.ini";
    platform.files[path] = std::string(reinterpret_cast<const char*>(data), size);

    CUISTR table;
    table.LoadFile(path);
    static const std::set<int> kCodes = {0,   1,   2,   77,  128, 129, 130, 134, 136, 161,
                                         162, 163, 177, 178, 186, 204, 222, 238, 255};
    FUZZ_CHECK(kCodes.count(table.m_nCharSet) == 1);
    FUZZ_CHECK(IsUtf8(table.m_strFaceName) && Utf16Units(table.m_strFaceName) <= 511);
    for (const CUISTR::Key& key : CUISTR::Keys()) {
        const std::string& text = table.*key.text;
        FUZZ_CHECK(IsUtf8(text));
        FUZZ_CHECK(Utf16Units(text) <= 511);
        // Every text goes through the safe formatter the way the program's
        // formatted texts do: with no argument, one number, one text.
        FormatText(text, {});
        FormatText(text, {FormatArg(7)});
        FormatText(text, {FormatArg("02-5A-45-4C-56-10")});
    }
    const std::string tooltip = TooltipText(table.IDS_NORVANE_GOOD);
    FUZZ_CHECK(IsUtf8(tooltip) && Utf16Units(tooltip) <= 127);

    zelvin::SetCurrentPlatform(nullptr);
    return 0;
}
