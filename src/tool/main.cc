// dbtool: the game's data base from the command line (see command_line.h).
#include <iostream>
#include <string>
#include <vector>

#include "tool/command_line.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = dbe::RunDbTool(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
