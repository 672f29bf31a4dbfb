#pragma once
// The comic screen, which "scripts/intro_comic.lua" builds: the pages of the
// comic the game chose (currentComic), each an image of the catalogue with
// texts laid out from a small XML file per page, with Next, Previous and
// Skip; Next also on the last page of a comic of several, where it ends
// the comic. The comic is first offered to the movie host; when that cannot play
// it the screen shows the pages. The end of the comic runs the script's
// gfn_closeIntroComic; destroying the screen resumes the level flow. Its
// Lua functions are taken back when it goes.

#include <vector>

#include "gui/comic_page.h"
#include "gui/tap_pace.h"
#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/color.h"
#include "zv/str.h"
#include "zv/window.h"

namespace QL51 {
class TFlashHost;
class TImage;
class TText;
}  // namespace QL51

class swtAssetManager;
class swtCustomButton;

class wndComic : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndComic)

 public:
  using COMICFONT = ComicFont;

  // The comic to show, set by the game before the screen opens.
  static int currentComic;

  wndComic();
  ~wndComic() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void nextPage();
  void prevPage();
  void skip();
  // Next and Previous as tapped: a double tap turns one page.
  void nextPageTapped();
  void prevPageTapped();

  // Whether a player could have seen the comic: its first page has been on
  // screen for a double tap's time (a tap sooner on Skip was meant for the
  // screen before), or it had no page to show.
  bool isSeen() const;

  int getPage() const { return mPage; }
  bool isPageMode() const { return mPageMode; }
  const std::vector<QL51::TText*>& getTexts() const { return mTexts; }
  const std::vector<COMICFONT>& getFonts() const { return mFonts; }
  // The catalogue name of page n of the current comic, or of `comic`.
  static swtString pageName(int page);
  static swtString pageName(int comic, int page);
  // Starts decoding the first page of `comic` on a helper thread, for a
  // comic the game opens once the screen now shown is done.
  static void readAheadFirstPage(int comic);

 private:
  // Shows page mPage, or ends the comic when it has none.
  void showPage();
  void addTexts(const swtString& pageName);
  void removeTexts();
  bool pageExists(int page) const;

  QL51::TFlashHost* mMovie = nullptr;
  bool mStartMovie = false;
  bool mMovieRunning = false;
  bool mPageMode = false;
  swtAssetManager* mAssetManager = nullptr;
  // The page last asked for ahead of being shown.
  swtString mPageAhead;
  QL51::TImage* mPageImage = nullptr;
  swtCustomButton* mNextButton = nullptr;
  swtCustomButton* mPrevButton = nullptr;
  swtCustomButton* mSkipButton = nullptr;
  int mPage = 0;
  // When the first page came on screen (platform time), once it has.
  bool mShown = false;
  unsigned mShownAt = 0;
  bool mNothingToShow = false;
  std::vector<QL51::TText*> mTexts;
  std::vector<COMICFONT> mFonts;
  wndTapPace mTurns;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndComicDynamicCreate();
