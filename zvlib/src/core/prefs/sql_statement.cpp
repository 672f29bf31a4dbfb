/*
 * Wraps one prepared statement for repeated runs. A run goes through Reset, the Bind overloads and
 * Step, and the columns are read while Step's row is current. Binds return the object so they
 * chain, and their result codes are dropped, so errors show only in what Prepare and Step return.
 */
#include "core/prefs/sql_statement.h"

namespace QL51 {

TSqlStatement::~TSqlStatement() { Finalize(); }

int TSqlStatement::Prepare(sqlite3* db, const char* sql) {
  // Lets the same object be prepared again without leaking the earlier statement. When preparation
  // fails SQLite leaves the handle null, which Step answers with SQLITE_MISUSE.
  Finalize();
  return sqlite3_prepare_v2(db, sql, -1, &mStmt, nullptr);
}

void TSqlStatement::Finalize() {
  sqlite3_finalize(mStmt);
  mStmt = nullptr;
}

TSqlStatement& TSqlStatement::Reset() {
  // SQLite refuses binds on a statement still in mid-run, so this has to precede them.
  sqlite3_reset(mStmt);
  sqlite3_clear_bindings(mStmt);
  return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, sqlite3_int64 value) {
  sqlite3_bind_int64(mStmt, index, value);
  return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, const str& text) {
  // The null handle is the empty text, not SQL NULL.
  const char* bytes = text.get_utf8();
  sqlite3_bind_text(mStmt, index, bytes ? bytes : "", bytes ? text.bytes() : 0, SQLITE_TRANSIENT);
  return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, const std::vector<unsigned char>& bytes) {
  // A zero-length blob, not NULL, for an empty vector.
  static const unsigned char kNone = 0;
  sqlite3_bind_blob(mStmt, index, bytes.empty() ? &kNone : bytes.data(),
                    static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

int TSqlStatement::Step() { return mStmt ? sqlite3_step(mStmt) : SQLITE_MISUSE; }

sqlite3_int64 TSqlStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(mStmt, column);
}

std::vector<unsigned char> TSqlStatement::ColumnBytes(int column) const {
  const unsigned char* data = static_cast<const unsigned char*>(sqlite3_column_blob(mStmt, column));
  // Asked after the blob, so the size matches the form the pointer refers to.
  const int size = sqlite3_column_bytes(mStmt, column);
  if (!data || size <= 0) return {};
  return std::vector<unsigned char>(data, data + size);
}

}  // namespace QL51
