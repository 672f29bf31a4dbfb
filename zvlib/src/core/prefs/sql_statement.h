// One prepared SQLite statement, reused: values and keys always travel as
// bound parameters, never inside the SQL text.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "zv/str.h"

namespace QL51 {

class TSqlStatement {
 public:
  TSqlStatement() = default;
  ~TSqlStatement();
  TSqlStatement(const TSqlStatement&) = delete;
  TSqlStatement& operator=(const TSqlStatement&) = delete;

  // The SQLite result code of the preparation.
  int Prepare(sqlite3* db, const char* sql);
  void Finalize();
  sqlite3_stmt* Get() const { return mStmt; }

  // Clears the previous run and its bindings.
  TSqlStatement& Reset();
  TSqlStatement& Bind(int index, sqlite3_int64 value);
  TSqlStatement& Bind(int index, const str& text);
  TSqlStatement& Bind(int index, const std::vector<unsigned char>& bytes);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  sqlite3_int64 ColumnInt(int column) const;
  std::vector<unsigned char> ColumnBytes(int column) const;

 private:
  sqlite3_stmt* mStmt = nullptr;
};

}  // namespace QL51
