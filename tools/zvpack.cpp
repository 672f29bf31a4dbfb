// zvpack: packs files into a packed archive (".zvp") and lists archives
// through the engine's own reader.
//
//   zvpack ARCHIVE.zvp FOLDER        every file below FOLDER, named relative
//                                    to it, in byte order of the names
//   zvpack --list ARCHIVE.zvp        the member names and sizes
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "zv/file.h"
#include "zv/flat_file.h"
#include "zv/flat_file_writer.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zvpack ARCHIVE.zvp FOLDER\n       zvpack --list ARCHIVE.zvp\n");
  return 2;
}

// Reads every member into memory before the archive is opened for writing, so a failure while
// reading leaves an existing archive as it was.
int Pack(const std::string& archivePath, const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "zvpack: %s is not a folder\n", folder.c_str());
    return 1;
  }
  std::vector<QL51::TFlatFileMember> members;
  // A failed step ends the loop just as reaching the end does; the check of ec after the loop
  // tells the two apart, so a partial listing is never packed.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "zvpack: cannot read %s\n", it->path().c_str());
      return 1;
    }
    QL51::TFlatFileMember member;
    // Names are relative with forward slashes: FOLDER/a/b.png is stored as "a/b.png".
    member.name = fs::relative(it->path(), folder).generic_string();
    member.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    members.push_back(std::move(member));
  }
  if (ec) {
    std::fprintf(stderr, "zvpack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  // Directory order is unspecified, so sorting makes the same set of files give the same member
  // order.
  std::sort(members.begin(), members.end(),
            [](const QL51::TFlatFileMember& a, const QL51::TFlatFileMember& b) { return a.name < b.name; });
  std::string archive;
  std::string error;
  if (!QL51::BuildFlatFile(members, &archive, &error)) {
    std::fprintf(stderr, "zvpack: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
  out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
  // Closing before the test flushes the buffer, so a write error that only shows up then, such as
  // a full disk, is still reported.
  out.close();
  if (!out) {
    std::fprintf(stderr, "zvpack: cannot write %s\n", archivePath.c_str());
    return 1;
  }
  return 0;
}

int List(const std::string& archivePath) {
  // The engine names archives relative to the working folder.
  const fs::path path = fs::absolute(archivePath);
  // The absolute path is taken first because this changes the working folder of the whole process.
  // For /tmp/a/x.zvp it enters /tmp/a and then reads "::x.zvp".
  if (chdir(path.parent_path().c_str()) != 0) {
    std::fprintf(stderr, "zvpack: cannot enter %s\n", path.parent_path().c_str());
    return 1;
  }
  QL51::TResourceMap index;
  QL51::TFlatFile::ReadFlatFile(index, QL51::str(("::" + path.filename().string()).c_str()));
  for (const auto& entry : index) {
    QL51::TFlatFile member;
    // The index supplies the name, but the size comes from opening the member through the engine.
    member.Open(entry.second, QL51::eFileModeRead);
    std::printf("%s\t%lu\n", entry.first.Name().get_utf8(), member.Size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Both forms take two arguments, so the option must be tested before the packing form.
  if (argc == 3 && std::string(argv[1]) == "--list") return List(argv[2]);
  if (argc == 3) return Pack(argv[1], argv[2]);
  return Usage();
}
