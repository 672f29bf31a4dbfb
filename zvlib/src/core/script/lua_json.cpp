// The engine's JSON text form of Lua values: arrays and objects written with
// a blank inside each bracket and after each comma, numbers in Lua's own
// format, and a reader that builds Lua tables directly.
//
// Both run inside lua_cpcall with their buffers owned by the calling frame:
// a Lua memory error then unwinds only through frames with nothing to
// destroy.
#include <lua.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zv/diagnostic.h"
#include "zv/lua_table.h"

namespace QL51 {

namespace {

// ---- Writer

struct TJsonWriter {
  const TLuaTable* table;
  std::string out;
  std::string error;
};

// A string Lua would read as a number is written bare only when it is already
// a JSON number as it stands; "0x1A" or " 12" stay strings, and so does
// "1e999", which would read back as infinity.
bool IsJsonNumberText(const char* text, size_t length) {
  const char* p = text;
  const char* end = text + length;
  if (p < end && *p == '-') ++p;
  if (p == end || *p < '0' || *p > '9') return false;
  if (*p == '0') {
    ++p;
  } else {
    while (p < end && *p >= '0' && *p <= '9') ++p;
  }
  if (p < end && *p == '.') {
    ++p;
    if (p == end || *p < '0' || *p > '9') return false;
    while (p < end && *p >= '0' && *p <= '9') ++p;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p == end || *p < '0' || *p > '9') return false;
    while (p < end && *p >= '0' && *p <= '9') ++p;
  }
  return p == end;
}

void WriteJsonString(std::string& out, const char* text, size_t length) {
  out += '"';
  const char* run = text;
  const char* end = text + length;
  for (const char* p = text; p < end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c != '"' && c != '\\') continue;
    out.append(run, p);
    run = p + 1;
    switch (c) {
      case 8: out += "\\b"; break;
      case 9: out += "\\t"; break;
      case 10: out += "\\n"; break;
      case 12: out += "\\f"; break;
      case 13: out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        out += escaped;
      }
    }
  }
  out.append(run, end);
  out += '"';
}

// Lua's own number text ("%.14g").
void WriteNumber(std::string& out, lua_Number value) {
  if (value == std::floor(value) && std::fabs(value) < 1e14) {
    char digits[24];
    const auto done = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
    // "%.14g" writes negative zero as "-0".
    if (value == 0 && std::signbit(value)) out += '-';
    out.append(digits, done.ptr);
    return;
  }
  char text[32];
  const int length = std::snprintf(text, sizeof text, LUA_NUMBER_FMT, value);
  out.append(text, static_cast<size_t>(length));
}

bool WriteValue(lua_State* L, TJsonWriter& writer, int depth);

// The key at `index` as the text of an object member name; the key itself is
// not converted in place, so lua_next can go on from it.
void WriteKey(lua_State* L, std::string& out, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      WriteJsonString(out, text, length);
      break;
    }
    case LUA_TNUMBER: {
      std::string number;
      WriteNumber(number, lua_tonumber(L, index));
      WriteJsonString(out, number.data(), number.size());
      break;
    }
    default:
      out += "\"\"";
  }
}

bool WriteTable(lua_State* L, TJsonWriter& writer, int depth) {
  if (depth >= TLuaTable::kJsonMaxDepth || !lua_checkstack(L, 4)) {
    writer.error = "tables nest too deeply (or contain themselves) for JSON";
    return false;
  }
  std::string& out = writer.out;
  const int table = lua_gettop(L);
  lua_rawgeti(L, table, 1);
  const bool isArray = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (isArray) {
    out += "[ ";
    for (int i = 1;; ++i) {
      lua_rawgeti(L, table, i);
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        break;
      }
      if (i > 1) out += ", ";
      if (!WriteValue(L, writer, depth + 1)) return false;
      lua_pop(L, 1);
    }
    out += " ]";
    return true;
  }
  out += "{ ";
  bool first = true;
  lua_pushnil(L);
  while (lua_next(L, table)) {
    if (!first) out += ", ";
    first = false;
    WriteKey(L, out, -2);
    out += ':';
    if (!WriteValue(L, writer, depth + 1)) return false;
    lua_pop(L, 1);
  }
  out += " }";
  return true;
}

// Writes the value on top of the stack, leaving it there.
bool WriteValue(lua_State* L, TJsonWriter& writer, int depth) {
  std::string& out = writer.out;
  switch (lua_type(L, -1)) {
    case LUA_TBOOLEAN:
      out += lua_toboolean(L, -1) ? "true" : "false";
      return true;
    case LUA_TNUMBER: {
      const lua_Number value = lua_tonumber(L, -1);
      if (!std::isfinite(value)) {
        writer.error = "infinite and NaN numbers have no JSON form";
        return false;
      }
      WriteNumber(out, value);
      return true;
    }
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, -1, &length);
      // Bare only when it reads back as the finite number it shows.
      if (IsJsonNumberText(text, length) && lua_isnumber(L, -1) && std::isfinite(lua_tonumber(L, -1))) {
        out.append(text, length);
      } else {
        WriteJsonString(out, text, length);
      }
      return true;
    }
    case LUA_TTABLE:
      return WriteTable(L, writer, depth);
    default:
      out += "null";
      return true;
  }
}

