// The engine's JSON reader building Lua tables from a 1 MB document, and its
// writer turning them back into text, against nlohmann-json parsing the same
// document into its own values and dumping them. Both sides free what they
// built within the timed loop (a full collection for Lua, the destructor for
// the reference).
#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_support.h"
#include "core/script/lua_loader.h"
#include "zv/lua_table.h"

namespace {

// About 1 MB of records with numbers, strings with escapes, booleans and
// nested arrays and objects.
const std::string& Document() {
  static const std::string document = [] {
    std::string out = "[";
    for (int i = 0; out.size() < (1u << 20); ++i) {
      if (i) out += ",";
      out += "{\"id\":" + std::to_string(i) + ",\"name\":\"actor " + std::to_string(i) +
             "\\t\\\"star\\\"\",\"patience\":" + std::to_string(i % 97) + "." + std::to_string(i % 10) +
             ",\"seated\":" + (i % 2 ? "true" : "false") + ",\"scenes\":[" + std::to_string(i % 7) + "," +
             std::to_string(i % 11) + ",\"take " + std::to_string(i % 5) + "\"],\"mood\":{\"fans\":" +
             std::to_string(i * 3) + ",\"critics\":-" + std::to_string(i % 13) + "}}";
    }
    return out + "]";
  }();
  return document;
}

struct TState {
  TState() : L(QL51::zvNewLuaState()) {}
  ~TState() { lua_close(L); }
  lua_State* L;
};

void Json_Parse_Engine(benchmark::State& state) {
  TState lua;
  const std::string& document = Document();
  for (auto _ : state) {
    std::unique_ptr<QL51::TLuaTable> parsed(QL51::TLuaTable::JsonParse(lua.L, document.data(), document.size()));
    benchmark::DoNotOptimize(parsed.get());
    parsed.reset();
    lua_gc(lua.L, LUA_GCCOLLECT, 0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(Json_Parse_Engine)->Unit(benchmark::kMillisecond);

void Json_Parse_Reference(benchmark::State& state) {
  const std::string& document = Document();
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(document);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(Json_Parse_Reference)->Unit(benchmark::kMillisecond);

void Json_Stringify_Engine(benchmark::State& state) {
  TState lua;
  const std::string& document = Document();
  std::unique_ptr<QL51::TLuaTable> parsed(QL51::TLuaTable::JsonParse(lua.L, document.data(), document.size()));
  for (auto _ : state) {
    QL51::str text = parsed->JsonStringify();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(Json_Stringify_Engine)->Unit(benchmark::kMillisecond);

void Json_Stringify_Reference(benchmark::State& state) {
  const nlohmann::json parsed = nlohmann::json::parse(Document());
  for (auto _ : state) {
    std::string text = parsed.dump();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(Json_Stringify_Reference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv,
                       {{"JsonParse/nlohmann parse ratio", "Json_Parse_Engine", "Json_Parse_Reference"},
                        {"JsonStringify/nlohmann dump ratio", "Json_Stringify_Engine", "Json_Stringify_Reference"}});
}
