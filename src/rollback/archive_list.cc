/*
 * Builds the listing in two steps: first the name recorded in "Backup.ini", whose failure is kept
 * in the result, then the archives of the folder, whose failure ends the call. Entries gather in a
 * local vector with their parsed numbers and are sorted before they move to the result, so a
 * failed call leaves the archive list empty.
 */
#include "rollback/archive_list.h"

#include <algorithm>
#include <optional>

#include "rollback/archive_names.h"

namespace dbe {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& head) {
  if (text.size() < head.size()) return false;
  return std::equal(head.begin(), head.end(), text.begin(),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

// n of "Backup<n>.stb", when the name has that form.
std::optional<std::uint64_t> ArchiveNumber(const std::string& file_name) {
  const std::string head = "Backup";
  const std::string tail = ".stb";
  if (!StartsWithIgnoringCase(file_name, head) || !EndsWithIgnoringCase(file_name, tail)) {
    return std::nullopt;
  }
  // Head and tail cannot overlap, as "." does not occur in "Backup", so the name has at least 10
  // characters here and the length cannot wrap below zero.
  const std::string digits =
      file_name.substr(head.size(), file_name.size() - head.size() - tail.size());
  // Eighteen digits always fit in 64 bits, so the sum below cannot overflow; a longer number is
  // listed by name instead.
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

}  // namespace

Status ListRollbackArchives(FileSystem& fs, RollbackList* list) {
  list->archives.clear();
  list->last.clear();
  list->last_problem = Message();
  if (fs.FileExists(kBackupIniName) || fs.FolderExists(kBackupIniName)) {
    const Status read = ReadBackupIni(fs, &list->last);
    if (!read.ok()) list->last_problem = read.what();
  }
  if (!fs.FolderExists(kBackupFolder)) return Status::Ok();

  std::vector<std::string> names;
  DBE_RETURN_IF_ERROR(fs.ListFolder(kBackupFolder, &names));
  struct Found {
    std::optional<std::uint64_t> number;
    RollbackArchiveInfo info;
  };
  std::vector<Found> found;
  for (const std::string& file_name : names) {
    if (!EndsWithIgnoringCase(file_name, ".stb")) continue;
    const std::string name = std::string(kBackupFolder) + "\\" + file_name;
    // Leaves out a folder whose name ends in ".stb".
    if (!fs.FileExists(name)) continue;
    Found entry{ArchiveNumber(file_name), {name, 0}};
    DBE_RETURN_IF_ERROR(fs.GetFileSize(name, &entry.info.size));
    found.push_back(std::move(entry));
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.number.has_value() != b.number.has_value()) return a.number.has_value();
    // Two entries without a number compare equal here, so the values are read only when both
    // exist. "Backup1.stb" and "Backup01.stb" tie at 1 and fall through to the name.
    if (a.number != b.number) return *a.number < *b.number;
    return a.info.name < b.info.name;
  });
  for (Found& entry : found) list->archives.push_back(std::move(entry.info));
  return Status::Ok();
}

}  // namespace dbe
