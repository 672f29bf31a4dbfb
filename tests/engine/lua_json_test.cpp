/*
 * Tests the conversion between Lua values and JSON text, and the handles that keep Lua values
 * alive for C++. The fixture owns one Lua state; its helpers turn a Lua expression into a handle,
 * write it as text, or parse text and compare the outcome with an expression inside Lua. Tables of
 * cases fix the written form, the refusals and the fallback for bad input, and an independent JSON
 * library serves as reference for round trips. Several tests end by checking that the Lua stack is
 * empty, so a conversion that leaves values behind fails.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/script/lua_loader.h"
#include "support/debug_capture.h"
#include "zv/lua_table.h"

using QL51::str;
using QL51::TLuaTable;

namespace {

class LuaJson : public testing::Test {
 protected:
  LuaJson() : L(QL51::zvNewLuaState()) {
    // The libraries come first, as the script below uses type and pairs. It needs two loops: the
    // first compares each key of a with b, the second finds keys that b alone has.
    QL51::zvOpenScriptLibraries(L);
    // Deep comparison of two Lua values, for checking what the reader built.
    Run(R"(
      function same(a, b)
        if type(a) ~= type(b) then return false end
        if type(a) ~= "table" then return a == b end
        for k, v in pairs(a) do if not same(v, b[k]) then return false end end
        for k in pairs(b) do if a[k] == nil then return false end end
        return true
      end)");
  }
  // Handles own registry entries in this state. The tests keep them in local variables, which are
  // destroyed before the fixture closes the state.
  ~LuaJson() override { lua_close(L); }

  void Run(const char* code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }

  // A handle on the value of a Lua expression.
  std::unique_ptr<TLuaTable> Value(const std::string& expression) {
    const std::string code = "return " + expression;
    // The chunk is called for exactly one result, which the new handle takes off the stack. It
    // need not be a table: functions, numbers and strings are wrapped in the same way.
    EXPECT_EQ(luaL_loadstring(L, code.c_str()), 0) << expression;
    EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0) << expression;
    return std::unique_ptr<TLuaTable>(new TLuaTable(L));
  }

  std::string Write(const std::string& expression) { return Value(expression)->JsonStringify().get_utf8(); }

  // Whether parsing `text` gives the value of the Lua expression.
  bool ParsesTo(const std::string& text, const std::string& expression) {
    std::unique_ptr<TLuaTable> parsed(TLuaTable::JsonParse(L, text.data(), text.size()));
    std::unique_ptr<TLuaTable> expected = Value(expression);
    // lua_call expects the function below its arguments, so `same` is pushed before the two
    // values.
    lua_getglobal(L, "same");
    parsed->Push();
    expected->Push();
    lua_call(L, 2, 1);
    const bool same = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return same;
  }

  // Registry entries keyed by a light userdata: the live handles.
  int LiveHandles() {
    // lua_next replaces the key on top with the next key and value. Popping only the value keeps
    // the key for the following round, and the last call leaves the stack as it was.
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
      if (lua_islightuserdata(L, -2)) ++count;
      lua_pop(L, 1);
    }
    return count;
  }

  lua_State* L;
};

// A table with an element at 1 is written as an array that ends at the first nil, so { 1, 2, nil,
// 4 } loses its 4 and { 1, x = 2 } its x. Other tables become objects: the key 5 turns into "5",
// and the key true into an empty name.
TEST_F(LuaJson, WritesTheEngineTextForm) {
  // Numbers carry 14 significant digits, so 123456789012345 loses its last one. A string that is a
  // complete JSON number is written bare; hex, surrounding spaces, a trailing dot or a value too
  // large for a double, such as 1e999, keep the quotes.
  const struct {
    const char* value;
    const char* json;
  } cases[] = {
      {"{ 1, 2, nil, 4 }", "[ 1, 2 ]"},
      {"{ 1, x = 2 }", "[ 1 ]"},
      {"{}", "{  }"},
      {"{ a = { true, false } }", "{ \"a\":[ true, false ] }"},
      {"{ [5] = 'x' }", "{ \"5\":\"x\" }"},
      {"{ [true] = 1 }", "{ \"\":1 }"},
      {"{ { {} } }", "[ [ {  } ] ]"},
      {"print", "null"},
      {"1.5", "1.5"},
      {"1/3", "0.33333333333333"},
      {"1e20", "1e+20"},
      {"-7", "-7"},
      {"123456789012345", "1.2345678901234e+14"},
      {"'12'", "12"},
      {"'-1.5e3'", "-1.5e3"},
      {"'0x1A'", "\"0x1A\""},
      {"' 12'", "\" 12\""},
      {"'12 '", "\"12 \""},
      {"'1.'", "\"1.\""},
      {"'1e999'", "\"1e999\""},
      {"'a\\tb\\1'", "\"a\\tb\\u0001\""},
      {"'q\"\\\\/\\n\\r\\b\\f'", "\"q\\\"\\\\/\\n\\r\\b\\f\""},
      {"'h\\195\\169llo'", "\"h\xC3\xA9llo\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Write(c.value), c.json) << c.value;
}

TEST_F(LuaJson, RefusesValuesWithoutJsonForm) {
  // `deep` gets kJsonMaxDepth tables below the outermost one, which makes it one level deeper than
  // the writer accepts.
  Run(("selfish = {}; selfish.me = selfish; deep = {}; local t = deep; for i = 1, " +
       std::to_string(TLuaTable::kJsonMaxDepth) + " do t[1] = {}; t = t[1] end")
          .c_str());
  for (const char* value : {"1/0", "-1/0", "0/0", "{ 1, 0/0 }", "{ x = 1/0 }", "selfish", "deep"}) {
    zvtest::DebugCapture capture;
    std::unique_ptr<TLuaTable> handle = Value(value);
    str text("unchanged");
    str error;
    // The Try form reports through its result and `error` and leaves `text` alone. The plain form
    // returns an empty text and prints; the single line counted below covers both calls.
    EXPECT_FALSE(handle->TryJsonStringify(&text, &error)) << value;
    EXPECT_EQ(text, str("unchanged")) << value;
    EXPECT_FALSE(error.empty()) << value;
    EXPECT_EQ(handle->JsonStringify(), str()) << value;
    EXPECT_EQ(capture.Count("ERROR: JsonStringify"), 1u) << value;
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

// null reads as false because a Lua table cannot store nil. Text after a complete value is
// ignored, so "12abc" gives 12. A surrogate pair joins into one code point, while a lone half
// becomes U+FFFD, the bytes 239 191 189. An error deep inside discards everything read so far
// instead of returning a partial table.
TEST_F(LuaJson, ReadsValuesAndFallsBackToAnEmptyTable) {
  const struct {
    const char* json;
    const char* value;
  } cases[] = {
      {"null", "false"},
      {"true", "true"},
      {" \t\r\n\v\f 7", "7"},
      {"12abc", "12"},
      {"1e3", "1000"},
      {"-2.5E-1", "-0.25"},
      {"[1,2]", "{ 1, 2 }"},
      {"[]", "{}"},
      {"{}", "{}"},
      {"[ [], {}, [ {} ] ]", "{ {}, {}, { {} } }"},
      {"{ \"a\" : { \"b\" : [ true, false, null ] }, \"c\":\"d\" }", "{ a = { b = { true, false, false } }, c = 'd' }"},
      {"\"tab\\there \\\"q\\\" \\\\ \\/\"", "'tab\\there \"q\" \\\\ /'"},
      {"\"a\\u0041b\"", "'aAb'"},
      {"\"\\u00e9\\u20ac\"", "'\\195\\169\\226\\130\\172'"},
      {"\"\\b\\f\\n\\r\"", "'\\8\\12\\10\\13'"},
      {"\"\\ud83d\\ude00\"", "'\\240\\159\\152\\128'"},
      {"\"\\ud800x\"", "'\\239\\191\\189x'"},
      {"\"\\udc00\"", "'\\239\\191\\189'"},
      {"\"h\xC3\xA9\"", "'h\\195\\169'"},
      // What does not parse gives an empty table.
      {"", "{}"},
      {"xyz", "{}"},
      {"nul", "{}"},
      {"\"unterminated", "{}"},
      {"\"bad \\q escape\"", "{}"},
      {"\"\\u12\"", "{}"},
      {"[1,]", "{}"},
      {"[1 2]", "{}"},
      {"{\"a\" 1}", "{}"},
      {"{a:1}", "{}"},
      {"{\"a\":1,}", "{}"},
      {"[1, {\"a\": [2, \"x]}", "{}"},
      {"-", "{}"},
      {"-x", "{}"},
  };
  for (const auto& c : cases) EXPECT_TRUE(ParsesTo(c.json, c.value)) << c.json;
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaJson, NestingIsBoundedWellBeyondWhatDocumentsUse) {
  const int limit = TLuaTable::kJsonMaxDepth;
  // 468 is the depth of the mixed document read in a later test, which has to stay within the
  // limit.
  EXPECT_GT(limit, 468);
  {
    zvtest::DebugCapture capture;
    const std::string fits = std::string(limit, '[') + std::string(limit, ']');
    std::unique_ptr<TLuaTable> parsed(TLuaTable::JsonParse(L, fits.data(), fits.size()));
    EXPECT_EQ(parsed->GetSize(), 1);
    // Each array level adds "[ " and " ]", four characters, and the innermost empty table is
    // written as "{  }", also four. A depth of 2 gives "[ {  } ]", eight in all.
    EXPECT_EQ(parsed->JsonStringify().bytes(), 4 * limit) << "written back at the same depth";
    EXPECT_EQ(capture.Text(), "");
  }
  const std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  const std::string huge(100000, '[');
  // One text is well formed but a single level too deep; the other opens 100000 arrays and closes
  // none. Both must give one warning, not one for each level being abandoned.
  for (const std::string* text : {&tooDeep, &huge}) {
    zvtest::DebugCapture capture;
    EXPECT_TRUE(ParsesTo(*text, "{}"));
    EXPECT_EQ(capture.Count("Warning: JsonParse: the text nests deeper than"), 1u) << capture.Text();
  }
}

// The reference reads null as JSON null and keeps empty arrays apart from
// empty objects; the engine reads null as false and has one empty table.
nlohmann::json Normalised(const nlohmann::json& value) {
  if (value.is_null()) return false;
  if (value.is_array() && value.empty()) return nlohmann::json::object();
  // Whole and fractional numbers are separate types in the reference library, so all are brought
  // to double.
  if (value.is_number()) return value.get<double>();
  nlohmann::json out = value;
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) out[i] = Normalised(value[i]);
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = Normalised(it.value());
  }
  return out;
}

TEST_F(LuaJson, RoundTripsAgreeWithTheReferenceReader) {
  // The numbers here need no more than 14 significant digits; a longer one would be rounded when
  // written and no longer match the reference.
  const char* documents[] = {
      "[1, 2.5, -3e-2, true, false]",
      "{\"name\": \"Dorov\", \"level\": 12, \"scores\": [100, 250.5], \"flags\": {}}",
      "{\"nested\": {\"deeper\": {\"deepest\": [[], {}, [1, [2, [3]]]]}}}",
      "[\"line\\nbreak\", \"tab\\t\", \"quote\\\"\", \"back\\\\slash\", \"\\u0001\", \"\\u00e9\\ud83d\\ude00\"]",
      "{\"k1\": null, \"k2\": [null, 1], \"\\u00e9t\\u00e9\": \"summer\"}",
      "[0, -0.5, 1e300, 123456789, 0.1]",
      "[\"12\", \"0x1A\", \" 12\", \"1e5\"]",
  };
  for (const char* document : documents) {
    std::unique_ptr<TLuaTable> parsed(TLuaTable::JsonParse(L, document, std::strlen(document)));
    const std::string written = parsed->JsonStringify().get_utf8();
    nlohmann::json ours;
    // The reference parser throws on malformed text. ASSERT ends the test there, so the
    // comparisons below do not run on an empty value.
    ASSERT_NO_THROW(ours = nlohmann::json::parse(written)) << document << " -> " << written;
    // Numeric strings are written bare, so the reference reads them back as
    // numbers: compare texts as the engine means them.
    nlohmann::json expected = nlohmann::json::parse(document);
    // Picks out the last document. Its "12" and "1e5" are expected back as numbers, while "0x1A"
    // and " 12" remain strings. The array test must come first, as indexing an object by position
    // would throw.
    if (expected.is_array() && expected.size() == 4 && expected[0] == "12") expected = {12, "0x1A", " 12", 1e5};
    EXPECT_EQ(Normalised(ours), Normalised(expected)) << document << " -> " << written;
    // Reading our own text again gives the same text.
    std::unique_ptr<TLuaTable> again(TLuaTable::JsonParse(L, written.data(), written.size()));
    nlohmann::json second = nlohmann::json::parse(std::string(again->JsonStringify().get_utf8()));
    // Compares parsed values, so the order in which object keys were written does not matter.
    EXPECT_EQ(Normalised(second), Normalised(ours)) << document;
  }
}

// A document as deep as other readers take in their stride: objects and
// arrays in turn, with a value beside each level.
TEST_F(LuaJson, ADeepDocumentReadsAsTheReferenceReadsIt) {
  const int depth = 468;
  std::string text;
  // Even levels open an object and odd ones an array. A depth of 3 would give {"v": 0, "n": [1,
  // {"v": 2, "n": "bottom"}]}, with the closing loop running from the innermost level outward.
  for (int i = 0; i < depth; ++i) text += i % 2 ? "[" + std::to_string(i) + ", " : "{\"v\": " + std::to_string(i) + ", \"n\": ";
  text += "\"bottom\"";
  for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "]" : "}";
  zvtest::DebugCapture capture;
  std::unique_ptr<TLuaTable> parsed(TLuaTable::JsonParse(L, text.data(), text.size()));
  const std::string written = parsed->JsonStringify().get_utf8();
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(Normalised(nlohmann::json::parse(written)), Normalised(nlohmann::json::parse(text)));
}

TEST_F(LuaJson, HandlesReleaseTheirRegistryEntries) {
  // Counted first because the state may hold entries of this kind already; only the difference is
  // compared.
  const int before = LiveHandles();
  {
    std::unique_ptr<TLuaTable> parsed(TLuaTable::JsonParse(L, "{\"a\": [1, 2]}"));
    // A copied handle registers an entry of its own, and so does the inner table, which explains
    // the three extra entries below.
    std::unique_ptr<TLuaTable> copy(new TLuaTable(*parsed));
    std::unique_ptr<TLuaTable> inner(copy->GetTable("a"));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetSize(), 2);
    EXPECT_EQ(LiveHandles(), before + 3);
  }
  EXPECT_EQ(LiveHandles(), before);
}

TEST_F(LuaJson, GettersFallBackToTheirDefaults) {
  std::unique_ptr<TLuaTable> t =
      Value("{ n = 4, s = '2.5', word = 'abc', f = print, { 0.5, 0.25 }, [2] = 'two', [3] = {} }");
  // The default stands in for an absent key only. 'abc' is present but no number and gives 0, not
  // 9; in the same way, the function under f reads as an empty string, not as "x".
  EXPECT_EQ(t->GetNumber("n", 9), 4);
  EXPECT_EQ(t->GetNumber("s", 9), 2.5);
  EXPECT_EQ(t->GetNumber("word", 9), 0);
  EXPECT_EQ(t->GetNumber("absent", 9), 9);
  EXPECT_EQ(t->GetString("n", "x"), str("4"));
  EXPECT_EQ(t->GetString(2, "x"), str("two"));
  EXPECT_EQ(t->GetString("f", "x"), str());
  EXPECT_EQ(t->GetString("absent", "x"), str("x"));
  // GetTable and GetFunction hand over ownership, so the result is wrapped at once, even where
  // null is expected.
  EXPECT_EQ(std::unique_ptr<TLuaTable>(t->GetTable(2)), nullptr);
  EXPECT_NE(std::unique_ptr<QL51::TLuaFunction>(t->GetFunction("f")), nullptr);
  EXPECT_EQ(std::unique_ptr<QL51::TLuaFunction>(t->GetFunction("n")), nullptr);
  // The table at 1 holds two numbers, 0.5 and 0.25, which become r and g; b and a come from the
  // default. The string at 2 is no table, so there the whole default is returned.
  const QL51::TColor color = t->GetColor(1, QL51::TColor(1, 1, 0.75f, 0.5f));
  EXPECT_EQ(color.r, 0.5f);
  EXPECT_EQ(color.g, 0.25f);
  EXPECT_EQ(color.b, 0.75f);
  EXPECT_EQ(color.a, 0.5f);
  EXPECT_EQ(t->GetColor(2, QL51::TColor(1, 0, 0, 1)).r, 1.0f);
  // A handle on something that is no table answers with defaults.
  std::unique_ptr<TLuaTable> number = Value("5");
  EXPECT_EQ(number->GetNumber(1, 3), 3);
  EXPECT_EQ(number->GetSize(), 0);
  // So does a table whose metatable raises an error, with an error line.
  std::unique_ptr<TLuaTable> strict = Value("setmetatable({}, { __index = function(_, k) error('no ' .. k) end })");
  {
    zvtest::DebugCapture capture;
    // The lookup runs the __index function, which raises an error. The getter has to catch it,
    // print it with its message and still return 7.
    EXPECT_EQ(strict->GetNumber("x", 7), 7);
    EXPECT_EQ(capture.Count("ERROR: Lua error reading a table:"), 1u) << capture.Text();
    EXPECT_TRUE(capture.Contains("no x"));
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
