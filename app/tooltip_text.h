// The tray tooltip: a language text used as a printf format without arguments.
#pragma once

#include <string>
#include <string_view>

// The text formatted safely with no arguments ("%%" becomes "%"; a text that
// asks for an argument is shown as written), cut to what the tooltip field
// holds: 127 UTF-16 units, never splitting a character.
std::string TooltipText(std::string_view format);
