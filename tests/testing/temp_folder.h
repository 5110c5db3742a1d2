// A scratch folder for one test, removed with everything in it afterwards,
// and small helpers to put bytes into files and take them out again.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dbe::testing {

using Bytes = std::vector<std::uint8_t>;

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const Bytes& bytes) const;
  void Write(const std::string& name, const std::string& text) const;
  Bytes Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;
  // name -> content of every regular file below the folder (names relative,
  // with '/' between folders).
  std::map<std::string, Bytes> Snapshot() const;
  // The names Snapshot() would give, without the content.
  std::set<std::string> FileNames() const;
  // name -> content of each of the named files.
  std::map<std::string, Bytes> ReadFiles(const std::vector<std::string>& names) const;

 private:
  std::string path_;
};

}  // namespace dbe::testing
