// Where an export goes: the standard output, or a file that takes its name
// only when it is complete and on disk (written under a temporary name and
// renamed), so that a failed export never leaves a cut-short file behind or
// destroys the file it was to replace. Text is gathered and handed on in
// large pieces.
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

// file "" or "-": the stream; otherwise a file of the file system.
Status OpenOutput(FileSystem& fs, const std::string& file, std::ostream& stream,
                  std::unique_ptr<OutputSink>* sink);

}  // namespace dbe
