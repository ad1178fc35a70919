#pragma once

#include <optional>

namespace qv {

// The command line: --help and --version print and end the run, before any display is needed;
// the toolkit's own options (-style, -platform, -display, -reverse ...) are left for the
// application object; any other option or argument is an error (exit status 2). Nothing to do gives
// no value, and the program starts.
std::optional<int> handleCommandLine(int argc, char** argv);

} // namespace qv
