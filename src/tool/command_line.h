// dbtool's command line: the options and commands, their help, and the
// command that runs. Everything runs in the calling process, so that tests
// call it as the program would be called.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dbe {

// args: the arguments after the program's name. Returns the exit status:
// 0 done, 1 findings (check) or differences (diff), 2 an error (also a
// command line that cannot be understood).
int RunDbTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dbe
