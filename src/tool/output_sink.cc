#include "tool/output_sink.h"

#include <unistd.h>

#include <span>
#include <string>

namespace dbe {
namespace {

constexpr std::size_t kFlushSize = 1 << 20;

class StreamSink : public OutputSink {
 public:
  explicit StreamSink(std::ostream& stream) : stream_(stream) {}

  Status Finish() override {
    DBE_RETURN_IF_ERROR(Flush(true));
    stream_.flush();
    if (!stream_) return Status::Error("cannot write to the standard output");
    return Status::Ok();
  }

 protected:
  Status Put(std::string_view text) override {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!stream_) return Status::Error("cannot write to the standard output");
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

Status OpenOutput(FileSystem& fs, const std::string& file, std::ostream& stream,
                  std::unique_ptr<OutputSink>* sink) {
  if (file.empty() || file == "-") {
    *sink = std::make_unique<StreamSink>(stream);
    return Status::Ok();
  }
  if (fs.FolderExists(file)) return Status::Error(file + " is a folder");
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
