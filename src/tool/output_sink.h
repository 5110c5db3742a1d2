// Where an export goes: the standard output; a named pipe or a character
// device (/dev/null, /dev/stdout), written to as it is, as a shell
// redirection would; or a plain file that takes its name only when it is
// complete and on disk (written under a temporary name and renamed), so that
// a failed export never leaves a cut-short file behind or destroys the file
// it was to replace. A symbolic link is written through: the plain file it
// leads to is replaced and the link stays a link. Text is gathered and
// handed on in large pieces.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace dbe {

class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // The buffer that Write adds to; callers may append to it directly and
  // then call Flush(false).
  std::string& buffer() { return buffer_; }
  // Hands the buffer on when it has grown large (or always, with force).
  Status Flush(bool force);
  Status Write(std::string_view text);
  // Everything written is in place; for a file, under its own name.
  virtual Status Finish() = 0;

 protected:
  virtual Status Put(std::string_view text) = 0;

 private:
  std::string buffer_;
};

// What an output name stands for, found before anything is written.
struct OutputTarget {
  enum class Kind {
    kStream,     // "" or "-"
    kPlainFile,  // replaced through a temporary file beside it
    kInPlace,    // a pipe or a device, written to as it is
  };
  Kind kind = Kind::kStream;
  // kPlainFile: the file to put in place, as the file system names it (for a
  // link, the plain file it leads to, which may not exist yet); kInPlace:
  // its path on this machine.
  std::string name;
};

// folder: where the file system's relative names start on this machine. A
// folder, a block device or anything else that is neither a plain file nor
// a pipe or a character device is refused.
Status FindOutputTarget(const std::string& folder, const std::string& file, OutputTarget* target);

Status OpenOutput(FileSystem& fs, const OutputTarget& target, std::ostream& stream,
                  std::unique_ptr<OutputSink>* sink);

}  // namespace dbe
