// A script file compiled once and kept as an asset: while something holds
// it (an asset map or a preloader), later runs only load its bytes. The
// bytes keep their debug information, so error lines stay right. Only code
// compiled here by Get is ever loaded as bytecode.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/str.h"

struct lua_State;

namespace QL51 {

class TScriptCode : public TAsset {
  ZV_CLASS_IDENTITY(TScriptCode)

 public:
  ~TScriptCode() override;

  // The compiled chunk of a script file (options after "?" are cut off),
  // from the asset registry or compiled now through the virtual file system
  // with `luaPath` as package.path (the default path when empty). Empty
  // when the file does not compile; the message then goes to `errorText`
  // when given.
  static boost::shared_ptr<TScriptCode> Get(const str& name, const str& luaPath, str* errorText);

  // Pushes the compiled function (or the message) on L; the Lua status.
  int Load(lua_State* L, const char* chunkName) const;
  unsigned GetSize() const { return static_cast<unsigned>(mCode.size()); }

 private:
  explicit TScriptCode(std::string code);

  std::string mCode;
};

}  // namespace QL51
