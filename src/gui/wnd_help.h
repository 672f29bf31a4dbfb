#pragma once
// A help book of numbered pages ("winHelpPage1", "winHelpPage2", ... up to
// the first number missing) with next and previous buttons, turned through
// the Lua functions gfn_helpNextPage and gfn_helpPrevPage. The functions are
// taken back when the book goes, so a script calling one later gets a Lua
// error. The game state "HelpScreenTime" times the book's life.

#include <vector>

#include "gui/tap_pace.h"
#include "razu5/application/swt_lua_globals.h"
#include "zv/window.h"

class swtCustomButton;

// Shows or hides a window and everything below it.
class TVisibleSpider : public QL51::TWindowSpider {
 public:
  explicit TVisibleSpider(bool visible) : mVisible(visible) {}
  bool Process(QL51::TWindow* window) override;

 private:
  bool mVisible;
};

class wndHelp : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndHelp)

 public:
  wndHelp();
  ~wndHelp() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;

  // Each does nothing where its button is disabled (the last page, the
  // first page, a book without pages).
  void nextPage();
  void prevPage();
  // The turns as tapped: a double tap turns one page.
  void nextPageTapped();
  void prevPageTapped();
  void updateButtons();

  int pageCount() const { return static_cast<int>(mPages.size()); }
  int currentPage() const { return mCurrentPage; }

 private:
  void turnTo(int page);

  swtCustomButton* mNextButton = nullptr;
  swtCustomButton* mPrevButton = nullptr;
  std::vector<QL51::TWindow*> mPages;
  int mCurrentPage = 0;
  wndTapPace mTurns;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndHelpDynamicCreate();
