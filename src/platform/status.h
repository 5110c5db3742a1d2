// The result of a core operation that can fail: success, or a sentence that
// says what went wrong and where ("db.ind: count 5000 but only 12 records").
// Messages are UTF-8: a name or a line taken from a Windows-1251 file is
// converted where the message is made (QuotedCp1251, ClippedForMessage).
// The core never throws across its API; the UI turns a failed Status into a
// message and never invents one of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace dbe {

class [[nodiscard]] Status {
 public:
  // What kind of failure it is, for callers that act on it; the message is
  // what the user reads.
  enum class Kind {
    kOk,
    kFailed,       // any failure not told apart below
    kBusy,         // another program holds the folder; trying again later may work
    kNotFound,     // a file or folder that is not there
    kDamaged,      // a file's content is wrong: a bad index, archive, dictionary or JSON
    kIo,           // the system refused a read or a write
    kNoSpace,      // the disk or the user's quota is full
    kBadArgument,  // what the caller or the user gave is wrong: a name, a number, a condition
  };

  Status() = default;

  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(Kind::kFailed, std::move(message)); }
  static Status Busy(std::string message) { return Status(Kind::kBusy, std::move(message)); }
  static Status NotFound(std::string message) {
    return Status(Kind::kNotFound, std::move(message));
  }
  static Status Damaged(std::string message) { return Status(Kind::kDamaged, std::move(message)); }
  static Status Io(std::string message) { return Status(Kind::kIo, std::move(message)); }
  static Status NoSpace(std::string message) { return Status(Kind::kNoSpace, std::move(message)); }
  static Status BadArgument(std::string message) {
    return Status(Kind::kBadArgument, std::move(message));
  }
  // A failure of the given kind; kOk is taken as kFailed, since a message
  // always reports a failure.
  static Status OfKind(Kind kind, std::string message) {
    return Status(kind == Kind::kOk ? Kind::kFailed : kind, std::move(message));
  }

  bool ok() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  bool busy() const { return kind_ == Kind::kBusy; }
  const std::string& message() const { return message_; }

  // The same failure, of the same kind, with a context in front: "saving
  // db.dat: no space left".
  Status Within(const std::string& context) const {
    if (ok()) return *this;
    return Status(kind_, context + ": " + message_);
  }

 private:
  Status(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  Kind kind_ = Kind::kOk;
  std::string message_;
};

}  // namespace dbe

// Returns early from the enclosing function when the expression failed.
#define DBE_RETURN_IF_ERROR(expr)          \
  do {                                     \
    ::dbe::Status dbe_status_ = (expr);    \
    if (!dbe_status_.ok()) return dbe_status_; \
  } while (0)
