// A Lua module for the game's end-to-end tests, never part of the game: the
// test starts the real program with this library preloaded (LD_PRELOAD). It
// stands in for the Lua library's luaopen_package, calls the real one, and
// publishes the global table "game_probe" in every Lua state that opens the
// package library, the UI script's among them. It reads what a player would
// see and keep through the game's own objects: inline code of the game's
// headers, virtual calls, and the few functions it looks up by name in the
// program's symbol table (program_symbols.h).
//
//   game_probe.topModal()         the top modal window's name, or nil
//   game_probe.modals()           the open modal windows' names, bottom
//                                   first, joined by " > "
//   game_probe.drawnModals()      the modal windows a frame drawn now draws
//                                   (from the highest one that is opaque and
//                                   covers the screen), bottom first, joined
//                                   by " > "
//   game_probe.window(name)       { visible, enabled, on, left, top, right,
//                                   bottom, text } of the first window of that
//                                   name in the open modal windows, top first
//                                   ("parent/child": a child inside the first
//                                   window named parent), or nil; the
//                                   rectangle in screen pixels, `on` a custom
//                                   button's state, `text` its own or its
//                                   first child text's, `whole` whether
//                                   that text's lines all fit its box (a
//                                   line past the box's foot or edge is
//                                   cut or not drawn)
//   game_probe.windows()          every window of the open modal windows,
//                                   bottom modal first, each { modal, name,
//                                   type, shown, left, top, right, bottom,
//                                   drawnRight, drawnBottom }: `shown` when
//                                   it and every window above it up to its
//                                   modal are visible, the rectangle in
//                                   screen pixels, and for a picture the
//                                   corner its texture reaches when drawn
//                                   (a picture is drawn at its texture's
//                                   size, whatever its window's); `text`
//                                   a text window's words
//   game_probe.picturesHeld()     the bytes of pictures decoded ahead and
//                                   not taken yet
//   game_probe.metaMap()          { selected, balloon, unlock, metagame,
//                                   trophy } of the open level map, or nil
//   game_probe.soundPlaying(name) whether the sound manager plays that sound
//   game_probe.level()            { location, index, playTime, ending,
//                                   cancelled, goal, expert, score, scenes,
//                                   scene, set, dodir, hungryman, queue,
//                                   events } of the level being played, or
//                                   nil: `scenes` the scenes put on the set,
//                                   `scene` the one on it, `set`, `dodir` and
//                                   `hungryman` their states, `queue` the
//                                   heroine's actions, `refused` the touches
//                                   not taken so far, `events` the score
//                                   events the level booked, in order
//                                   (story levels only, see HookScoreEvents)
//   game_probe.floor()            the level's characters and things the
//                                   player touches, each { what, x, y, state,
//                                   colour, hearts, w, h }: the centre in
//                                   screen points and the size (a half
//                                   width and height in pixels is a whole one
//                                   in points),
//                                   `what` "actor" (state, wanted colour;
//                                   `role` the role it plays, `actor` the
//                                   actor record playing it and `name` its
//                                   character name, `visible` whether it is
//                                   drawn, `slate` whether the slate of
//                                   the scene on the board is over her
//                                   head), "script"
//                                   (colour), "prop <name>", "set",
//                                   "camera", "hungryman", "dodir", "heroine",
//                                   "waitchair", "hair", "makeup", "wardrobe",
//                                   "foodmaker", "drinkmaker", "onionmaker",
//                                   "garbage";
//                                   nil without a level
//   game_probe.notes()            the scene monitor's notes of the level
//                                   being played, in the board's order, each
//                                   { x, y, w, h, drawn, actor, name, look,
//                                   star }: the note's middle in screen
//                                   points and its size in points, `drawn`
//                                   whether it is shown and lies on the
//                                   screen, `actor` the actor record its
//                                   face shows (-1 none) and `name` hers,
//                                   `look` "waiting", "ticked" or "gone" as
//                                   its marks show, `star` its star look;
//                                   nil without a level
//   game_probe.tutorial()         the buttons the level's tutorial and its
//                                   lessons show now, each { tutorial, name,
//                                   text, x, y, step, panelLeft, panelTop,
//                                   panelRight, panelBottom }: `tutorial`
//                                   "main" or the lesson's kind, the centre
//                                   in screen points, the window it stands
//                                   on in screen pixels; nil without a level
//   game_probe.endGame()          { finale, step, endRequested, creditsFinished,
//                                   creditsScroll } of the end-of-game
//                                   level, or nil
//   game_probe.studio()           { heroine, makers, furnitures } of the
//                                   studio the game holds now: the heroine's
//                                   upgrade level, and "name level" of each
//                                   upgradable item and furniture placement
//                                   of the location, joined by ", "
//   game_probe.result()           the game object's level-result block (as
//                                   the score card reads it), also between
//                                   levels
//   game_probe.seatForMinigame(kind [, name])  seats the first actor of
//                                   the floor (of that character name, when
//                                   given) who fits the mini-game ("female":
//                                   a woman at a hair station, "makeup": a
//                                   woman at a make-up station, "male": a
//                                   man, "wardrobe": anyone) as its station
//                                   would, so that the level opens that
//                                   game; whether one did
//   game_probe.breakStation(kind) breaks the first station of the kind
//                                   ("hair", "makeup", "wardrobe"), as its
//                                   uses would; whether one broke
//   game_probe.femaleMinigame()   { mode, hair, hairColor, eyes, lips,
//                                   wantedHair, wantedHairColor, wantedEyes,
//                                   wantedLips, mood, timeLeft, finished } of
//                                   the open hair and makeup game (mode 0
//                                   hair, 1 makeup), or nil
//   game_probe.setComic(n)        the comic the comic screen shows when it
//                                   opens next, as the game's flows choose it
//   game_probe.comic()            the comic the game's flows chose last
//   game_probe.texts()            the level's floating texts shown now (the
//                                   points and words where something
//                                   scored), oldest first, each { id, text,
//                                   x, y }: `id` the same while the text
//                                   rises, the middle in screen points; nil
//                                   without a level
// Game states and profile values are the UI script's own (GetState,
// gsw_getCurrentUserInt/String).
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <lua.hpp>

