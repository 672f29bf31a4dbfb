// The fields of a URL-encoded form body, in their order, decoded. Header-only,
// for tests that read what a form request sent.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace zvtest {

inline std::string FormDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

inline std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t equals = pair.find('=');
    fields.emplace_back(FormDecode(pair.substr(0, equals)),
                        equals == std::string::npos ? std::string() : FormDecode(pair.substr(equals + 1)));
    start = end + 1;
  }
  return fields;
}

}  // namespace zvtest
