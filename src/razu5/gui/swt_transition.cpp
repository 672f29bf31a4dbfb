/*
 * Covers a screen with an opening or closing cutscene and runs the follow-up once the cover is
 * complete. open and close start a shared cutscene, or join it if it is already playing; the
 * driving window advances it in OnTaskAnimate, while each window showing it draws it in PostDraw
 * and notices the end there. The pointers playingOpen and playingClose say what a window shows,
 * the driver slots in anmTransition who advances it, and the two can differ. With FirstClose the
 * chain is close, finishClose, open, finishOpen, startGame.
 */
#include "razu5/gui/swt_transition.h"

#include <algorithm>
#include <vector>

#include "razu5/application/swt_application.h"
#include "zv/diagnostic.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtTransition, QL51::TWindow, ZV_FACTORY_CLASS_ID(swtTransitionDynamicCreate))

QL51::TWindow* swtTransitionDynamicCreate() { return new swtTransition(); }

anmTransition* anmTransition::mInstance = nullptr;

namespace {

// Every transition window alive, so that a cutscene its driver leaves can be
// handed to another window showing it.
std::vector<swtTransition*>& LiveTransitions() {
  // Windows stand here in the order they were made, so release hands a cutscene to the oldest
  // other window showing it.
  static std::vector<swtTransition*> live;
  return live;
}

}  // namespace

anmTransition::anmTransition() {
  openCutscene.loadFromFile("cutscene/csopen.xml");
  closeCutscene.loadFromFile("cutscene/csclose.xml");
}

anmTransition& anmTransition::instance() {
  if (!mInstance) mInstance = new anmTransition();
  return *mInstance;
}

void anmTransition::destroy() {
  if (!mInstance) return;
  // Windows hold raw pointers to the cutscenes inside the instance, so these must be dropped
  // before the delete or the next PostDraw would follow a dangling pointer.
  for (swtTransition* window : LiveTransitions()) window->forgetCutscenes();
  delete mInstance;
  mInstance = nullptr;
}

swtTransition*& anmTransition::driverOf(const swtCutscene& cutscene) {
  // Compared by address: whatever is not this instance's openCutscene gets the closing slot, so
  // pass only the two shared cutscenes.
  return &cutscene == &openCutscene ? openDriver : closeDriver;
}

bool swtTransition::clsWindowShow::Process(QL51::TWindow* window) {
  // The transition keeps its own flags, since it has to go on drawing the cover while its siblings
  // are hidden.
  if (window == transition) return true;
  const uint32_t shown = kEnabled | kVisible;
  window->SetFlags(show ? window->GetFlags() | shown : window->GetFlags() & ~shown);
  return true;
}

swtTransition::swtTransition() { LiveTransitions().push_back(this); }

swtTransition::~swtTransition() {
  std::vector<swtTransition*>& live = LiveTransitions();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  release(playingOpen);
  release(playingClose);
}

bool swtTransition::isDriving() const {
  const anmTransition* shared = anmTransition::mInstance;
  return shared && (shared->openDriver == this || shared->closeDriver == this);
}

void swtTransition::forgetCutscenes() {
  StopWindowAnimation();
  playingOpen = nullptr;
  playingClose = nullptr;
}

void swtTransition::drive(swtCutscene& cutscene) {
  swtTransition*& driver = anmTransition::instance().driverOf(cutscene);
  swtTransition* previous = driver;
  // A window already driving the other cutscene has its task running and
  // its time current.
  const bool running = isDriving();
  // isDriving had to be asked before this assignment, which makes it true. Asked later,
  // startAnimation would be skipped and a new driver would have neither a fresh lastTime nor a
  // started task.
  driver = this;
  // The former driver keeps its task if it still advances the other cutscene.
  if (previous && previous != this && !previous->isDriving()) previous->StopWindowAnimation();
  if (!running) startAnimation();
}

void swtTransition::release(swtCutscene* cutscene) {
  anmTransition* shared = anmTransition::mInstance;
  if (!cutscene || !shared || shared->driverOf(*cutscene) != this) return;
  shared->driverOf(*cutscene) = nullptr;
  // A cutscene that already ended needs no heir, only its slot emptied. One still playing must not
  // be left without a driver: isPlaying would stay true, and later calls to open or close would
  // join it instead of starting it.
  if (cutscene->isPlaying()) {
    const std::vector<swtTransition*>& live = LiveTransitions();
    auto heir = std::find_if(live.begin(), live.end(),
                             [this, cutscene](const swtTransition* w) { return w != this && w->shows(cutscene); });
    if (heir != live.end()) {
      (*heir)->drive(*cutscene);
    } else {
      cutscene->doFinish();
    }
  }
  if (!isDriving()) StopWindowAnimation();
}

void swtTransition::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr) {
    // A window named "Cover", for example, is closed from Lua through "CloseCover".
    const std::string name = std::string("Close") + GetName().get_utf8();
    luaGlobals.setFunction(script->GetState(), name.c_str(), this, &swtTransition::close);
  }
  QL51::TWindow::PostChildrenInit(style);
  firstClose = style.GetBool("FirstClose", false);
  const bool openAtOnce = style.GetBool("open", true);
  if (firstClose) {
    showSiblings(false);
    close(swtString(), false);
  } else if (openAtOnce) {
    open();
  } else {
    // The field starts out true, so without this the first PostDraw on the top modal would open
    // the screen despite the style.
    openPending = false;
  }
}

