/*
 * Small helpers over the file interfaces: taking names apart and comparing them, reading in loops,
 * and writing one file durably. Disk work goes through the objects passed in, and a failing Status
 * from them is handed back to the caller.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <string_view>

#include "platform/message_catalogue.h"

namespace dbe {

// Callers look for what a busy folder is told as at the start of the message.
static_assert(std::string_view(CoreMessage::kFolderBusy.Text).starts_with(kFolderBusyText));
static_assert(
    std::string_view(CoreMessage::kFolderBusyForReading.Text).starts_with(kFolderBusyText));

Status SequentialFile::Skip(std::uint64_t n) {
  std::uint8_t buffer[1 << 14];
  while (n > 0) {
    std::size_t got = 0;
    // The minimum is taken in 64 bits before narrowing; n = 40000 reads at most 16384, 16384 and
    // 7232 bytes.
    DBE_RETURN_IF_ERROR(
        Read(static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof buffer)), buffer, &got));
    if (got == 0) return Status::Ok();
    n -= got;
  }
  return Status::Ok();
}

std::string FolderOf(const std::string& name) {
  std::size_t cut = name.find_last_of("/\\");
  if (cut == std::string::npos) return "";
  return name.substr(0, cut);
}

std::string BaseNameOf(const std::string& name) {
  std::size_t cut = name.find_last_of("/\\");
  if (cut == std::string::npos) return name;
  return name.substr(cut + 1);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Read may give fewer bytes than asked before the end, so only a piece of 0 ends the loop early.
// After an error *got still counts the bytes already read.
Status ReadUpTo(SequentialFile& file, std::size_t n, std::uint8_t* buffer, std::size_t* got) {
  *got = 0;
  while (*got < n) {
    std::size_t piece = 0;
    DBE_RETURN_IF_ERROR(file.Read(n - *got, buffer + *got, &piece));
    if (piece == 0) break;
    *got += piece;
  }
  return Status::Ok();
}

Status WriteFileDurably(FileSystem& fs, const std::string& name,
                        std::span<const std::uint8_t> bytes) {
  std::unique_ptr<WritableFile> file;
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(name, &file));
  Status status = file->Append(bytes);
  if (status.ok()) status = file->Sync();
  // Close runs even after a failed Append or Sync, but the first failure is the one returned.
  // Making the new name durable (SyncFolder) is left to the caller.
  Status closed = file->Close();
  if (status.ok()) status = closed;
  return status;
}

}  // namespace dbe
