#include "tool/output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "platform/posix_file_system.h"

namespace dbe {
namespace {

constexpr std::size_t kFlushSize = 1 << 20;

class StreamSink : public OutputSink {
 public:
  explicit StreamSink(std::ostream& stream) : stream_(stream) {}

  Status Finish() override {
    DBE_RETURN_IF_ERROR(Flush(true));
    stream_.flush();
    if (!stream_) return Status::Error(Message::Plain("cannot write to the standard output"));
    return Status::Ok();
  }

 protected:
  Status Put(std::string_view text) override {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!stream_) return Status::Error(Message::Plain("cannot write to the standard output"));
    return Status::Ok();
  }

 private:
  std::ostream& stream_;
};

class FileSink : public OutputSink {
 public:
  FileSink(FileSystem& fs, std::string name, std::unique_ptr<WritableFile> file)
      : fs_(fs), name_(std::move(name)), file_(std::move(file)) {}

  ~FileSink() override {
    if (file_) {
      (void)file_->Close();
      (void)fs_.RemoveFile(TempName(name_));
    }
  }

  // Each process writes under a name of its own, so that two exports to one
  // file cannot write into each other's unfinished file.
  static std::string TempName(const std::string& name) {
    return name + "." + std::to_string(::getpid()) + ".dbtool-part";
  }

  Status Finish() override {
    Status status = Flush(true);
    if (status.ok()) status = file_->Sync();
    if (status.ok()) status = file_->Close();
    if (status.ok()) status = fs_.RenameFile(TempName(name_), name_);
    if (!status.ok()) return status;  // the destructor removes the temporary file
    file_.reset();
    return fs_.SyncFolder(FolderOf(name_));
  }