unsigned int swtTransition::clockTime() {
  QL51::TWindowAnim* anim = GetWindowAnim();
  boost::shared_ptr<QL51::TClock> clock = anim ? anim->GetClock() : boost::shared_ptr<QL51::TClock>();
  return clock ? clock->GetTime() : 0;
}

void swtTransition::startAnimation() {
  // Time that passed while no task ran must not count, or the first tick would make the cutscene
  // jump ahead.
  lastTime = clockTime();
  StartWindowAnimation(33, QL51::TAnimTask::kRepeatFromRun);
}

void swtTransition::open() {
  anmTransition& shared = anmTransition::instance();
  swtCutscene& cutscene = shared.openCutscene;
  playingOpen = &cutscene;
  // Another transition plays it: this one shows it and ends with it. It is
  // opening now, so its next draw must not start the opening again once
  // this one has ended.
  if (cutscene.isPlaying()) {
    openPending = false;
    if (!shared.driverOf(cutscene)) drive(cutscene);
    return;
  }
  cutscene.reset();
  cutscene.start();
  cutscene.update(0);
  openPending = false;
  // Goes before drive: giving up the closing cutscene may stop this window's task, and drive then
  // starts it again with a fresh lastTime.
  release(playingClose);
  playingClose = nullptr;
  drive(cutscene);
}

void swtTransition::close(swtString script, bool isFile) {
  anmTransition& shared = anmTransition::instance();
  swtCutscene& cutscene = shared.closeCutscene;
  playingClose = &cutscene;
  // The script waits for the end of the close whether this call starts the
  // cutscene or finds it running, so no screen change is lost; a later one
  // replaces it, so a repeated request changes the screen once.
  if (!script.empty()) {
    afterCloseScript = script;
    scriptIsFile = isFile;
    scriptPending = true;
  }
  // Running already: this window shows it and ends with it, closing, so its
  // next draw must not open it over the closing cutscene.
  if (cutscene.isPlaying()) {
    openPending = false;
    if (!shared.driverOf(cutscene)) drive(cutscene);
    return;
  }
  cutscene.reset();
  cutscene.start();
  cutscene.update(0);
  release(playingOpen);
  playingOpen = nullptr;
  openPending = false;
  drive(cutscene);
}

bool swtTransition::OnTaskAnimate() {
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->InvalidateScreen();
  const unsigned int now = clockTime();
  const unsigned int elapsed = now - lastTime;
  lastTime = now;
  if (anmTransition* shared = anmTransition::mInstance) {
    // Only the driver advances a cutscene, so three windows showing it do not play it at triple
    // speed. A window driving both gives each the same elapsed time.
    if (shared->openDriver == this) shared->openCutscene.update(elapsed);
    if (shared->closeDriver == this) shared->closeCutscene.update(elapsed);
  }
  return true;
}

void swtTransition::PostDraw() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (manager && GetParent() && GetParent() == manager->GetTopModalWindow() && openPending) open();
  // The base class draws first, so that the cutscene lies on top.
  QL51::TWindow::PostDraw();
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  const bool opened = renderer && renderer->Begin2d();
  // playingOpen stays set after the end, so finishOpen is reached again on later draws; by then
  // the driver slot is released and firstClose is false, and nothing more happens.
  if (playingOpen) {
    playingOpen->draw();
    if (!playingOpen->isPlaying()) finishOpen();
  }
  // The ended closing cutscene is still drawn until open clears playingClose, which keeps the
  // screen covered while the next one is awaited.
  if (playingClose) {
    playingClose->draw();
    if (!playingClose->isPlaying()) finishClose();
  }
  if (opened) renderer->End2d();
}

void swtTransition::finishOpen() {
  release(playingOpen);
  openPending = false;
  if (firstClose) {
    // Cleared before the game starts, so StartGame is sent once, after the first opening only.
    firstClose = false;
    startGame();
  }
}

void swtTransition::finishClose() {
  // Set before anything else runs, because open clears it, and so does a close requested by the
  // script; set afterwards, it would undo their choice and open the screen again.
  openPending = true;
  release(playingClose);
  if (firstClose) {
    showSiblings(true);
    open();
    return;
  }
  if (!scriptPending || !swtApplication::mInstance) return;
  // Taken first: the script may ask for another close.
  const swtString script = afterCloseScript;
  scriptPending = false;
  afterCloseScript = swtString();
  if (scriptIsFile) swtApplication::mInstance->runScript(script);
  else swtApplication::mInstance->doScript(script);
}

void swtTransition::startGame() {
  QL51::TWindow* target = GetParent() ? GetParent()->GetChildWindow("canvasSweetSpot", -1) : nullptr;
  if (!target) {
    QL51::zvWriteWarning("the screen has no window canvasSweetSpot to start the game in");
    return;
  }
  target->SendWindowMessage(new QL51::TMessage(1001, "StartGame", target));
}

void swtTransition::showSiblings(bool show) {
  if (!GetParent()) return;
  clsWindowShow spider(this, show);
  GetParent()->ForEachChild(spider, false);
}

bool swtTransition::OnMouseDown(QL51::TPoint point) {
  if (!isCovering()) return false;
  return GetParent() ? GetParent()->OnMouseDown(point) : true;
}
