// The result of a core operation that can fail: success, or a sentence that
// says what went wrong and where ("db.ind: count 5000 but only 12 records").
// The sentence is a Message of the core's catalogue with its parts (the file,
// the record, the name) apart, so that the window can show it in its own
// language; message() is its English text, which dbtool prints. Parts are
// UTF-8: a name or a line taken from a Windows-1251 file is converted where
// the message is made (QuotedCp1251, ClippedForMessage).
// The core never throws across its API; the UI turns a failed Status into a
// message and never invents one of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/message.h"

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
  static Status Error(Message message) { return Status(Kind::kFailed, std::move(message)); }
  static Status Busy(Message message) { return Status(Kind::kBusy, std::move(message)); }
  static Status NotFound(Message message) { return Status(Kind::kNotFound, std::move(message)); }
  static Status Damaged(Message message) { return Status(Kind::kDamaged, std::move(message)); }
  static Status Io(Message message) { return Status(Kind::kIo, std::move(message)); }
  static Status NoSpace(Message message) { return Status(Kind::kNoSpace, std::move(message)); }
  static Status BadArgument(Message message) {
    return Status(Kind::kBadArgument, std::move(message));
  }
  // A failure of the given kind; kOk is taken as kFailed, since a message
  // always reports a failure.
  static Status OfKind(Kind kind, Message message) {
    return Status(kind == Kind::kOk ? Kind::kFailed : kind, std::move(message));
  }

  bool ok() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  bool busy() const { return kind_ == Kind::kBusy; }
  // The message in English.
  const std::string& message() const { return english_; }
  // The message with its parts, for a window to show in its language.
  const Message& what() const { return what_; }

  // The same failure, of the same kind, with what was being done in front:
  // "saving db.dat: no space left".
  Status Within(Message context) const;

 private:
  Status(Kind kind, Message message)
      : kind_(kind), what_(std::move(message)), english_(what_.English()) {}

  Kind kind_ = Kind::kOk;
  Message what_;
  std::string english_;
};

}  // namespace dbe

// Returns early from the enclosing function when the expression failed.
#define DBE_RETURN_IF_ERROR(expr)              \
  do {                                         \
    ::dbe::Status dbe_status_ = (expr);        \
    if (!dbe_status_.ok()) return dbe_status_; \
  } while (0)
