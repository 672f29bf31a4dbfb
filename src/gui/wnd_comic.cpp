#include "gui/wnd_comic.h"

#include <tinyxml.h>

#include <algorithm>

#include "game/data/data_reading.h"
#include "game/gm_spindrell.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/math/units.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/flash_host.h"
#include "zv/image_window.h"
#include "zv/text_window.h"
#include "zv/tinyxml_loader.h"

ZV_IMPLEMENT_IDENTITY(wndComic, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndComicDynamicCreate))

QL51::TWindow* wndComicDynamicCreate() { return new wndComic(); }

int wndComic::currentComic = 0;

namespace {

const char kCloseScript[] = "gfn_closeIntroComic()";
// The comic that shows neither Next nor Previous.
const int kComicWithoutPaging = 7;

unsigned HorizontalAlign(const char* word) {
  const swtString align = word ? word : "";
  return align == "center" ? 1u : align == "right" ? 2u : 0u;
}

unsigned VerticalAlign(const char* word) {
  const swtString align = word ? word : "";
  return align == "center" ? 4u : align == "bottom" ? 8u : 0u;
}

void Show(QL51::TWindow* window, bool show) {
  if (swtApplication* application = swtApplication::mInstance) application->showWindow(window, show);
}

}  // namespace

swtString wndComic::pageName(int page) {
  return QL51::str::getFormatted("vyr_comic_venue%i_init_%i", currentComic, page);
}

wndComic::wndComic() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_onComicNextPage", this, &wndComic::nextPage);
    mLuaGlobals.setFunction(L, "gfn_onComicPrevPage", this, &wndComic::prevPage);
    mLuaGlobals.setFunction(L, "gfn_onComicSkip", this, &wndComic::skip);
  }
  wndSetGameState("ComicScreenTime", 1);
}

wndComic::~wndComic() {
  mLuaGlobals.clear();
  delete mMovie;
  removeTexts();
  wndSetGameState("ComicScreenTime", 0);
  if (gmSpindrell* game = gmSpindrell::current()) game->continueCreateLevel();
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

void wndComic::prevPage() {
  if (mPage <= 1) return;
  --mPage;
  showPage();
}

void wndComic::showPage() {
  const bool paging = currentComic != kComicWithoutPaging;
  if (paging) Show(mPrevButton, mPage > 1);
  if (!pageExists(mPage)) {
    if (mPage == 1) QL51::zvWriteWarning(QL51::str::getFormatted("comic %i has no first page", currentComic));
    wndDoScript(kCloseScript);
    return;
  }
  if (mPageImage) {
    mPageImage->SetTexture(mAssetManager->getTexture(pageName(mPage)), 1.0f);
    mPageImage->SetAlpha(1.0f);
  }
  addTexts(pageName(mPage));
  if (paging) Show(mNextButton, pageExists(mPage + 1));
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
  using namespace gamedata;
  removeTexts();
  TiXmlDocument document;
  if (!QL51::zvLoadXmlFile(document, swtString("comic/") + page + ".xml")) return;
  const TiXmlElement* root = document.RootElement();
  if (!root || !IsNamed(root, "comic")) {
    QL51::zvWriteError(QL51::str::getFormatted("comic/%s.xml has no \"comic\" root; the page has no texts", page));
    return;
  }
  swtApplication* application = swtApplication::mInstance;
  if (const TiXmlElement* fonts = root->FirstChildElement("fonts")) {
    ForEach(fonts, "font", [&](const TiXmlElement* e) {
      COMICFONT font;
      font.id = Text(e, "id");
      font.font = application ? application->getGlobalString(Text(e, "font")) : swtString();
      font.size = static_cast<unsigned>(std::max(HalfUnits(e, "size"), 0));
      font.color = QL51::TColor(Int(e, "red") / 255.0f, Int(e, "green") / 255.0f, Int(e, "blue") / 255.0f, 1.0f);
      mFonts.push_back(font);
    });
  }
  const TiXmlElement* texts = root->FirstChildElement("texts");
  if (!texts) return;
  ForEach(texts, "text", [&](const TiXmlElement* e) {
    const QL51::str fontId = Text(e, "font");
    const COMICFONT* font = nullptr;
    for (const COMICFONT& candidate : mFonts) {
      if (candidate.id == fontId) {
        font = &candidate;
        break;
      }
    }
    if (!font) return;
    const int w = HalfUnits(e, "w");
    const int h = HalfUnits(e, "h");
    if (w <= 0 || h <= 0) return;
    const unsigned flags = HorizontalAlign(Attribute(e, "halign")) + VerticalAlign(Attribute(e, "valign"));
    QL51::TText* text = new QL51::TText();
    if (!text->Create(Translate(Text(e, "text")), static_cast<unsigned>(w), static_cast<unsigned>(h), flags,
                      font->font, font->size, font->color)) {
      delete text;
      return;
    }
    text->SetWindowPos(HalfUnits(e, "x"), HalfUnits(e, "y"));
    mTexts.push_back(text);
    AdoptChild(text, true);
  });
}
