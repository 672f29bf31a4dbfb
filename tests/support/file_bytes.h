// Whole files on disk as byte strings, for tests that lay out inputs or
// look at what the code under test wrote.
#pragma once

#include <string>

namespace zvtest {

// The file's bytes; empty when it does not open.
std::string ReadFile(const std::string& path);
// Replaces the file's bytes (creating it, but not its folder).
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace zvtest
