// How the generators write what they make: bytes as they are, and sheets of
// 0xAARRGGBB words (rows from the top) as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvanim {

bool WriteBytes(const std::string& path, const std::string& bytes);
bool WriteArgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb);

}  // namespace zvanim
