// make_demo_db FOLDER [OBJECTS] [SEED]: writes a generated data base.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo_database.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s FOLDER [OBJECTS] [SEED]\n", argv[0]);
    return 2;
  }
  dbe::DemoOptions options;
  if (argc > 2) options.objects = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  if (argc > 3) options.seed = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  dbe::PosixFileSystem fs(argv[1]);
  if (!fs.FolderExists("")) {
    if (dbe::Status made = fs.CreateFolder(""); !made.ok()) {
      std::fprintf(stderr, "%s\n", made.message().c_str());
      return 1;
    }
  }
  dbe::Status status = dbe::WriteDemoDataBase(fs, options);
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", status.message().c_str());
    return 1;
  }
  std::printf("wrote a data base of %u objects into %s\n", options.objects, argv[1]);
  return 0;
}
