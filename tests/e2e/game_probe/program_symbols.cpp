#include "program_symbols.h"

#include <elf.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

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

std::unordered_map<std::string, Symbol> ReadSymbols() {
  std::unordered_map<std::string, Symbol> symbols;
  std::ifstream file("/proc/self/exe", std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (image.size() < sizeof(ElfW(Ehdr))) return symbols;
  ElfW(Ehdr) header;
  std::memcpy(&header, image.data(), sizeof(header));
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_shentsize != sizeof(ElfW(Shdr)) ||
      header.e_shoff + size_t(header.e_shnum) * sizeof(ElfW(Shdr)) > image.size()) {
    return symbols;
  }
  std::vector<ElfW(Shdr)> sections(header.e_shnum);
  std::memcpy(sections.data(), image.data() + header.e_shoff, sections.size() * sizeof(ElfW(Shdr)));
  ElfW(Addr) base = 0;
  dl_iterate_phdr(&FirstObject, &base);
  for (const ElfW(Shdr)& table : sections) {
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size()) continue;
    const ElfW(Shdr)& names = sections[table.sh_link];
    if (table.sh_offset + table.sh_size > image.size() || names.sh_offset + names.sh_size > image.size()) continue;
    for (size_t at = 0; at + sizeof(ElfW(Sym)) <= table.sh_size; at += sizeof(ElfW(Sym))) {
      ElfW(Sym) symbol;
      std::memcpy(&symbol, image.data() + table.sh_offset + at, sizeof(symbol));
      if (symbol.st_shndx == SHN_UNDEF || symbol.st_value == 0 || symbol.st_name >= names.sh_size) continue;
      const char* name = image.data() + names.sh_offset + symbol.st_name;
      symbols.emplace(std::string(name, strnlen(name, names.sh_size - symbol.st_name)),
                      Symbol{base + symbol.st_value, size_t(symbol.st_size)});
    }
  }
  return symbols;
}

const Symbol* Find(const char* name) {
  static const std::unordered_map<std::string, Symbol> symbols = ReadSymbols();
  const auto found = symbols.find(name);
  return found == symbols.end() ? nullptr : &found->second;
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