#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_text.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/level/cls_end_game_level.h"
#include "game/level/cls_level.h"
#include "game/scene/cls_object_maker.h"
#include "game/level/cls_tutorial_level.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_fan.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_monitor_note.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "gui/wnd_credits.h"
#include "gui/wnd_meta_map.h"
#include "minigame/wnd_minigame_female.h"
#include "e2e/probe_support.h"
#include "program_symbols.h"
#include "razu5/application/swt_application.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/texture.h"
#include "zv/text_graphic.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"

namespace {

using e2eprobe::BoundObject;
using e2eprobe::SetBool;
using e2eprobe::SetField;

template <class Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(ProgramSymbol(name));
}

QL51::TWindowManager* Windows() {
  static const auto instance = Lookup<QL51::TWindowManager* (*)()>("_ZN4QL5114TWindowManager11GetInstanceEv");
  return instance ? instance() : nullptr;
}

// The window as that class (or one derived from it), else null; `classId`
// names the class's identity function.
template <class T>
T* Cast(QL51::TWindow* window, const char* classId) {
  const auto id = Lookup<QL51::TClassId (*)()>(classId);
  return window && id && window->IsKindOf(id()) ? static_cast<T*>(window) : nullptr;
}

QL51::TText* AsText(QL51::TWindow* window) { return Cast<QL51::TText>(window, "_ZN4QL515TText7ClassIdEv"); }

QL51::TWindow* Child(QL51::TWindow* root, const std::string& name) {
  for (QL51::TWindow* child : root->GetChildren()) {
    if (!child) continue;
    if (name == child->GetName().get_utf8()) return child;
    if (QL51::TWindow* found = Child(child, name)) return found;
  }
  return nullptr;
}

QL51::TWindow* OpenWindow(const std::string& name) {
  QL51::TWindowManager* windows = Windows();
  if (!windows) return nullptr;
  for (QL51::TModalWindow* modal : windows->GetModalStack()) {
    if (!modal) continue;
    if (name == modal->GetName().get_utf8()) return modal;
    if (QL51::TWindow* window = Child(modal, name)) return window;
  }
  return nullptr;
}

// As the window library computes them.
QL51::TRect ScreenRect(const QL51::TWindow* window) {
  QL51::TRect rect = window->GetRect();
  for (const QL51::TWindow* parent = window->GetParent(); parent; parent = parent->GetParent()) {
    rect.left += parent->GetRect().left;
    rect.right += parent->GetRect().left;
    rect.top += parent->GetRect().top;
    rect.bottom += parent->GetRect().top;
  }
  return rect;
}

bool Enabled(const QL51::TWindow* window) {
  const uint32_t shown = QL51::TWindow::kEnabled | QL51::TWindow::kVisible;
  for (const QL51::TWindow* w = window; w; w = w->GetParent()) {
    if ((w->GetFlags() & shown) != shown) return false;
    if (w->GetFlags() & QL51::TWindow::kModalRoot) return true;
  }
  return false;
}

// The window's own text window, or its first child that is one.
QL51::TText* ShownTextWindow(QL51::TWindow* window) {
  if (QL51::TText* plain = AsText(window)) return plain;
  for (QL51::TWindow* child : window->GetChildren()) {
    if (QL51::TText* plain = AsText(child)) return plain;
  }
  return nullptr;
}

std::string ShownText(QL51::TWindow* window) {
  // A framework text's words, without the outline its border draws them in.
  if (const swtCustomText* custom = Cast<swtCustomText>(window, "_ZN13swtCustomText7ClassIdEv")) {
    return custom->getText().get_utf8();
  }
  const QL51::TText* text = ShownTextWindow(window);
  return text ? text->GetText().get_utf8() : std::string();
}

// Whether the laid-out lines of the window's text fit its text window: all
// of them within its height, none wider than it.
bool TextWhole(QL51::TWindow* window) {
  const QL51::TText* text = ShownTextWindow(window);
  const QL51::TTextGraphic* graphic = text ? text->GetTextGraphic() : nullptr;
  if (!graphic) return true;
  if (graphic->GetTotalHeight() > text->GetWindowHeight()) return false;
  for (const auto& line : graphic->GetLines()) {
    if (!line->mRuns.empty() && line->mRuns.back().mXEnd - line->mRuns.front().mX > text->GetWindowWidth()) {
      return false;
    }
  }
  return true;
}

int TopModal(lua_State* L) {
  QL51::TWindowManager* windows = Windows();
  QL51::TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
  if (!top) return 0;
  lua_pushstring(L, top->GetName().get_utf8());
  return 1;
}

