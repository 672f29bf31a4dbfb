// Files registered in the engine's virtual file system as memory files for
// the life of the object, then removed. Header-only: only engine tests,
// which link the engine, include it.
#pragma once

#include <map>
#include <string>

#include "zv/file.h"

namespace zvtest {

class MemoryFiles {
 public:
  MemoryFiles() = default;
  ~MemoryFiles() {
    for (auto& file : mFiles) QL51::TFile::AddMemoryFile(file.first.c_str(), nullptr, 0);
  }
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  // Names are lower-cased by the file system; give them in lower case.
  void Add(const std::string& name, const std::string& bytes) {
    std::string& kept = mFiles[name];
    kept = bytes;
    kept.push_back('\0');
    QL51::TFile::AddMemoryFile(name.c_str(), &kept[0], static_cast<unsigned>(bytes.size()));
  }

 private:
  std::map<std::string, std::string> mFiles;
};

}  // namespace zvtest
