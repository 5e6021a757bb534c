#pragma once

// The kullerfeld-replay program apart from its process: the command line,
// the script file or standard input, and the exit status. Each platform's
// main hands it the arguments as UTF-8 and its own standard streams.

#include <iosfwd>
#include <string>
#include <vector>

namespace kullerfeld::replay {

// `args` are the arguments after the program's name, in UTF-8: none or "-"
// for the script on `in`, or the script's path; "--help" or "-h" for the
// usage on `out`. Returns the exit status.
int runProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kullerfeld::replay
