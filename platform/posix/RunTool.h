#pragma once

// Inside platform/ only: running one of the desktop's own helper programs.

#include <string>
#include <vector>

namespace mw::platform
{

// Runs the program named by arguments[0] (looked up on PATH) with exactly
// these arguments: no shell sees them, so no text in them can change the
// command. Its standard input is empty, its output goes where ours does.
// Waits for it and returns its exit status; -1 when it could not be
// started or was killed. found (when given) tells whether the program was
// there at all.
int RunTool(const std::vector<std::string>& arguments, bool* found = nullptr);

} // namespace mw::platform
