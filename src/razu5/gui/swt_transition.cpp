#include "razu5/gui/swt_transition.h"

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

anmTransition::anmTransition() {
  openCutscene.loadFromFile("cutscene/csopen.xml");
  closeCutscene.loadFromFile("cutscene/csclose.xml");
}

anmTransition& anmTransition::instance() {
  if (!mInstance) mInstance = new anmTransition();
  return *mInstance;
}

void anmTransition::destroy() {
  delete mInstance;
  mInstance = nullptr;
}

bool swtTransition::clsWindowShow::Process(QL51::TWindow* window) {
  if (window == transition) return true;
  const uint32_t shown = kEnabled | kVisible;
  window->SetFlags(show ? window->GetFlags() | shown : window->GetFlags() & ~shown);
  return true;
}

swtTransition::swtTransition() = default;

swtTransition::~swtTransition() = default;

void swtTransition::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr) {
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
    openPending = false;
  }
}

unsigned int swtTransition::clockTime() {
  QL51::TWindowAnim* anim = GetWindowAnim();
  boost::shared_ptr<QL51::TClock> clock = anim ? anim->GetClock() : boost::shared_ptr<QL51::TClock>();
  return clock ? clock->GetTime() : 0;
}

void swtTransition::startAnimation() {
  lastTime = clockTime();
  StartWindowAnimation(33, QL51::TAnimTask::kRepeatFromRun);
}

void swtTransition::open() {
  swtCutscene& cutscene = anmTransition::instance().openCutscene;
  playingOpen = &cutscene;
  // Another transition plays it: this one shows it and ends with it.
  if (cutscene.isPlaying()) return;
  cutscene.reset();
  cutscene.start();
  cutscene.update(0);
  openPending = false;
  playingClose = nullptr;
  startAnimation();
}

void swtTransition::close(swtString script, bool isFile) {
  swtCutscene& cutscene = anmTransition::instance().closeCutscene;
  playingClose = &cutscene;
  // The script waits for the end of the close whether this call starts the
  // cutscene or finds it running, so no screen change is lost.
  if (!script.empty()) afterCloseScripts.emplace_back(script, isFile);
  if (cutscene.isPlaying()) return;
  cutscene.reset();
  cutscene.start();
  cutscene.update(0);
  playingOpen = nullptr;
  openPending = false;
  startAnimation();
}

bool swtTransition::OnTaskAnimate() {
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->InvalidateScreen();
  const unsigned int now = clockTime();
  const unsigned int elapsed = now - lastTime;
  if (playingOpen) playingOpen->update(elapsed);
  if (playingClose) playingClose->update(elapsed);
  lastTime = now;
  return true;
}

void swtTransition::PostDraw() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (manager && GetParent() && GetParent() == manager->GetTopModalWindow() && openPending) open();
  QL51::TWindow::PostDraw();
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  const bool opened = renderer && renderer->Begin2d();
  if (playingOpen) {
    playingOpen->draw();
    if (!playingOpen->isPlaying()) finishOpen();
  }
  if (playingClose) {
    playingClose->draw();
    if (!playingClose->isPlaying()) finishClose();
  }
  if (opened) renderer->End2d();
}

void swtTransition::finishOpen() {
  StopWindowAnimation();
  openPending = false;
  if (firstClose) {
    firstClose = false;
    startGame();
  }
}

void swtTransition::finishClose() {
  openPending = true;
  StopWindowAnimation();
  if (firstClose) {
    showSiblings(true);
    open();
    return;
  }
  if (afterCloseScripts.empty() || !swtApplication::mInstance) return;
  // Taken first: a script may ask for another close.
  std::vector<std::pair<swtString, bool>> scripts;
  scripts.swap(afterCloseScripts);
  for (const std::pair<swtString, bool>& script : scripts) {
    if (script.second) swtApplication::mInstance->runScript(script.first);
    else swtApplication::mInstance->doScript(script.first);
  }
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

bool swtTransition::OnMouseDown(QL51::TPoint point) { return GetParent() ? GetParent()->OnMouseDown(point) : true; }
