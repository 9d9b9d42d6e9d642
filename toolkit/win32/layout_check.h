// Checks a dialog, page or sheet as it stands on the screen: every visible
// control inside its window, no two visible controls on top of each other,
// every caption readable in full in the font the control really uses.
//
//   std::vector<std::string> problems = CheckLayout(page.Handle());
//   EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
//
// Child dialogs (a sheet's pages) are checked too, each against its own
// client area. Hidden controls and hidden pages are left alone.
#pragma once

#include <string>
#include <vector>

#include "toolkit/types.h"

namespace zelvin::tk {

// One readable line per fault, naming the window path, the control (class,
// id and caption) and the rectangles or sizes in pixels.
std::vector<std::string> CheckLayout(WindowHandle window);

// The problems one to a line, for a test's failure message.
std::string JoinProblems(const std::vector<std::string>& problems);

}  // namespace zelvin::tk
