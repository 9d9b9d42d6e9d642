/*
 * Implements each DataExchange step, plus number parsing and prompt formatting. Each step returns
 * at once after an earlier failure. Otherwise saving_ picks the direction: control into member
 * when saving, member into control when loading. Loading never fails. Only saving parses or
 * checks, and a failed check leaves the member as it was. Fail records the first failure, shows
 * its prompt under the shared caption, and focuses the control. Range, MaxChars and MaxBytes check
 * the member rather than the control, so they must follow the step that saved that member.
 */
#include "toolkit/exchange.h"

#include <cctype>
#include <climits>
#include <cstdint>

#include "platform/utf.h"
#include "toolkit/combo_items.h"
#include "toolkit/window_ops.h"

namespace zelvin::tk {

namespace {

// A function-local static, so the default caption exists at first use and SetPromptCaption
// replaces it for all later prompts.
std::string& PromptCaptionStorage() {
    static std::string caption = "Zelvin";
    return caption;
}

// Only spaces and tabs are trimmed; a newline or other blank makes the parse fail.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Plain decimal digits, no sign; false when empty or above limit.
bool ParseDigits(std::string_view digits, uint64_t limit, uint64_t& value) {
    if (digits.empty()) return false;
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // The limit is checked after each digit, and the limit never exceeds UINT_MAX, so value *
        // 10 + 9 cannot overflow uint64_t. With INT_MAX as the limit, "2147483648" reaches
        // 2147483648 and is refused.
        if (value > limit) return false;
    }
    return true;
}

bool ParseInt(std::string_view text, int& value) {
    text = TrimBlanks(text);
    bool negative = false;
    // There is at most one sign, and no blank may follow it: "--5" and "- 5" reach ParseDigits
    // with a non-digit and fail.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint64_t magnitude = 0;
    // A negative number may be one larger in magnitude: "-2147483648" gives INT_MAX + 1 and is
    // accepted, while "+2147483648" is refused.
    uint64_t limit = negative ? uint64_t{INT_MAX} + 1 : uint64_t{INT_MAX};
    if (!ParseDigits(text, limit, magnitude)) return false;
    // The negation is done in int64_t so that INT_MAX + 1 can be negated; the result, INT_MIN,
    // fits in int.
    int64_t signedValue = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    value = static_cast<int>(signedValue);
    return true;
}

bool ParseUnsigned(std::string_view text, unsigned& value) {
    uint64_t parsed = 0;
    // No sign is accepted, so both "+5" and "-5" fail; "0" passes.
    if (!ParseDigits(TrimBlanks(text), UINT_MAX, parsed)) return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

// Counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as 2 toward the
// limit.
size_t Utf16Length(const std::string& text) { return Utf8ToUtf16(text).size(); }

}  // namespace

std::string FormatPrompt(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Only %1 to %9 are inserts. "%0", "%%" and a trailing "%" are copied as they are, and
        // "%12" becomes argument 1 followed by "2".
        bool isInsert = c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9';
        if (!isInsert) {
            out += c;
            continue;
        }
        size_t argument = static_cast<size_t>(pattern[i + 1] - '1');
        // An insert with no matching argument vanishes: "%3" with two arguments yields nothing.
        // For example, the range prompt with {"1", "10"} gives "... between 1 and 10."
        if (argument < arguments.size()) out += arguments[argument];
        ++i;
    }
    return out;
}

void SetPromptCaption(std::string caption) { PromptCaptionStorage() = std::move(caption); }
const std::string& PromptCaption() { return PromptCaptionStorage(); }

void DataExchange::Fail(int id, std::string_view prompt) {
    // Only the first failure of an exchange shows a prompt and moves the focus.
    if (failed_) return;
    failed_ = true;
    ShowMessageBox(dialog_.Handle(), prompt, PromptCaption(), kMbOk | kMbIconExclamation);
    // An unknown id gives the inert control, so the focus calls below do nothing.
    Control& control = dialog_.Item(id);
    control.SetFocus();
    // Selecting all of an edit's text lets the user type over the bad value.
    if (control.Kind() == ControlKind::Edit) control.SelectAll();
}

void DataExchange::Text(int id, std::string& value) {
    if (Skip()) return;
    if (saving_) {
        value = dialog_.Item(id).Text();
    } else {
        dialog_.Item(id).SetText(value);
    }
}

void DataExchange::Text(int id, int& value) {
    if (Skip()) return;
    if (!saving_) {
        dialog_.Item(id).SetText(std::to_string(value));
        return;
    }
    int parsed = 0;
    // On a bad parse, value keeps its previous content.
    if (ParseInt(dialog_.Item(id).Text(), parsed)) {
        value = parsed;
    } else {
        Fail(id, kPromptInteger);
    }
}

