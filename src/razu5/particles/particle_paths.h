#pragma once
// Path pieces the particle loader builds texture names from. Plain strings
// of any length: names and paths come from files.

#include <string>

// '/' and '\'.
bool isPathSeparator(char c);
// The path up to and including its last separator; empty when it has none.
std::string extractFilePath(const std::string& path);
// The name without its last extension (folders kept); the whole name when
// it has no '.'.
std::string extractFileNameOnly(const std::string& name);