int Modals(lua_State* L) {
  QL51::TWindowManager* windows = Windows();
  std::string names;
  if (windows) {
    const std::vector<QL51::TModalWindow*>& stack = windows->GetModalStack();
    // The stack holds the top first.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (!*it) continue;
      names += (names.empty() ? "" : " > ") + std::string((*it)->GetName().get_utf8());
    }
  }
  lua_pushstring(L, names.c_str());
  return 1;
}

int DrawnModals(lua_State* L) {
  using Drawn = std::vector<QL51::TModalWindow*> (*)(const QL51::TWindowManager*);
  static const auto drawn = Lookup<Drawn>("_ZNK4QL5114TWindowManager11DrawnModalsEv");
  QL51::TWindowManager* windows = Windows();
  std::string names;
  if (windows && drawn) {
    for (QL51::TModalWindow* modal : drawn(windows)) {
      if (modal) names += (names.empty() ? "" : " > ") + std::string(modal->GetName().get_utf8());
    }
  }
  lua_pushstring(L, names.c_str());
  return 1;
}

int Window(lua_State* L) {
  const std::string path = luaL_checkstring(L, 1);
  const size_t slash = path.find('/');
  QL51::TWindow* window = OpenWindow(path.substr(0, slash));
  if (window && slash != std::string::npos) window = Child(window, path.substr(slash + 1));
  if (!window) return 0;
  swtCustomButton* button = Cast<swtCustomButton>(window, "_ZN15swtCustomButton7ClassIdEv");
  const QL51::TRect rect = ScreenRect(window);
  lua_newtable(L);
  SetBool(L, "visible", window->GetFlags() & QL51::TWindow::kVisible);
  SetBool(L, "enabled", Enabled(window));
  SetBool(L, "on", button && button->getOn());
  SetField(L, "left", rect.left);
  SetField(L, "top", rect.top);
  SetField(L, "right", rect.right);
  SetField(L, "bottom", rect.bottom);
  lua_pushstring(L, ShownText(window).c_str());
  lua_setfield(L, -2, "text");
  SetBool(L, "whole", TextWhole(window));
  return 1;
}

bool ShownUpToModal(const QL51::TWindow* window) {
  for (const QL51::TWindow* w = window; w; w = w->GetParent()) {
    if (!(w->GetFlags() & QL51::TWindow::kVisible)) return false;
    if (w->GetFlags() & QL51::TWindow::kModalRoot) return true;
  }
  return true;
}

void AddWindows(lua_State* L, int& n, const std::string& modal, QL51::TWindow* window) {
  const QL51::TRect rect = ScreenRect(window);
  int drawnRight = rect.right, drawnBottom = rect.bottom;
  if (QL51::TImage* image = Cast<QL51::TImage>(window, "_ZN4QL516TImage7ClassIdEv")) {
    if (const auto& texture = image->GetTexture()) {
      float w = float(texture->GetWidth()) * image->GetScale(), h = float(texture->GetHeight()) * image->GetScale();
      if (image->IsRotated()) std::swap(w, h);
      drawnRight = rect.left + int(w + 0.5f);
      drawnBottom = rect.top + int(h + 0.5f);
    }
  }
  lua_newtable(L);
  lua_pushstring(L, modal.c_str());
  lua_setfield(L, -2, "modal");
  lua_pushstring(L, window->GetName().get_utf8());
  lua_setfield(L, -2, "name");
  lua_pushstring(L, window->GetTypeName().get_utf8());
  lua_setfield(L, -2, "type");
  SetBool(L, "shown", ShownUpToModal(window));
  SetField(L, "left", rect.left);
  SetField(L, "top", rect.top);
  SetField(L, "right", rect.right);
  SetField(L, "bottom", rect.bottom);
  SetField(L, "drawnRight", drawnRight);
  SetField(L, "drawnBottom", drawnBottom);
  if (QL51::TText* text = AsText(window)) {
    lua_pushstring(L, text->GetText().get_utf8());
    lua_setfield(L, -2, "text");
  }
  lua_rawseti(L, -2, ++n);
  // A modal window inside another is listed as a modal of its own.
  for (QL51::TWindow* child : window->GetChildren()) {
    if (child && !(child->GetFlags() & QL51::TWindow::kModalRoot)) AddWindows(L, n, modal, child);
  }
}

int AllWindows(lua_State* L) {
  QL51::TWindowManager* windows = Windows();
  lua_newtable(L);
  if (!windows) return 1;
  int n = 0;
  const std::vector<QL51::TModalWindow*>& stack = windows->GetModalStack();
  for (auto modal = stack.rbegin(); modal != stack.rend(); ++modal) {
    if (*modal) AddWindows(L, n, (*modal)->GetName().get_utf8(), *modal);
  }
  return 1;
}

int MetaMap(lua_State* L) {
  const wndMetaMap* map = Cast<wndMetaMap>(OpenWindow("wndMetaMap"), "_ZN10wndMetaMap7ClassIdEv");
  if (!map) return 0;
  lua_newtable(L);
  SetField(L, "selected", map->getSelectedLevel());
  SetField(L, "balloon", map->getBalloonMode());
  SetBool(L, "unlock", map->isUnlockPending());
  SetBool(L, "metagame", map->isMetagameOpened());
  SetBool(L, "trophy", map->isTrophyShown());
  return 1;
}