 protected:
  Status Put(std::string_view text) override {
    return file_->Append(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

 private:
  FileSystem& fs_;
  std::string name_;
  std::unique_ptr<WritableFile> file_;
};

// A pipe or a device: bytes go straight to it, and there is nothing to put
// in place at the end.
class InPlaceSink : public OutputSink {
 public:
  InPlaceSink(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
  ~InPlaceSink() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Status Finish() override {
    DBE_RETURN_IF_ERROR(Flush(true));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Failure("cannot write", errno);
    return Status::Ok();
  }

 protected:
  Status Put(std::string_view text) override {
    while (!text.empty()) {
      const ssize_t done = ::write(fd_, text.data(), text.size());
      if (done < 0) {
        if (errno == EINTR) continue;
        return Failure("cannot write", errno);
      }
      text.remove_prefix(static_cast<std::size_t>(done));
    }
    return Status::Ok();
  }

 private:
  Status Failure(const char* what, int error) const {
    return Status::Io(Message::Plain(name_ + ": " + what + ": " + std::strerror(error)));
  }

  std::string name_;
  int fd_;
};

bool IsInPlace(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

// The links of /proc (/dev/stdout leads to /proc/self/fd/1) name an open
// file, not a path: whatever the descriptor holds is written to as it is.
bool IsProcessLink(const std::string& path) { return path.rfind("/proc/", 0) == 0; }

// Opens a pipe or a device found by FindOutputTarget. What stands there is
// looked at again through the descriptor: a plain file put there meanwhile
// is not written over in place.
Status OpenInPlace(const std::string& path, int* fd) {
  *fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (*fd < 0) return Status::Io(Message::Plain(path + ": cannot open: " + std::strerror(errno)));
  struct stat st;
  if (::fstat(*fd, &st) != 0) {
    const int error = errno;
    ::close(*fd);
    return Status::Io(Message::Plain(path + ": cannot open: " + std::strerror(error)));
  }
  if (IsInPlace(st.st_mode)) return Status::Ok();
  // A descriptor of this process that holds a file is written from its
  // start, as "> /dev/stdout" would.
  if (S_ISREG(st.st_mode) && IsProcessLink(path) && ::ftruncate(*fd, 0) == 0) {
    return Status::Ok();
  }
  ::close(*fd);
  return Status::Error(
      Message::Plain(path + " changed while the export began; the export was not written"));
}

}  // namespace

Status OutputSink::Write(std::string_view text) {
  if (buffer_.size() + text.size() < kFlushSize) {
    buffer_.append(text);
    return Status::Ok();
  }
  // Large pieces go on as they are, after what is gathered.
  DBE_RETURN_IF_ERROR(Flush(true));
  return Put(text);
}

Status OutputSink::Flush(bool force) {
  if (buffer_.empty() || (!force && buffer_.size() < kFlushSize)) return Status::Ok();
  Status status = Put(buffer_);
  buffer_.clear();
  return status;
}

Status FindOutputTarget(const std::string& folder, const std::string& file, OutputTarget* target) {
  *target = OutputTarget();
  if (file.empty() || file == "-") return Status::Ok();
  std::string path = PosixFileSystem(folder).Resolve(file);
  bool through_link = false;
  // Each link is followed by hand, so that the plain file it leads to is
  // the one replaced (and the link stays), and a link into /proc is seen.
  for (int links = 0;; ++links) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return Status::Io(Message::Plain(file + ": " + std::strerror(errno)));
      // A new file; through a link that leads nowhere yet, where it leads.
      target->kind = OutputTarget::Kind::kPlainFile;
      target->name = through_link ? path : file;
      return Status::Ok();
    }
    if (S_ISLNK(st.st_mode)) {
      if (IsProcessLink(path)) {
        target->kind = OutputTarget::Kind::kInPlace;
        target->name = path;
        return Status::Ok();
      }
      if (links == 40) return Status::Error(Message::Plain(file + ": too many symbolic links"));
      std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
      const ssize_t got = ::readlink(path.c_str(), link.data(), link.size());
      if (got < 0) return Status::Io(Message::Plain(file + ": " + std::strerror(errno)));
      // A link that filled the buffer was changed since it was looked at.
      if (got == 0 || static_cast<std::size_t>(got) == link.size()) {
        return Status::Error(
            Message::Plain(file + " changed while the export began; the export was not written"));
      }
      link.resize(static_cast<std::size_t>(got));
      const std::size_t slash = path.rfind('/');
      path = link.front() == '/' || slash == std::string::npos ? link
                                                               : path.substr(0, slash + 1) + link;
      through_link = true;
      continue;
    }
    if (S_ISDIR(st.st_mode)) return Status::BadArgument(Message::Plain(file + " is a folder"));
    if (S_ISREG(st.st_mode)) {
      target->kind = OutputTarget::Kind::kPlainFile;
      target->name = through_link ? path : file;
      return Status::Ok();
    }
    if (IsInPlace(st.st_mode)) {
      target->kind = OutputTarget::Kind::kInPlace;
      target->name = path;
      return Status::Ok();
    }
    return Status::BadArgument(
        Message::Plain(file + " is neither a plain file nor a named pipe or a character device; "
                              "the export was not written"));
  }
}

Status OpenOutput(FileSystem& fs, const OutputTarget& target, std::ostream& stream,
                  std::unique_ptr<OutputSink>* sink) {
  switch (target.kind) {
    case OutputTarget::Kind::kStream:
      *sink = std::make_unique<StreamSink>(stream);
      return Status::Ok();
    case OutputTarget::Kind::kInPlace: {
      int fd = -1;
      DBE_RETURN_IF_ERROR(OpenInPlace(target.name, &fd));
      *sink = std::make_unique<InPlaceSink>(target.name, fd);
      return Status::Ok();
    }
    case OutputTarget::Kind::kPlainFile:
      break;
  }
  const std::string& file = target.name;
  if (fs.FolderExists(file)) return Status::Error(Message::Plain(file + " is a folder"));
  // Whatever stands at the temporary name (a link planted there would have
  // the export written through it) is removed as a name first.
  const std::string temp = FileSink::TempName(file);
  if (!fs.FolderExists(temp)) (void)fs.RemoveFile(temp);
  std::unique_ptr<WritableFile> out;
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(temp, &out));
  *sink = std::make_unique<FileSink>(fs, file, std::move(out));
  return Status::Ok();
}

}  // namespace dbe
