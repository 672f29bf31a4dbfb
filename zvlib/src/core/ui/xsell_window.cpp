/*
 * Fills a cross-promotion panel from an XML file: game texts and links go into numbered slots,
 * slots without a game are hidden, and buttons are shifted into place. Construction makes the
 * panel the current one and registers its Lua functions. Init then reads the file name and the
 * autoexpand switch, which SetupXSell works from. SetupXSell stores the links that LaunchGameLink
 * opens, so it has to run first.
 */
#include "zv/xsell_window.h"

#include <tinyxml.h>

#include "zv/browser_link.h"
#include "zv/diagnostic.h"
#include "zv/text_window.h"
#include "zv/tinyxml_loader.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TXSellWindow, TWindow, ZV_FACTORY_CLASS_ID(TXSellWindowDynamicCreate))

TWindow* TXSellWindowDynamicCreate() { return new TXSellWindow(); }

const char* const TXSellWindow::DEFAULT_XSELL_CONFIG = "xsell/xsell.xml";
TXSellWindow* TXSellWindow::sCurrent = nullptr;

namespace {

const char* const kDefaultLinkColor = "003cff";

str Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? str(value) : str();
}

// The description, with the link that presses the slot's button appended.
str Description(const TiXmlElement* game, int slot) {
  str text = Attribute(game, "description");
  const str linkText = Attribute(game, "linktext");
  if (linkText.empty()) return text;
  str color = Attribute(game, "color");
  // Only a six-character color is used; a missing one or a short form such as "fff" falls back to
  // the default.
  if (color.length_u() != 6) color = kDefaultLinkColor;
  text += str(" <u><font color=\"") + color + "\"><a id='" + str::getFormatted("xsellbutton%d", slot) + "'>" +
          linkText + "</a></font></u>";
  return text;
}

}  // namespace

// The newest panel becomes the current one. Without a window manager, script or Lua state the
// panel is still made, but its Lua functions are not registered.
TXSellWindow::TXSellWindow() : mConfig(DEFAULT_XSELL_CONFIG), mAutoExpand(false) {
  sCurrent = this;
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (lua_State* L = script ? script->GetOwnState() : nullptr) RegisterLua(L);
}

TXSellWindow::~TXSellWindow() {
  // An older panel destroyed after a newer one was made must leave the newer one current.
  if (sCurrent == this) sCurrent = nullptr;
}

void TXSellWindow::Init(TWindowStyle& style) {
  TWindow::Init(style);
  mConfig = style.GetString("config", DEFAULT_XSELL_CONFIG);
  mAutoExpand = style.GetBool("autoexpand", false);
}

void TXSellWindow::SetupXSell() {
  TiXmlDocument document;
  const TiXmlElement* panel = nullptr;
  // If the file does not load or has no xsell root, games stays 0, so the code below hides the
  // slots and the site button.
  if (zvLoadXmlFile(document, mConfig)) panel = document.FirstChildElement("xsell");
  int games = 0;
  if (panel) {
    int listed = 0;
    for (const TiXmlElement* game = panel->FirstChildElement("gameinfo"); game;
         game = game->NextSiblingElement("gameinfo")) {
      // Counting goes on past the last slot so that the warning can give the full number, while
      // games stops at kGameSlots.
      if (++listed > kGameSlots) continue;
      games = listed;
      TWindow* window = GetChildWindow(str::getFormatted("descrip%d", games), -1);
      if (TText* description = window ? window->GetCast<TText>() : nullptr) {
        description->SetText(Description(game, games));
      }
      mGameLinks[games - 1] = Attribute(game, "link");
    }
    // The rows of the panel's layout (a description or a link button each).
    int rows = 0;
    // Counts rows up to the first gap: with slots 1, 2 and 4 in the layout, rows is 2.
    while (rows < kGameSlots && (GetChildWindow(str::getFormatted("descrip%d", rows + 1), -1) ||
                                 GetChildWindow(str::getFormatted("xsellbutton%d", rows + 1), -1))) {
      ++rows;
    }
    if (listed > rows) {
      zvWriteWarning(str::getFormatted("%s lists %d games; the panel shows the first %d", mConfig, listed, rows));
    }
    if (const TiXmlElement* site = panel->FirstChildElement("sitelink")) {
      mSiteLink = Attribute(site, "link");
    } else if (TWindow* gameSite = GetChildWindow("gamesite", -1)) {
      gameSite->SetFlag(kVisible, false);
    }
    if (const TiXmlElement* headline = panel->FirstChildElement("centertext")) {
      const char* const names[2] = {"centertext1", "centertext2"};
      const char* const attributes[2] = {"text1", "text2"};
      for (int i = 0; i < 2; ++i) {
        TWindow* window = GetChildWindow(names[i], -1);
        if (TText* text = window ? window->GetCast<TText>() : nullptr) text->SetText(Attribute(headline, attributes[i]));
      }
    }
  } else if (TWindow* gameSite = GetChildWindow("gamesite", -1)) {
    gameSite->SetFlag(kVisible, false);
  }
  // With two games filled in, hiding starts at slot 3.
  for (int slot = games + 1; slot <= kLayoutSlots; ++slot) {
    for (const char* scheme : {"descrip%d", "xsellbutton%d"}) {
      if (TWindow* window = GetChildWindow(str::getFormatted(scheme, slot), -1)) window->SetFlag(kVisible, false);
    }
  }
  for (int slot = 1; slot <= kGameSlots; ++slot) Centre(GetChildWindow(str::getFormatted("xsellbutton%d", slot), -1));
  for (const char* name : {"sitelogo", "zorvanitelogo", "gamesite"}) Centre(GetChildWindow(name, -1));
}

// Moves the window up and left by half its size, so the point that was its corner becomes its
// centre: 40 by 20 at (100, 50) goes to (80, 40). Each call shifts it again from where it stands.
void TXSellWindow::Centre(TWindow* window) {
  if (!window) return;
  TRect rect;
  window->GetWindowRect(rect);
  TPoint topLeft(rect.left, rect.top);
  TPoint bottomRight(rect.right, rect.bottom);
  if (mAutoExpand && window->GetParent()) {
    window->GetParent()->ScreenToClient(topLeft);
    window->GetParent()->ScreenToClient(bottomRight);
  }
  const int width = bottomRight.x - topLeft.x;
  const int height = bottomRight.y - topLeft.y;
  window->SetWindowPos(topLeft.x - width / 2, topLeft.y - height / 2);
}

// Slot 0 opens the site's link; slot 1 opens the first game's, kept at index 0.
void TXSellWindow::LaunchGameLink(int slot) {
  if (slot < 0 || slot > kGameSlots) {
    zvWriteWarning(str::getFormatted("LaunchGameLink: slot %d is not one of the panel's (0 to %d)", slot, kGameSlots));
    return;
  }
  zvOpenBrowserLink(slot == 0 ? mSiteLink : mGameLinks[slot - 1]);
}

}  // namespace QL51