int SoundPlaying(lua_State* L) {
  const swtString name(luaL_checkstring(L, 1));
  static swtApplication** application = Lookup<swtApplication**>("_ZN14swtApplication9mInstanceE");
  static const auto isPlaying =
      Lookup<bool (*)(swtSoundManager*, swtString)>("_ZN15swtSoundManager9isPlayingE9swtString");
  swtSoundManager* sounds = application && *application ? (*application)->getSoundManager() : nullptr;
  lua_pushboolean(L, sounds && isPlaying && isPlaying(sounds, name));
  return 1;
}

using e2eprobe::Game;

// ---- The score events a story level books. The level's booking function
// is virtual, and every caller reaches it through one of two slots of
// clsLevel's table of virtual functions: the level's own and the one it
// fills for the stations' interface (a thunk that adjusts the object).
// Both slots are pointed at a recorder that notes the event and calls the
// function the slot held. The bonus and end-game levels have tables of
// their own and are not recorded.
using Booking = int (*)(void*, eScoreEvents, float, int);
Booking gLevelBooking = nullptr;
Booking gFloorBooking = nullptr;
const clsLevel* gEventsLevel = nullptr;
int gEventsPlayTime = 0;
std::vector<int> gEvents;

void Note(const clsLevel* level, eScoreEvents event) {
  // A level made again (a restart) may take the freed one's address; its
  // clock starts from 0 again.
  if (level != gEventsLevel || level->getPlayTime() < gEventsPlayTime) gEvents.clear();
  gEventsLevel = level;
  gEventsPlayTime = level->getPlayTime();
  gEvents.push_back(int(event));
}

int BookedByLevel(void* level, eScoreEvents event, float factor, int value) {
  Note(static_cast<clsLevel*>(level), event);
  return gLevelBooking(level, event, factor, value);
}

int BookedByFloor(void* floor, eScoreEvents event, float factor, int value) {
  Note(static_cast<clsLevel*>(static_cast<clsFloorLevel*>(floor)), event);
  return gFloorBooking(floor, event, factor, value);
}

// The table's page stays writable: the test's run ends with the program.
void Patch(void** slot, void* value) {
  const long page = sysconf(_SC_PAGESIZE);
  void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(slot) & ~uintptr_t(page - 1));
  if (mprotect(start, size_t(page), PROT_READ | PROT_WRITE) == 0) *slot = value;
}

void HookScoreEvents() {
  void** table = static_cast<void**>(ProgramSymbol("_ZTV8clsLevel"));
  const size_t slots = ProgramSymbolSize("_ZTV8clsLevel") / sizeof(void*);
  void* booking = ProgramSymbol("_ZN8clsLevel16selectScoreEventE12eScoreEventsfi");
  // The offset of the stations' interface inside a level names its thunk.
  alignas(clsLevel) static char sample[sizeof(clsLevel)];
  clsLevel* level = reinterpret_cast<clsLevel*>(sample);
  const long offset = reinterpret_cast<char*>(static_cast<clsFloorLevel*>(level)) - sample;
  const std::string thunkName = "_ZThn" + std::to_string(offset) + "_N8clsLevel16selectScoreEventE12eScoreEventsfi";
  void* thunk = ProgramSymbol(thunkName.c_str());
  if (!table || !booking || !thunk) return;
  for (size_t i = 0; i < slots; ++i) {
    if (table[i] == booking) {
      gLevelBooking = reinterpret_cast<Booking>(booking);
      Patch(&table[i], reinterpret_cast<void*>(&BookedByLevel));
    } else if (table[i] == thunk) {
      gFloorBooking = reinterpret_cast<Booking>(thunk);
      Patch(&table[i], reinterpret_cast<void*>(&BookedByFloor));
    }
  }
}

float ObjectX(const clsObject* object) {
  static const auto getX = Lookup<float (*)(const clsObject*)>("_ZNK9clsObject4getXEv");
  return getX ? getX(object) : 0;
}

float ObjectY(const clsObject* object) {
  static const auto getY = Lookup<float (*)(const clsObject*)>("_ZNK9clsObject4getYEv");
  return getY ? getY(object) : 0;
}

// One entry of floor(): the object's centre in screen points (two pixels a
// point).
void AddThing(lua_State* L, int& n, const std::string& what, const clsObject* object, int state = -1,
              int colour = -1, int halfHearts = -1) {
  if (!object) return;
  lua_newtable(L);
  lua_pushstring(L, what.c_str());
  lua_setfield(L, -2, "what");
  SetField(L, "x", int(ObjectX(object)) / 2);
  SetField(L, "y", int(ObjectY(object)) / 2);
  SetField(L, "w", int(object->getHalfWidth()));
  SetField(L, "h", int(object->getHalfHeight()));
  SetField(L, "state", state);
  SetField(L, "colour", colour);
  SetField(L, "hearts", halfHearts);
  lua_rawseti(L, -2, ++n);
}

template <class T>
void AddAll(lua_State* L, int& n, const char* what, const std::vector<T*>& things) {
  for (const T* thing : things) AddThing(L, n, what, thing);
}

clsLevel* PlayedLevel(lua_State* L) {
  gmSpindrell* game = Game(L);
  // Every level object the game makes is a clsLevel.
  return game ? static_cast<clsLevel*>(game->getLevelObject()) : nullptr;
}

