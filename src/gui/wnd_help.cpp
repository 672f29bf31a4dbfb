#include "gui/wnd_help.h"

#include <utility>

#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "razu5/gui/swt_custom_button.h"
#include "zv/lua_support.h"

ZV_IMPLEMENT_IDENTITY(wndHelp, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndHelpDynamicCreate))

QL51::TWindow* wndHelpDynamicCreate() { return new wndHelp(); }

namespace {

const char kHelpScreen[] = "wndHelp";
const char kScreenTime[] = "HelpScreenTime";

}  // namespace

bool TVisibleSpider::Process(QL51::TWindow* window) {
  window->SetFlag(QL51::TWindow::kVisible, mVisible);
  window->ForEachChild(*this);
  return true;
}

wndHelp::wndHelp() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_helpNextPage", this, &wndHelp::nextPageTapped);
    mLuaGlobals.setFunction(L, "gfn_helpPrevPage", this, &wndHelp::prevPageTapped);
  }
  wndSetGameState(kScreenTime, 1);
}

wndHelp::~wndHelp() {
  mLuaGlobals.clear();
  wndSetGameState(kScreenTime, 0);
}

void wndHelp::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  mNextButton = wndFindChild<swtCustomButton>(this, kHelpScreen, "btnHelpNext");
  mPrevButton = wndFindChild<swtCustomButton>(this, kHelpScreen, "btnHelpPrev");
  // The book ends at the first number without a page; no line for it.
  swtApplication* application = swtApplication::mInstance;
  for (int n = 1; application; ++n) {
    QL51::TWindow* page = application->getChild<QL51::TWindow>(this, QL51::str::getFormatted("winHelpPage%i", n), -1);
    if (!page) break;
    page->SetFlag(kVisible, false);
    mPages.push_back(page);
  }
  if (!mPages.empty()) {
    mCurrentPage = 0;
    mPages[0]->SetFlag(kVisible, true);
  }
  updateButtons();
}

void wndHelp::updateButtons() {
  // A turn that leads nowhere (back on the first page, on from the last) is
  // not only refused but not shown.
  const bool back = mCurrentPage != 0, on = mCurrentPage < pageCount() - 1;
  for (auto [button, leads] : {std::make_pair(mPrevButton, back), std::make_pair(mNextButton, on)}) {
    if (!button) continue;
    button->setEnabled(leads);
    wndSetVisible(button, leads);
    // The turn just pressed may have been the last: it lets the touch go.
    if (!leads) button->OnMouseLeave();
  }
}

void wndHelp::turnTo(int page) {
  if (page < 0 || page >= pageCount() || page == mCurrentPage) return;
  TVisibleSpider hide(false);
  hide.Process(mPages[mCurrentPage]);
  mCurrentPage = page;
  TVisibleSpider show(true);
  show.Process(mPages[mCurrentPage]);
  updateButtons();
}

void wndHelp::nextPage() { turnTo(mCurrentPage + 1); }

void wndHelp::prevPage() { turnTo(mCurrentPage - 1); }

void wndHelp::nextPageTapped() {
  if (mTurns.accept()) nextPage();
}

void wndHelp::prevPageTapped() {
  if (mTurns.accept()) prevPage();
}
