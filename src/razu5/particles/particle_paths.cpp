/*
 * Cuts folders and extensions off texture and definition paths by scanning from the end.
 */
#include "razu5/particles/particle_paths.h"

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string extractFilePath(const std::string& path) {
  // Since i is one past the tested character, "fx/a" gives "fx/".
  for (size_t i = path.size(); i > 0; --i) {
    if (isPathSeparator(path[i - 1])) return path.substr(0, i);
  }
  return std::string();
}

std::string extractFileNameOnly(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