int Level(lua_State* L) {
  gmSpindrell* game = Game(L);
  clsLevel* level = PlayedLevel(L);
  if (!level) return 0;
  lua_newtable(L);
  SetField(L, "location", game->getLocationData()->id);
  SetField(L, "index", level->getLevelIndex());
  SetField(L, "playTime", level->getPlayTime());
  SetBool(L, "ending", level->isLevelEnding());
  SetBool(L, "cancelled", level->isLevelCancelled());
  SetBool(L, "goal", level->isGoalReached());
  SetBool(L, "expert", level->isExpertReached());
  SetField(L, "score", game->getLevelResult().score);
  SetField(L, "scenes", level->getSceneCount());
  SetField(L, "scene", level->getCurrentSceneId());
  SetField(L, "set", level->getSceneSet() ? level->getSceneSet()->getState() : -1);
  SetField(L, "dodir", level->getAuntDodir() ? level->getAuntDodir()->getState() : -1);
  SetField(L, "hungryman", level->getHungryman() ? level->getHungryman()->getState() : -1);
  SetField(L, "queue", level->getDorov() ? level->getDorov()->getActionCount() : 0);
  SetField(L, "refused", level->getRefusedTouchSigns().getRefusedCount());
  // What the heroine will hold once her queued errands are done, and how
  // many actors they serve.
  // The level's own struct, private to it, laid out alike.
  struct HeldAfterErrands {
    int scripts = 0, food = 0, drinks = 0, onions = 0, others = 0;
    std::vector<const clsSceneActor*> served;
  };
  using Held = HeldAfterErrands (*)(clsLevel*);
  static const auto held = Lookup<Held>("_ZN8clsLevel24heroineHoldsAfterErrandsEv");
  if (held) {
    const HeldAfterErrands after = held(level);
    SetField(L, "heldScripts", after.scripts);
    SetField(L, "heldFood", after.food);
    SetField(L, "heldDrinks", after.drinks);
    SetField(L, "heldOnions", after.onions);
    SetField(L, "heldOthers", after.others);
    SetField(L, "served", int(after.served.size()));
  }
  lua_newtable(L);
  if (gEventsLevel == level) {
    for (size_t i = 0; i < gEvents.size(); ++i) {
      lua_pushnumber(L, gEvents[i]);
      lua_rawseti(L, -2, int(i + 1));
    }
  }
  lua_setfield(L, -2, "events");
  return 1;
}

int Studio(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return 0;
  static const int32_t* heroine = static_cast<const int32_t*>(ProgramSymbol("_ZN13clsSceneDorov5LEVELE"));
  std::string makers, furnitures;
  for (const dtSceneriesItems& item : game->getLocationData()->scenery.items) {
    if (item.level == -1) continue;
    makers += (makers.empty() ? "" : ", ") + std::string(item.name.get_utf8()) + " " + std::to_string(item.level);
  }
  for (const dtSceneriesFurnitures& furniture : game->getLocationData()->scenery.furnitures) {
    furnitures += (furnitures.empty() ? "" : ", ") + std::string(furniture.name.get_utf8()) + " " +
                  std::to_string(furniture.level);
  }
  lua_newtable(L);
  SetField(L, "heroine", heroine ? *heroine : -1);
  lua_pushstring(L, makers.c_str());
  lua_setfield(L, -2, "makers");
  lua_pushstring(L, furnitures.c_str());
  lua_setfield(L, -2, "furnitures");
  return 1;
}

int EndGame(lua_State* L) {
  const clsEndGameLevel* level = BoundObject<clsEndGameLevel>(L, "gfn_isEndGameLevel");
  if (!level) return 0;
  lua_newtable(L);
  SetBool(L, "finale", level->isFinale());
  SetField(L, "step", level->getFinaleStep());
  SetBool(L, "endRequested", level->isEndRequested());
  const wndCredits* credits = level->getCredits();
  SetBool(L, "creditsFinished", credits && credits->isFinish());
  SetField(L, "creditsScroll", credits ? credits->getScroll() : -1);
  return 1;
}

int SeatForMinigame(lua_State* L) {
  const std::string kind = luaL_checkstring(L, 1);
  const std::string name = luaL_optstring(L, 2, "");
  clsLevel* level = PlayedLevel(L);
  const bool woman = kind == "female" || kind == "makeup";
  const char* seat = woman            ? "_ZN21clsActorMinigameSeats6femaleE"
                     : kind == "male" ? "_ZN21clsActorMinigameSeats4maleE"
                                      : "_ZN21clsActorMinigameSeats8wardrobeE";
  auto** slot = static_cast<clsSceneActor**>(ProgramSymbol(seat));
  auto* hairMode = static_cast<bool*>(ProgramSymbol("_ZN21clsActorMinigameSeats21femaleHairStationModeE"));
  bool seated = false;
  if (level && slot) {
    for (clsSceneActor* actor : level->getActors()) {
      const dtActors* data = actor ? actor->getDataActor() : nullptr;
      if (!data) continue;
      if ((woman && data->genre != 0) || (kind == "male" && data->genre == 0)) continue;
      if (!name.empty() && name != data->name.get_utf8()) continue;
      *slot = actor;
      if (woman && hairMode) *hairMode = kind == "female";
      seated = true;
      break;
    }
  }
  lua_pushboolean(L, seated);
  return 1;
}

int BreakStation(lua_State* L) {
  const std::string kind = luaL_checkstring(L, 1);
  clsLevel* level = PlayedLevel(L);
  clsFurniture* station = nullptr;
  if (level && kind == "hair" && !level->getHairStations().empty()) station = level->getHairStations().front();
  if (level && kind == "makeup" && !level->getMakeupStations().empty()) station = level->getMakeupStations().front();
  if (level && kind == "wardrobe" && !level->getWardrobes().empty()) station = level->getWardrobes().front();
  if (station && !station->isBreak()) station->setBreak();
  lua_pushboolean(L, station != nullptr);
  return 1;
}

