// The text of a string-table file holding the labels and their texts, for
// tests that give the engine or the application a table to load.
#pragma once

#include <map>
#include <string>

namespace zvtest {

inline std::string StringTableFile(const std::map<std::string, std::string>& rows) {
  std::string text = "<Workbook><Worksheet><Table>";
  for (const auto& row : rows) {
    text += "<Row><Cell><Data>" + row.first + "</Data></Cell><Cell><Data>" + row.second + "</Data></Cell></Row>";
  }
  return text + "</Table></Worksheet></Workbook>";
}

}  // namespace zvtest
