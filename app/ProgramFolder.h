#pragma once

namespace mw::core
{

// Makes the folder of the running program the current directory, so that
// the data paths of a program are relative to where it lies. A program path
// that cannot be read or does not fit 2047 characters leaves the current
// directory as it is.
void EnterProgramFolder();

} // namespace mw::core