// What the floor shows of an actor's service: where it stands (`place`,
// the kind of its place, -1 for none), whether it waits for the heroine
// (`waiting`), is busy (`working`), shows its hearts (`shown`), is a star,
// wears the slate of the scene on the board (`slate`).
void AddActorService(lua_State* L, clsSceneActor* actor) {
  static const auto placeKind = Lookup<int (*)(const clsSceneActor*)>("_ZNK13clsSceneActor9placeKindEv");
  static const auto waiting = Lookup<bool (*)(clsSceneActor*)>("_ZN13clsSceneActor14waitingForHelpEv");
  static const auto shown = Lookup<bool (*)(const clsPerson*)>("_ZNK9clsPerson12isShowHeartsEv");
  SetField(L, "place", placeKind ? placeKind(actor) : -1);
  SetBool(L, "waiting", waiting && waiting(actor));
  SetBool(L, "working", actor->isWorking());
  SetBool(L, "shown", shown && shown(actor));
  SetBool(L, "star", actor->isStarActor());
  // The slate over her head: her scene is the one the board shows.
  clsLevel* level = PlayedLevel(L);
  SetBool(L, "slate", level && actor->getSlateIcon() && actor->getAssignedSceneId() != -1 &&
                          level->getCurrentMonitorsScene() == actor->getAssignedSceneId());
}

// Stations and chairs: `state` 1 when free to use (0 taken or broken),
// `colour` 1 when broken.
template <class T>
void AddFurniture(lua_State* L, int& n, const char* what, const std::vector<T*>& things) {
  for (T* thing : things) {
    clsFurniture* furniture = thing;
    AddThing(L, n, what, furniture, furniture->isFreeToUse() ? 1 : 0, furniture->isBreak() ? 1 : 0);
  }
}

int Floor(lua_State* L) {
  clsLevel* level = PlayedLevel(L);
  if (!level) return 0;
  lua_newtable(L);
  int n = 0;
  for (const clsSceneActor* actor : level->getActors()) {
    AddThing(L, n, "actor", actor, actor->getState(), actor->getColor() ? actor->getColor()->id : -1,
             actor->getHalfHearts());
    lua_rawgeti(L, -1, n);
    SetField(L, "role", actor->getDataRol() ? actor->getDataRol()->id : -1);
    SetField(L, "actor", actor->getDataActor() ? actor->getDataActor()->id : -1);
    lua_pushstring(L, actor->getDataActor() ? actor->getDataActor()->name.get_utf8() : "");
    lua_setfield(L, -2, "name");
    static const auto visible = Lookup<bool (*)(const clsObject*)>("_ZNK9clsObject9isVisibleEv");
    SetBool(L, "visible", !visible || visible(actor));
    AddActorService(L, const_cast<clsSceneActor*>(actor));
    lua_pop(L, 1);
  }
  for (const clsObjectColor* script : level->getScripts()) {
    AddThing(L, n, "script", script, -1, script->getColor() ? script->getColor()->id : -1);
  }
  // A prop's state: 1 while the scene on the set wants it (its outline
  // blinks there), else 0.
  static const auto needProp = Lookup<bool (*)(clsSceneSet*, clsObject*)>("_ZN11clsSceneSet8needPropEP9clsObject");
  for (const clsObject* prop : level->getProps()) {
    clsSceneSet* set = level->getSceneSet();
    const bool wanted = set && needProp && needProp(set, const_cast<clsObject*>(prop));
    AddThing(L, n, std::string("prop ") + prop->getName().get_utf8(), prop, wanted ? 1 : 0);
  }
  if (const clsSceneSet* set = level->getSceneSet()) AddThing(L, n, "set", set, set->getState());
  AddThing(L, n, "camera", level->getCamera());
  if (const clsSceneHungryman* man = level->getHungryman()) AddThing(L, n, "hungryman", man, man->getState());
  if (const clsSceneAuntDodir* dodir = level->getAuntDodir()) AddThing(L, n, "dodir", dodir, dodir->getState());
  AddThing(L, n, "heroine", level->getDorov());
  AddFurniture(L, n, "waitchair", level->getWaitChairs());
  AddFurniture(L, n, "hair", level->getHairStations());
  AddFurniture(L, n, "makeup", level->getMakeupStations());
  AddFurniture(L, n, "wardrobe", level->getWardrobes());
  static const auto prepared = Lookup<int (*)(const clsObjectMaker*)>("_ZNK14clsObjectMaker12itemPreparedEv");
  for (const clsObjectMaker* maker : level->getMakers()) {
    const int kind = maker->itemMakeType();
    // Its state the items waiting beside it, its colour the batch's time
    // left (0 when none runs).
    AddThing(L, n, kind == SCENE_ITEM_FOOD ? "foodmaker" : kind == SCENE_ITEM_DRINK ? "drinkmaker" : "onionmaker", maker,
             prepared ? prepared(maker) : -1, maker->getTimer());
  }
  AddAll(L, n, "garbage", level->getGarbageCans());
  AddFurniture(L, n, "actorchair", level->getActorChairs());
  AddFurniture(L, n, "starchair", level->getStarChairs());
  for (const clsSceneCritic* critic : level->getCritics()) AddThing(L, n, "critic", critic, critic->getState());
  for (const clsSceneFan* fan : level->getFans()) {
    AddThing(L, n, "fan", fan, fan->isServed() || fan->isLeaving() ? 1 : 0, fan->getActorId());
  }
  return 1;
}

