// Opening files that settings and bundles name for reading. Only regular files
// are opened: a FIFO would block the caller until a writer comes, and a device
// such as /dev/zero never ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace hostkit {

// The file as a stdio stream, or null with the reason in *error (it is
// missing, cannot be opened or is not a regular file).
FILE* OpenRegularFile(const std::string& path, std::string* error);

// The whole file, if it is a regular file of at most maxBytes; else false
// with the reason in *error.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text, std::string* error);

}  // namespace hostkit
