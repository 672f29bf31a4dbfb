#pragma once

#include <cstddef>

// The address of a function or variable of the running program, by its
// linker (mangled) name, read from the program file's own symbol table. The
// game exports nothing to loaded libraries, so a test module preloaded into
// it finds what it calls this way; the build keeps the symbol table in the
// programs the tests run. Null when the name is not there.
void* ProgramSymbol(const char* name);
// The size in bytes the symbol table gives that name (a table's, say); 0
// when the name is not there.
size_t ProgramSymbolSize(const char* name);