// The notes as the board draws them. Every monitor object the level
// registers is a note (clsLevel::addItem makes them so).
int Notes(lua_State* L) {
  clsLevel* level = PlayedLevel(L);
  gmSpindrell* game = Game(L);
  if (!level || !game) return 0;
  static const auto visible = Lookup<bool (*)(const clsObject*)>("_ZNK9clsObject9isVisibleEv");
  static const auto look = Lookup<swtString (*)(const clsObject*)>("_ZNK9clsObject19getCurrentAnimationEv");
  // The screen is the bottom modal window's rectangle, in pixels.
  int screenW = 960, screenH = 640;
  if (QL51::TWindowManager* windows = Windows()) {
    const std::vector<QL51::TModalWindow*>& stack = windows->GetModalStack();
    if (!stack.empty() && stack.back()) {
      const QL51::TRect rect = ScreenRect(stack.back());
      screenW = rect.right - rect.left;
      screenH = rect.bottom - rect.top;
    }
  }
  lua_newtable(L);
  int n = 0;
  const clsSceneMonitor* board = level->getMonitor();
  if (!board) return 1;
  for (const clsSceneMonitor::MONITOR& entry : board->getMonitors()) {
    const clsMonitorNote* note = static_cast<const clsMonitorNote*>(entry.object);
    // A note stands on the middle of its foot.
    const float footX = ObjectX(note), footY = ObjectY(note);
    const float w = note->getHalfWidth() * 2, h = note->getHalfHeight() * 2;
    const bool onScreen = footX + w / 2 > 0 && footX - w / 2 < screenW && footY > 0 && footY - h < screenH;
    const std::string shown = look ? look(note).get_utf8() : std::string();
    const int actorId = note->getCastActorId();
    const dtActors* actor = nullptr;
    for (const dtActors& record : game->dataActors) {
      if (record.id == actorId && actorId >= 0) actor = &record;
    }
    lua_newtable(L);
    SetField(L, "x", int(footX) / 2);
    SetField(L, "y", int(footY - h / 2) / 2);
    SetField(L, "w", int(w) / 2);
    SetField(L, "h", int(h) / 2);
    SetBool(L, "drawn", (!visible || visible(note)) && onScreen);
    SetField(L, "actor", actor ? actorId : -1);
    lua_pushstring(L, actor ? actor->name.get_utf8() : "");
    lua_setfield(L, -2, "name");
    const auto endsWith = [&shown](const std::string& tail) {
      return shown.size() >= tail.size() && shown.compare(shown.size() - tail.size(), tail.size(), tail) == 0;
    };
    lua_pushstring(L, endsWith("_ok") ? "ticked" : endsWith("_off") ? "gone" : "waiting");
    lua_setfield(L, -2, "look");
    SetBool(L, "star", shown.compare(0, 11, "postit_star") == 0);
    lua_rawseti(L, -2, ++n);
  }
  return 1;
}

// Whether the window and every window it lies in are shown.
bool ShownOnScreen(const QL51::TWindow* window) {
  for (const QL51::TWindow* w = window; w; w = w->GetParent()) {
    if (!(w->GetFlags() & QL51::TWindow::kVisible)) return false;
  }
  return window != nullptr;
}

void AddTutorialButtons(lua_State* L, int& n, const clsTutorialLevel* tutorial, const char* which) {
  if (!tutorial) return;
  for (const TUTORIAL_OBJECT& object : tutorial->getObjects()) {
    if (object.type != TUTORIAL_OBJECT_BUTTON || !ShownOnScreen(object.window)) continue;
    const QL51::TRect rect = ScreenRect(object.window);
    lua_newtable(L);
    lua_pushstring(L, which);
    lua_setfield(L, -2, "tutorial");
    lua_pushstring(L, object.name.get_utf8());
    lua_setfield(L, -2, "name");
    lua_pushstring(L, ShownText(object.window).c_str());
    lua_setfield(L, -2, "text");
    SetField(L, "x", (rect.left + rect.right) / 4);
    SetField(L, "y", (rect.top + rect.bottom) / 4);
    static const auto stepOf = Lookup<int (*)(const clsTutorialLevel*)>("_ZNK16clsTutorialLevel16getCurrentStepIdEv");
    SetField(L, "step", stepOf ? stepOf(tutorial) : -1);
    // The panel the button stands on, in screen pixels.
    if (const QL51::TWindow* panel = object.window->GetParent()) {
      const QL51::TRect on = ScreenRect(panel);
      SetField(L, "panelLeft", on.left);
      SetField(L, "panelTop", on.top);
      SetField(L, "panelRight", on.right);
      SetField(L, "panelBottom", on.bottom);
    }
    lua_rawseti(L, -2, ++n);
  }
}

int Tutorial(lua_State* L) {
  clsLevel* level = PlayedLevel(L);
  if (!level) return 0;
  static const auto lessonOf =
      Lookup<const clsTutorialLevel* (*)(const clsLevel*, eTutorialLesson)>("_ZNK8clsLevel9getLessonE15eTutorialLesson");
  lua_newtable(L);
  int n = 0;
  AddTutorialButtons(L, n, level->getMainTutorial(), "main");
  const struct {
    eTutorialLesson lesson;
    const char* name;
  } lessons[] = {{eTutorialLesson::GARBAGE, "garbage"},
                 {eTutorialLesson::HANDS_FULL, "handsfull"},
                 {eTutorialLesson::HALF_HEART, "half_heart"},
                 {eTutorialLesson::ONION, "onion"},
                 {eTutorialLesson::MINIGAME, "minigame"}};
  for (const auto& lesson : lessons) {
    if (lessonOf) AddTutorialButtons(L, n, lessonOf(level, lesson.lesson), lesson.name);
  }
  return 1;
}

