#include "program_symbols.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// The load address of the program itself: the first object the dynamic
// linker lists.
int FirstObject(dl_phdr_info* info, size_t, void* out) {
  *static_cast<ElfW(Addr)*>(out) = info->dlpi_addr;
  return 1;
}

struct Symbol {
  ElfW(Addr) address;
  size_t size;
};

// The program file mapped for reading, and its symbol tables. The file is
// tens of megabytes under the sanitizers and its table holds hundreds of
// thousands of names, of which a probe asks for a few: names are looked up
// in the mapped table when asked for, and the answers kept.
class ProgramFile {
 public:
  ProgramFile() {
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && size_t(info.st_size) >= sizeof(ElfW(Ehdr))) {
      void* at = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        mImage = static_cast<const char*>(at);
        mSize = size_t(info.st_size);
      }
    }
    close(fd);
    if (!mImage) return;
    ElfW(Ehdr) header;
    std::memcpy(&header, mImage, sizeof(header));
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_shentsize != sizeof(ElfW(Shdr)) ||
        header.e_shoff + size_t(header.e_shnum) * sizeof(ElfW(Shdr)) > mSize) {
      return;
    }
    mSections = reinterpret_cast<const ElfW(Shdr)*>(mImage + header.e_shoff);
    mSectionCount = header.e_shnum;
    dl_iterate_phdr(&FirstObject, &mBase);
  }

  const Symbol* Find(const char* name) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto known = mFound.find(name);
    if (known == mFound.end()) known = mFound.emplace(name, Look(name)).first;
    return known->second.address ? &known->second : nullptr;
  }

 private:
  Symbol Look(const char* wanted) const {
    const size_t length = std::strlen(wanted);
    for (size_t s = 0; s < mSectionCount; ++s) {
      const ElfW(Shdr)& table = mSections[s];
      if (table.sh_type != SHT_SYMTAB || table.sh_link >= mSectionCount) continue;
      const ElfW(Shdr)& names = mSections[table.sh_link];
      if (table.sh_offset + table.sh_size > mSize || names.sh_offset + names.sh_size > mSize) continue;
      for (size_t at = 0; at + sizeof(ElfW(Sym)) <= table.sh_size; at += sizeof(ElfW(Sym))) {
        ElfW(Sym) symbol;
        std::memcpy(&symbol, mImage + table.sh_offset + at, sizeof(symbol));
        if (symbol.st_shndx == SHN_UNDEF || symbol.st_value == 0 || symbol.st_name >= names.sh_size) continue;
        if (names.sh_size - symbol.st_name <= length) continue;
        const char* name = mImage + names.sh_offset + symbol.st_name;
        if (std::memcmp(name, wanted, length + 1) == 0) return Symbol{mBase + symbol.st_value, size_t(symbol.st_size)};
      }
    }
    return Symbol{0, 0};
  }

  const char* mImage = nullptr;
  size_t mSize = 0;
  const ElfW(Shdr)* mSections = nullptr;
  size_t mSectionCount = 0;
  ElfW(Addr) mBase = 0;
  std::mutex mMutex;
  std::unordered_map<std::string, Symbol> mFound;
};

const Symbol* Find(const char* name) {
  static ProgramFile program;
  return program.Find(name);
}

}  // namespace

void* ProgramSymbol(const char* name) {
  const Symbol* symbol = Find(name);
  return symbol ? reinterpret_cast<void*>(symbol->address) : nullptr;
}

size_t ProgramSymbolSize(const char* name) {
  const Symbol* symbol = Find(name);
  return symbol ? symbol->size : 0;
}
