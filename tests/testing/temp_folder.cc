/*
 * Gives a test its own folder on the real disk, created by the constructor and deleted with all
 * its contents by the destructor. Names passed in are relative to that folder. Writing and reading
 * throw when they fail, so a broken fixture stops the test instead of passing for empty data.
 */
#include "testing/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dbe::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "dbe-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error_code remove_all reports failure without throwing a filesystem error, which must
  // not leave a destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const Bytes& bytes) const {
  fs::path file = fs::path(path_) / name;
  // "Backup/a.stb" therefore needs no folder made beforehand.
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempFolder::Write(const std::string& name, const std::string& text) const {
  Write(name, Bytes(text.begin(), text.end()));
}

Bytes TempFolder::Read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  // Stream buffer iterators skip no whitespace, so the bytes arrive unchanged.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& name) const {
  return fs::exists(fs::path(path_) / name);
}

void TempFolder::Remove(const std::string& name) const { fs::remove(fs::path(path_) / name); }

std::map<std::string, Bytes> TempFolder::Snapshot() const {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    // Only regular files count: an empty folder made or left behind does not show in a comparison
    // of snapshots.
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), path_).generic_string();
    files[name] = Read(name);
  }
  return files;
}

std::set<std::string> TempFolder::FileNames() const {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), path_).generic_string());
  }
  return names;
}

std::map<std::string, Bytes> TempFolder::ReadFiles(const std::vector<std::string>& names) const {
  std::map<std::string, Bytes> files;
  for (const std::string& name : names) files[name] = Read(name);
  return files;
}

}  // namespace dbe::testing