int Result(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return 0;
  const gmLevelResult& r = game->getLevelResult();
  lua_newtable(L);
  const struct {
    const char* name;
    int value;
  } fields[] = {
      {"score", r.score},
      {"scoreScenesShots", r.scoreScenesShots},
      {"scenesShots", r.scenesShots},
      {"scoreColorMatch", r.scoreColorMatch},
      {"colorCombos", r.colorCombos},
      {"maxColorCombo", r.maxColorCombo},
      {"scoreChaining", r.scoreChaining},
      {"scoreExtras", r.scoreExtras},
      {"scoreUnhappyActors", r.scoreUnhappyActors},
      {"unhappyActors", r.unhappyActors},
      {"scoreScenesLost", r.scoreScenesLost},
      {"scenesLost", r.scenesLost},
      {"juiceDelivered", r.juiceDelivered},
      {"happyFans", r.happyFans},
      {"goal", r.goal},
      {"expertGoal", r.expertGoal},
  };
  for (const auto& field : fields) SetField(L, field.name, field.value);
  return 1;
}

int FemaleMinigame(lua_State* L) {
  const wndMinigameFemale* game =
      Cast<wndMinigameFemale>(OpenWindow("wndMinigameFemale"), "_ZN17wndMinigameFemale7ClassIdEv");
  if (!game) return 0;
  lua_newtable(L);
  const struct {
    const char* name;
    int value;
  } fields[] = {
      {"mode", game->getMode()},
      {"hair", game->getHair()},
      {"hairColor", game->getHairColor()},
      {"eyes", game->getEyes()},
      {"lips", game->getLips()},
      {"wantedHair", game->getWantedHair()},
      {"wantedHairColor", game->getWantedHairColor()},
      {"wantedEyes", game->getWantedEyes()},
      {"wantedLips", game->getWantedLips()},
      {"mood", game->getMood()},
      {"timeLeft", game->getTimeLeft()},
  };
  for (const auto& field : fields) SetField(L, field.name, field.value);
  SetBool(L, "finished", game->isFinished());
  return 1;
}

// Chooses the comic the comic screen shows next, as the game's flows do
// before they open it.
int SetComic(lua_State* L) {
  static int* const comic = Lookup<int*>("_ZN8wndComic12currentComicE");
  if (!comic) return luaL_error(L, "no comic number in the program");
  *comic = static_cast<int>(luaL_checkinteger(L, 1));
  return 0;
}

// The bytes of pictures decoded ahead and not taken yet.
int PicturesHeld(lua_State* L) {
  static const auto held = Lookup<size_t (*)()>("_ZN4QL5117TPictureReadAhead9HeldBytesEv");
  if (!held) return luaL_error(L, "no pictures read ahead in the program");
  lua_pushnumber(L, static_cast<lua_Number>(held()));
  return 1;
}

int Comic(lua_State* L) {
  static int* const comic = Lookup<int*>("_ZN8wndComic12currentComicE");
  if (!comic) return luaL_error(L, "no comic number in the program");
  lua_pushinteger(L, *comic);
  return 1;
}

int Texts(lua_State* L) {
  clsLevel* level = PlayedLevel(L);
  if (!level) return 0;
  lua_newtable(L);
  int n = 0;
  for (const clsText* text : level->getTexts()) {
    QL51::TText* window = text ? text->getWindow() : nullptr;
    if (!window) continue;
    const QL51::TRect rect = ScreenRect(window);
    lua_newtable(L);
    lua_pushnumber(L, lua_Number(reinterpret_cast<uintptr_t>(text) & ((uintptr_t(1) << 48) - 1)));
    lua_setfield(L, -2, "id");
    lua_pushstring(L, window->GetText().get_utf8());
    lua_setfield(L, -2, "text");
    SetField(L, "x", (rect.left + rect.right) / 4);
    SetField(L, "y", (rect.top + rect.bottom) / 4);
    lua_rawseti(L, -2, ++n);
  }
  return 1;
}

}  // namespace

extern "C" int luaopen_package(lua_State* L) {
  static const bool hooked = (HookScoreEvents(), true);
  (void)hooked;
  static const luaL_Reg functions[] = {
      {"topModal", TopModal},         {"modals", Modals},     {"window", Window}, {"windows", AllWindows},
      {"drawnModals", DrawnModals},
      {"metaMap", MetaMap},           {"soundPlaying", SoundPlaying}, {"level", Level},   {"floor", Floor},
      {"notes", Notes},
      {"endGame", EndGame},           {"studio", Studio},
      {"result", Result},             {"tutorial", Tutorial}, {"femaleMinigame", FemaleMinigame},
      {"seatForMinigame", SeatForMinigame}, {"breakStation", BreakStation}, {"setComic", SetComic}, {"comic", Comic},
      {"picturesHeld", PicturesHeld}, {"texts", Texts},
      {nullptr, nullptr},
  };
  return e2eprobe::OpenProbe(L, "game_probe", functions);
}
