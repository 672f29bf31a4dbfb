// The cross-promotion panel of the maker's other games. A window script lays
// it out like any dialog (description text windows "descrip1".."descrip8",
// link buttons "xsellbutton1".."xsellbutton8", "gamesite", "sitelogo",
// "zorvanitelogo", "centertext1" and "centertext2"); the panel fills the
// descriptions and headlines from its panel file, keeps each game's web
// address, hides the slots the file has no game for and centres its buttons
// and logos on the positions the layout gave them. Scripts drive the most
// recently made panel through the Lua functions SetupXSell and
// LaunchGameLink; once that panel is gone they raise a Lua error.
#pragma once

#include "zv/str.h"
#include "zv/window.h"

struct lua_State;

namespace QL51 {

class TXSellWindow : public TWindow {
  ZV_CLASS_IDENTITY(TXSellWindow)

 public:
  static const char* const DEFAULT_XSELL_CONFIG;
  // Games the panel holds: slots 1 to 7 (the layout scheme reaches 8).
  static constexpr int kGameSlots = 7;
  static constexpr int kLayoutSlots = 8;

  // Becomes the panel the Lua functions drive.
  TXSellWindow();
  ~TXSellWindow() override;

  void Init(TWindowStyle& style) override;

  // Reads the panel file and fills the panel.
  void SetupXSell();
  // 0 opens the site link, 1 to 7 that game's link, through the browser-link
  // rule (http, https and mailto only); other slots are refused with a
  // warning.
  void LaunchGameLink(int slot);

  const str& GetGameLink(int slot) const { return mGameLinks[slot - 1]; }
  const str& GetSiteLink() const { return mSiteLink; }
  const str& GetConfig() const { return mConfig; }
  void SetConfig(const str& config) { mConfig = config; }
  bool IsAutoExpand() const { return mAutoExpand; }

  // The panel the Lua functions drive, or null once it is gone.
  static TXSellWindow* GetCurrent() { return sCurrent; }
  // Defines SetupXSell and LaunchGameLink (xsell_window_lua.cpp).
  static void RegisterLua(lua_State* L);

 private:
  // Moves the window so that its position becomes its centre.
  void Centre(TWindow* window);

  str mGameLinks[kGameSlots];
  str mSiteLink;
  str mConfig;
  bool mAutoExpand;
  static TXSellWindow* sCurrent;
};

TWindow* TXSellWindowDynamicCreate();

}  // namespace QL51
