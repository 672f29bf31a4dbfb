#include "gui/wnd_comic.h"

#include "game/gm_spindrell.h"
#include "game/ui_lua_state.h"
#include "gui/comic_page.h"
#include "gui/screen_services.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_catalogue_lookup.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/flash_host.h"
#include "zv/image_window.h"
#include "zv/platform.h"
#include "zv/tap_guard.h"
#include "zv/text_window.h"

ZV_IMPLEMENT_IDENTITY(wndComic, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndComicDynamicCreate))

QL51::TWindow* wndComicDynamicCreate() { return new wndComic(); }

int wndComic::currentComic = 0;

namespace {

const char kCloseScript[] = "gfn_closeIntroComic()";
// The comic that shows neither Next nor Previous.
const int kComicWithoutPaging = 7;

void Show(QL51::TWindow* window, bool show) {
  if (swtApplication* application = swtApplication::mInstance) application->showWindow(window, show);
}

}  // namespace

swtString wndComic::pageName(int page) { return pageName(currentComic, page); }

swtString wndComic::pageName(int comic, int page) {
  return QL51::str::getFormatted("vyr_comic_venue%i_init_%i", comic, page);
}

void wndComic::readAheadFirstPage(int comic) {
  swtApplication* application = swtApplication::mInstance;
  if (swtAssetManager* assets = application ? application->getAssetManager() : nullptr) {
    assets->readAhead(pageName(comic, 1));
  }
}

wndComic::wndComic() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_onComicNextPage", this, &wndComic::nextPageTapped);
    mLuaGlobals.setFunction(L, "gfn_onComicPrevPage", this, &wndComic::prevPageTapped);
    mLuaGlobals.setFunction(L, "gfn_onComicSkip", this, &wndComic::skip);
  }
  wndSetGameState("ComicScreenTime", 1);
  if (gmSpindrell* game = gmSpindrell::current()) game->setComicProgress(gmSpindrell::COMIC_OPENED);
}

wndComic::~wndComic() {
  mLuaGlobals.clear();
  delete mMovie;
  removeTexts();
  wndSetGameState("ComicScreenTime", 0);
  // The page decoded for Next, never shown when the comic is skipped or
  // closed, goes with the comic. The catalogue is looked up now: a comic
  // left open when the game ends goes after the application's catalogue.
  if (!mPageAhead.empty()) swtCatalogueDropReadAhead(mPageAhead);
  if (gmSpindrell* game = gmSpindrell::current()) {
    if (isSeen()) game->setComicProgress(gmSpindrell::COMIC_SEEN);
    game->continueCreateLevel();
  }
}

bool wndComic::isSeen() const {
  return mNothingToShow || (mShown && QL51::TPlatform::GetTime() - mShownAt >= QL51::TTapGuard::kDoubleTapMs);
}

void wndComic::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  mMovie = new QL51::TFlashHost(QL51::str::getFormatted("comic/rure_comic_venue%i_init.swf", currentComic));
  mStartMovie = true;
  wndAnimationClock(this);
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  if (swtSoundManager* sounds = application->getSoundManager()) {
    if (!sounds->isPlaying("music_comic")) {
      sounds->fadeoutAll(2.0f);
      sounds->fadein("music_comic", 2.0f, true);
    }
  }
  mAssetManager = application->getAssetManager();
  // The first page shows in the screen's next frame; one the game asked
  // for earlier is not asked for again.
  mPageAhead = pageName(1);
  if (mAssetManager) mAssetManager->readAhead(mPageAhead);
  mPageImage = application->getChild<QL51::TImage>(this, "bmpComicImage", -1);
  mNextButton = application->getChild<swtCustomButton>(this, "btnComicNext", -1);
  mPrevButton = application->getChild<swtCustomButton>(this, "btnComicPrev", -1);
  mSkipButton = application->getChild<swtCustomButton>(this, "btnComicSkip", -1);
  Show(mPageImage, false);
  Show(mNextButton, false);
  Show(mPrevButton, false);
  Show(mSkipButton, false);
  mPage = 0;
}

bool wndComic::OnTaskAnimate() {
  wndInvalidateScreen();
  if (mStartMovie) {
    mStartMovie = false;
    mMovieRunning = true;
    if (!mMovie || !mMovie->Start(false, true, true)) {
      mPageMode = true;
      Show(mPageImage, true);
      Show(mSkipButton, true);
      if (currentComic != kComicWithoutPaging) {
        Show(mNextButton, true);
        Show(mPrevButton, false);
      }
      nextPage();
      return true;
    }
    // The movie shows the comic from now on.
    mShown = true;
    mShownAt = QL51::TPlatform::GetTime();
  }
  if (mMovieRunning && mMovie && !mMovie->IsPlaying() && !mPageMode) {
    mMovie->Stop();
    mMovieRunning = false;
    wndDoScript(kCloseScript);
  }
  return true;
}

bool wndComic::pageExists(int page) const { return mAssetManager && mAssetManager->exists(pageName(page)); }

void wndComic::nextPage() {
  ++mPage;
  showPage();
}

void wndComic::nextPageTapped() {
  if (mTurns.accept()) nextPage();
}

void wndComic::prevPageTapped() {
  if (mTurns.accept()) prevPage();
}

void wndComic::prevPage() {
  if (mPage <= 1) return;
  --mPage;
  showPage();
}

void wndComic::showPage() {
  const bool paging = currentComic != kComicWithoutPaging;
  if (paging) Show(mPrevButton, mPage > 1);
  if (!pageExists(mPage)) {
    if (mPage == 1) {
      QL51::zvWriteWarning(QL51::str::getFormatted("comic %i has no first page", currentComic));
      mNothingToShow = true;
    }
    wndDoScript(kCloseScript);
    return;
  }
  if (!mShown) {
    mShown = true;
    mShownAt = QL51::TPlatform::GetTime();
  }
  if (mPageImage) {
    mPageImage->SetTexture(mAssetManager->getTexture(pageName(mPage)), 1.0f);
    mPageImage->SetAlpha(1.0f);
  }
  addTexts(pageName(mPage));
  // The page Next shows, decoded while this one is read.
  mPageAhead = pageName(mPage + 1);
  if (mAssetManager) mAssetManager->readAhead(mPageAhead);
  // Next goes on to the next page, and from the last one, reached by paging,
  // ends the comic: the way on stays where the reader looks for it. Only a
  // comic of one page, with nothing to page through, shows Skip alone.
  if (paging) Show(mNextButton, pageExists(mPage + 1) || mPage > 1);
}

void wndComic::skip() { wndDoScript(kCloseScript); }

void wndComic::removeTexts() {
  for (QL51::TText* text : mTexts) {
    OrphanChild(text);
    delete text;
  }
  mTexts.clear();
}

void wndComic::addTexts(const swtString& page) {
  removeTexts();
  for (const ComicText& entry : ReadComicPage(page, &mFonts)) {
    QL51::TText* text = new QL51::TText();
    if (!text->Create(entry.text, unsigned(entry.w), unsigned(entry.h), entry.flags, entry.font.font, entry.font.size,
                      entry.font.color)) {
      delete text;
      continue;
    }
    text->SetWindowPos(entry.x, entry.y);
    mTexts.push_back(text);
    AdoptChild(text, true);
  }
}
