// The tray tooltip: a language text used as a printf format without arguments,
// and an optional second line.
#pragma once

#include <string>
#include <string_view>

// The text formatted safely with no arguments ("%%" becomes "%"; a text that
// asks for an argument is shown as written), cut to what the tooltip field
// holds: 127 UTF-16 units, never splitting a character.
std::string TooltipText(std::string_view format);
// The same with `secondLine` (already formatted) below it, when not empty;
// the two together are cut to the field.
std::string TooltipText(std::string_view format, std::string_view secondLine);