void DataExchange::Text(int id, unsigned& value) {
    if (Skip()) return;
    if (!saving_) {
        dialog_.Item(id).SetText(std::to_string(value));
        return;
    }
    unsigned parsed = 0;
    if (ParseUnsigned(dialog_.Item(id).Text(), parsed)) {
        value = parsed;
    } else {
        Fail(id, kPromptUnsigned);
    }
}

void DataExchange::MaxChars(int id, const std::string& value, int maxChars) {
    if (Skip()) return;
    if (!saving_) {
        dialog_.Item(id).SetLimitText(maxChars);
        return;
    }
    // This checks the member, so it must come after the Text step that saved it; if that step
    // failed, Skip stops this one.
    if (Utf16Length(value) > static_cast<size_t>(maxChars)) {
        Fail(id, FormatPrompt(kPromptMaxChars, {std::to_string(maxChars)}));
    }
}

void DataExchange::MaxBytes(int id, const std::string& value, int maxBytes) {
    if (Skip()) return;
    if (!saving_) {
        // Every UTF-16 unit takes at least one byte, so this limit never
        // keeps out a text that fits.
        dialog_.Item(id).SetLimitText(maxBytes);
        return;
    }
    // The length here is the UTF-8 byte count of the string, while the prompt reuses the
    // characters wording with the byte limit.
    if (value.size() > static_cast<size_t>(maxBytes)) {
        Fail(id, FormatPrompt(kPromptMaxChars, {std::to_string(maxBytes)}));
    }
}

void DataExchange::Range(int id, int value, int minValue, int maxValue) {
    // Only saving checks, against the member, which the parsing step must already have set.
    if (Skip() || !saving_) return;
    if (value < minValue || value > maxValue) {
        Fail(id, FormatPrompt(kPromptRange, {std::to_string(minValue), std::to_string(maxValue)}));
    }
}

void DataExchange::Range(int id, unsigned value, unsigned minValue, unsigned maxValue) {
    if (Skip() || !saving_) return;
    if (value < minValue || value > maxValue) {
        Fail(id, FormatPrompt(kPromptRange, {std::to_string(minValue), std::to_string(maxValue)}));
    }
}

void DataExchange::Check(int id, int& value) {
    if (Skip()) return;
    if (saving_) {
        value = dialog_.Item(id).Check();
    } else {
        dialog_.Item(id).SetCheck(value);
    }
}

void DataExchange::Radio(int firstId, int& value) {
    if (Skip()) return;
    // The group is recomputed from the layout on each call, so it follows layout edits.
    std::vector<int> group = RadioGroup(dialog_.Layout(), firstId);
    if (saving_) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i) {
            // The first checked button wins; a second checked one is ignored.
            if (dialog_.Item(group[i]).Check() == 1) {
                value = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    for (size_t i = 0; i < group.size(); ++i) {
        // A loaded value outside 0 to size-1 clears every button of the group.
        dialog_.Item(group[i]).SetCheck(static_cast<int>(i) == value ? 1 : 0);
    }
}

void DataExchange::ComboIndex(int id, int& value) {
    if (Skip()) return;
    if (saving_) {
        value = dialog_.Item(id).Selection();
    } else {
        dialog_.Item(id).Select(value);
    }
}

void DataExchange::ComboText(int id, std::string& value) {
    if (Skip()) return;
    Control& combo = dialog_.Item(id);
    if (saving_) {
        value = combo.Text();
        return;
    }
    int found = combo.FindPrefix(value);
    if (found != kNoItem) {
        combo.Select(found);
    } else if (combo.Kind() == ControlKind::DropDownCombo) {
        combo.SetText(value);
    }
}

void DataExchange::ComboTextExact(int id, std::string& value) {
    if (Skip()) return;
    Control& combo = dialog_.Item(id);
    if (saving_) {
        value = combo.Text();
        return;
    }
    int found = combo.FindExact(value);
    if (found != kNoItem) {
        combo.Select(found);
    } else if (combo.Kind() == ControlKind::DropDownCombo) {
        combo.SetText(value);
    }
}

void DataExchange::ComboData(int id, int& code) {
    if (Skip()) return;
    Control& combo = dialog_.Item(id);
    // An empty list returns before touching code, in either direction.
    if (combo.ItemCount() == 0) return;
    if (saving_) {
        const int selected = combo.Selection();
        int data = 0;
        // With no selection, the code of entry 0 is read instead.
        GetComboItemData(combo, selected == kNoItem ? 0 : selected, data);
        code = data;
        return;
    }
    const int found = FindComboItemByData(combo, code);
    // A code carried by no entry selects the first entry, so loading always leaves something
    // selected.
    combo.Select(found == kNoItem ? 0 : found);
}

}  // namespace zelvin::tk