int StringifyEntry(lua_State* L) {
  TJsonWriter& writer = *static_cast<TJsonWriter*>(lua_touserdata(L, 1));
  writer.table->Push();
  WriteValue(L, writer, 0);
  return 0;
}

// ---- Reader

struct TJsonReader {
  const char* p;
  const char* end;
  std::string scratch;
  bool ok;
  // Reading stopped at the nesting limit.
  bool tooDeep;
};

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

inline void SkipSpace(TJsonReader& r) {
  while (r.p < r.end && IsSpace(*r.p)) ++r.p;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at r.p; -1 when they are not there.
long ReadHex4(TJsonReader& r) {
  if (r.end - r.p < 4) return -1;
  long value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexDigit(r.p[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  r.p += 4;
  return value;
}

void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// After a "\u": the code point, joining a surrogate pair; a lone surrogate
// reads as U+FFFD.
bool ReadUnicodeEscape(TJsonReader& r, std::string& out) {
  long code = ReadHex4(r);
  if (code < 0) return false;
  if (code >= 0xD800 && code <= 0xDBFF) {
    if (r.end - r.p >= 6 && r.p[0] == '\\' && r.p[1] == 'u') {
      const char* mark = r.p;
      r.p += 2;
      const long low = ReadHex4(r);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      } else {
        r.p = mark;
        code = 0xFFFD;
      }
    } else {
      code = 0xFFFD;
    }
  } else if (code >= 0xDC00 && code <= 0xDFFF) {
    code = 0xFFFD;
  }
  AppendUtf8(out, static_cast<unsigned long>(code));
  return true;
}

// At the opening quote; pushes the string.
bool ReadString(lua_State* L, TJsonReader& r) {
  ++r.p;
  const char* start = r.p;
  while (r.p < r.end && *r.p != '"' && *r.p != '\\') ++r.p;
  if (r.p == r.end) return false;
  if (*r.p == '"') {
    lua_pushlstring(L, start, static_cast<size_t>(r.p - start));
    ++r.p;
    return true;
  }
  std::string& text = r.scratch;
  text.assign(start, r.p);
  while (r.p < r.end) {
    const char c = *r.p++;
    if (c == '"') {
      lua_pushlstring(L, text.data(), text.size());
      return true;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (r.p == r.end) return false;
    switch (*r.p++) {
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case 'b': text += '\b'; break;
      case 'f': text += '\f'; break;
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case '/': text += '/'; break;
      case 'u':
        if (!ReadUnicodeEscape(r, text)) return false;
        break;
      default:
        return false;
    }
  }
  return false;
}

bool ReadNumber(lua_State* L, TJsonReader& r) {
  const char* start = r.p;
  const char* p = r.p;
  if (p < r.end && *p == '-') ++p;
  const char* digits = p;
  while (p < r.end && *p >= '0' && *p <= '9') ++p;
  if (p == digits) return false;
  if (p < r.end && *p == '.') {
    ++p;
    while (p < r.end && *p >= '0' && *p <= '9') ++p;
  }
  if (p < r.end && (*p == 'e' || *p == 'E')) {
    const char* mark = p++;
    if (p < r.end && (*p == '+' || *p == '-')) ++p;
    const char* exponent = p;
    while (p < r.end && *p >= '0' && *p <= '9') ++p;
    // "1e" reads as 1, the "e" left over.
    if (p == exponent) p = mark;
  }
  double value = 0;
  const auto done = std::from_chars(start, p, value);
  if (done.ec == std::errc::result_out_of_range) {
    // Too large or too small: as the C library would read it.
    const std::string text(start, p);
    value = std::strtod(text.c_str(), nullptr);
  } else if (done.ec != std::errc()) {
    return false;
  }
  r.p = p;
  lua_pushnumber(L, value);
  return true;
}

bool ReadKeyword(TJsonReader& r, const char* word) {
  const size_t length = std::strlen(word);
  if (static_cast<size_t>(r.end - r.p) < length || std::memcmp(r.p, word, length) != 0) return false;
  r.p += length;
  return true;
}

bool ReadValue(lua_State* L, TJsonReader& r, int depth);

bool ReadArray(lua_State* L, TJsonReader& r, int depth) {
  ++r.p;
  lua_newtable(L);
  SkipSpace(r);
  if (r.p < r.end && *r.p == ']') {
    ++r.p;
    return true;
  }
  for (int index = 1;; ++index) {
    SkipSpace(r);
    if (!ReadValue(L, r, depth + 1)) return false;
    lua_rawseti(L, -2, index);
    SkipSpace(r);
    if (r.p == r.end) return false;
    const char c = *r.p++;
    if (c == ']') return true;
    if (c != ',') return false;
  }
}

bool ReadObject(lua_State* L, TJsonReader& r, int depth) {
  ++r.p;
  lua_newtable(L);
  SkipSpace(r);
  if (r.p < r.end && *r.p == '}') {
    ++r.p;
    return true;
  }
  for (;;) {
    SkipSpace(r);
    if (r.p == r.end || *r.p != '"' || !ReadString(L, r)) return false;
    SkipSpace(r);
    if (r.p == r.end || *r.p != ':') return false;
    ++r.p;
    SkipSpace(r);
    if (!ReadValue(L, r, depth + 1)) return false;
    lua_rawset(L, -3);
    SkipSpace(r);
    if (r.p == r.end) return false;
    const char c = *r.p++;
    if (c == '}') return true;
    if (c != ',') return false;
  }
}

bool ReadValue(lua_State* L, TJsonReader& r, int depth) {
  if (r.p == r.end) return false;
  const char c = *r.p;
  if (c == '"') return ReadString(L, r);
  if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber(L, r);
  if (c == '[' || c == '{') {
    if (depth >= TLuaTable::kJsonMaxDepth || !lua_checkstack(L, 4)) {
      r.tooDeep = true;
      return false;
    }
    return c == '[' ? ReadArray(L, r, depth) : ReadObject(L, r, depth);
  }
  if (ReadKeyword(r, "true")) {
    lua_pushboolean(L, 1);
    return true;
  }
  // JSON null has no Lua table form; it reads as false.
  if (ReadKeyword(r, "false") || ReadKeyword(r, "null")) {
    lua_pushboolean(L, 0);
    return true;
  }
  return false;
}

int ParseEntry(lua_State* L) {
  TJsonReader& reader = *static_cast<TJsonReader*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  SkipSpace(reader);
  reader.ok = ReadValue(L, reader, 0);
  // lua_cpcall drops results: the value goes to the registry under the
  // reader's address.
  if (!reader.ok) lua_newtable(L);
  lua_pushlightuserdata(L, &reader);
  lua_insert(L, -2);
  lua_settable(L, LUA_REGISTRYINDEX);
  return 0;
}

}  // namespace

bool TLuaTable::TryJsonStringify(str* out, str* error) const {
  if (!mState) return false;
  TJsonWriter writer{this, std::string(), std::string()};
  const int top = lua_gettop(mState);
  const int status = lua_cpcall(mState, StringifyEntry, &writer);
  if (status != 0) {
    writer.error = lua_isstring(mState, -1) ? lua_tostring(mState, -1) : "out of memory";
  }
  lua_settop(mState, top);
  if (!writer.error.empty()) {
    if (error) *error = str(writer.error.c_str());
    return false;
  }
  if (out) *out = str(writer.out.data(), writer.out.size());
  return true;
}

str TLuaTable::JsonStringify() const {
  str text;
  str error;
  if (TryJsonStringify(&text, &error)) return text;
  zvWriteError(str("JsonStringify: ") + error);
  return str();
}

TLuaTable* TLuaTable::JsonParse(lua_State* L, const char* text, size_t length) {
  TJsonReader reader{text, text + length, std::string(), false, false};
  const int top = lua_gettop(L);
  // The collector would walk the growing tables again and again while
  // nothing they hold can be garbage yet: it rests until the value is built.
  lua_gc(L, LUA_GCSTOP, 0);
  const int status = lua_cpcall(L, ParseEntry, &reader);
  lua_gc(L, LUA_GCRESTART, 0);
  if (reader.tooDeep) {
    zvWriteWarning(str::getFormatted("JsonParse: the text nests deeper than %d levels; it reads as an empty table",
                                     TLuaTable::kJsonMaxDepth));
  }
  if (status != 0) {
    zvWriteWarning("JsonParse: out of memory; the text reads as an empty table");
    lua_settop(L, top);
    lua_newtable(L);
    return new TLuaTable(L);
  }
  lua_pushlightuserdata(L, &reader);
  lua_pushlightuserdata(L, &reader);
  lua_gettable(L, LUA_REGISTRYINDEX);
  lua_insert(L, -2);
  lua_pushnil(L);
  lua_settable(L, LUA_REGISTRYINDEX);
  return new TLuaTable(L);
}

TLuaTable* TLuaTable::JsonParse(lua_State* L, const str& text) {
  return JsonParse(L, text.get_utf8(), static_cast<size_t>(text.bytes()));
}

}  // namespace QL51
