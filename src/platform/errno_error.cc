/*
 * Turns an errno value into a Status through two separate switches: one picks the sentence that
 * explains the reason, the other the coarser kind that the Status carries. The ErrnoError
 * overloads join the two, and the one for a single file goes through the general one. Nothing here
 * reads the global errno, so a caller passes the value it saved before a later call could
 * overwrite it.
 */
#include "platform/errno_error.h"

#include <cerrno>
#include <utility>

#include "platform/message_catalogue.h"

namespace dbe {

Message ErrnoReason(int error) {
  switch (error) {
    case ENOENT:
      return Message(CoreMessage::kNoSuchFile);
    case EACCES:
      return Message(CoreMessage::kPermissionDenied);
    case EPERM:
      return Message(CoreMessage::kNotPermitted);
    case ENOSPC:
      return Message(CoreMessage::kNoSpaceLeft);
    case EDQUOT:
      return Message(CoreMessage::kQuotaExceeded);
    case EROFS:
      return Message(CoreMessage::kReadOnlyFileSystem);
    case EISDIR:
      return Message(CoreMessage::kIsAFolder);
    case ENOTDIR:
      return Message(CoreMessage::kNotAFolder);
    case EMLINK:
      return Message(CoreMessage::kTooManyLinks);
    case ELOOP:
      return Message(CoreMessage::kLinkLoop);
    case ENAMETOOLONG:
      return Message(CoreMessage::kFileNameTooLong);
    case EFBIG:
      return Message(CoreMessage::kFileTooLarge);
    case EBUSY:
      return Message(CoreMessage::kDeviceBusy);
    case ETXTBSY:
      return Message(CoreMessage::kFileInUse);
    case EIO:
      return Message(CoreMessage::kInputOutputError);
    case EEXIST:
      return Message(CoreMessage::kAlreadyExists);
    case ENOTEMPTY:
      return Message(CoreMessage::kFolderNotEmpty);
    case EXDEV:
      return Message(CoreMessage::kOtherFileSystem);
    // The limit of the process and that of the whole system share one sentence.
    case EMFILE:
    case ENFILE:
      return Message(CoreMessage::kTooManyOpenFiles);
    case ENOMEM:
      return Message(CoreMessage::kOutOfMemory);
    case EINVAL:
      return Message(CoreMessage::kInvalidArgument);
    case EAGAIN:
      return Message(CoreMessage::kTryAgainLater);
    case ENXIO:
    case ENODEV:
      return Message(CoreMessage::kNoSuchDevice);
    case EPIPE:
      return Message(CoreMessage::kBrokenPipe);
    case ENOLCK:
      return Message(CoreMessage::kNoLocks);
    case EOPNOTSUPP:
      return Message(CoreMessage::kNotSupported);
    case ESTALE:
      return Message(CoreMessage::kStaleFile);
    default:
      // The number goes along, so that a value without a case can still be told apart.
      return Message(CoreMessage::kSystemError, {{"number", error}});
  }
}

Status::Kind ErrnoKind(int error) {
  switch (error) {
    // ENOTDIR counts as not found: a part of the path is no folder, so nothing can lie beneath it.
    case ENOENT:
    case ENOTDIR:
      return Status::Kind::kNotFound;
    case ENOSPC:
    case EDQUOT:
      return Status::Kind::kNoSpace;
    // Having a sentence does not give a value its own kind: EACCES has one and is still kIo.
    default:
      return Status::Kind::kIo;
  }
}

Status ErrnoError(int error, MessageTemplate sentence, std::vector<MessagePart> parts) {
  // The reason goes in as a nested Message, not as finished text. ENOSPC, for example, gives
  // kNoSpaceLeft as the detail and kNoSpace as the kind.
  parts.emplace_back("detail", ErrnoReason(error));
  return Status::OfKind(ErrnoKind(error), Message(sentence, std::move(parts)));
}

Status ErrnoError(const std::string& file, MessageTemplate sentence, int error) {
  return ErrnoError(error, sentence, {{"file", file}});
}

}  // namespace dbe
