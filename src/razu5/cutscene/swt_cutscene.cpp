/*
 * Plays one XML cutscene: loading turns its records into objects and its key frames into timers,
 * and each update advances the timeline before the objects. A timer that fires comes back through
 * timeLineKey to setActions, which hands the actions to the objects they name or to the player
 * itself. Timeline keys and data.keyFrames share their indices, so both must be filled from the
 * same data in the same order.
 */
#include "razu5/cutscene/swt_cutscene.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

#include "razu5/cutscene/swt_clouds.h"
#include "razu5/cutscene/swt_sound_cs.h"
#include "razu5/cutscene/swt_sprite_cs.h"
#include "razu5/cutscene/swt_text_cs.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"
#include "zv/tinyxml_loader.h"
#include "zv/window.h"

namespace {

// How many key frames deep a "continue" may jump from within the actions
// of a key frame it jumped to; each level fires a key frame from inside
// the one before.
const int kMaxNestedJumps = 256;

// Searches depth first, so the element may sit at any level and the first in document order wins;
// a null start, as from an empty document, gives null.
const TiXmlElement* findCutscene(const TiXmlElement* element) {
  for (; element; element = element->NextSiblingElement()) {
    if (element->ValueStr() == "Cutscene") return element;
    if (const TiXmlElement* inner = findCutscene(element->FirstChildElement())) return inner;
  }
  return nullptr;
}

}  // namespace

swtCutscene::swtCutscene() { init(); }

swtCutscene::swtCutscene(swtICutscene* owner, QL51::TWindow* shownWhenStopped) {
  init();
  listener = owner;
  window = shownWhenStopped;
  showWindow(window, false);
}

swtCutscene::~swtCutscene() {
  for (swtObjectCS* object : objects) delete object;
}

void swtCutscene::init() {
  listener = nullptr;
  window = nullptr;
  onFinish = nullptr;
  timeLine.reset(new swtTimeLine(this));
  timeLine->setKeyHandler(&swtITimeLine::timeLineKey);
  timeLine->setFinishHandler(&swtITimeLine::timeLineFinish);
  stopped = false;
  playing = false;
  speed = 1.0f;
}

bool swtCutscene::loadFromFile(const QL51::str& path) {
  // Texts were handed a pointer to data.textStyles, so the objects go before the data changes.
  free();
  TiXmlDocument document;
  const TiXmlElement* root = nullptr;
  if (QL51::zvLoadXmlFile(document, path, QL51::zvWriteWarning)) root = findCutscene(document.FirstChildElement());
  if (!root) {
    data.free();
    QL51::zvWriteWarning(QL51::str::getFormatted("cutscene %s cannot be read; it plays nothing", path));
    return false;
  }
  data.readFromXMLNode(root);
  if (data.fps == 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "cutscene %s has no frame rate; it plays at %u frames per second", path, kDefaultFps));
    frameTime = 1000 / kDefaultFps;
  } else {
    // Past 1000 frames per second a step would be 0 ms and nothing would move.
    frameTime = std::max(1000 / data.fps, 1u);
  }
  // Objects first: createObjects empties the timeline, and keys added before it would be lost.
  createObjects();
  setTimeLine();
  return true;
}

void swtCutscene::createObjects() {
  free();
  for (const stObject& record : data.objects) {
    const std::string type = record.type.get_utf8();
    swtObjectCS* object = nullptr;
    if (type == "sprite") {
      object = new swtSpriteCS(this);
    } else if (type == "clouds") {
      object = new swtClouds(this);
    } else if (type == "text") {
      swtTextCS* text = new swtTextCS(this);
      text->setTextStyleList(&data.textStyles);
      object = text;
    } else if (type == "sound") {
      object = new swtSoundCS(this);
    } else if (type == "particle") {
      object = new swtSpriteCS(this);
      // Must come before setData, which picks between particle file and texture by this flag.
      object->setParticle(true);
    }
    if (!object) continue;
    // An object whose resource is missing stays, showing nothing.
    object->setData(&record);
    objects.push_back(object);
  }
}

void swtCutscene::setTimeLine() {
  for (const stKeyFrame& key : data.keyFrames) timeLine->addKeyTimer(key.time);
}

void swtCutscene::start() {
  timeLine->start();
  playing = true;
}

void swtCutscene::update(unsigned int ms) {
  if (stopped) return;
  // A long frame slows the cutscene down rather than skipping key frames.
  const float product = float(std::min(ms, frameTime)) * speed;
  unsigned int scaled = 0;
  // At 30 frames per second a 50 ms frame counts as 33 ms, and speed 0.5 makes that 16. A negative
  // speed gives 0, and a huge product is capped because converting a float that is out of range is
  // undefined.
  if (product >= 4294967295.0f) scaled = 4294967295u;
  else if (product > 0) scaled = static_cast<unsigned int>(product);
  timeLine->update(scaled);
  for (swtObjectCS* object : objects) object->update(scaled);
}

void swtCutscene::draw() {
  for (swtObjectCS* object : objects) object->draw();
}

void swtCutscene::reset() {
  for (swtObjectCS* object : objects) object->setVisible(false);
}

void swtCutscene::stop() {
  showWindow(window, true);
  stopped = true;
}

// Does one of two things: a stopped cutscene just runs on from where it stands, while a running
// one hides its objects and jumps to the next key frame marked afterstop, or finishes if there is
// none. With the index at 2 and marks on 1 and 5, it goes to 5.
void swtCutscene::resume() {
  if (stopped) {
    showWindow(window, false);
    stopped = false;
    return;
  }
  for (swtObjectCS* object : objects) object->setVisible(false);
  for (size_t key = size_t(timeLine->getIndex()) + 1; key < data.keyFrames.size(); ++key) {
    if (data.keyFrames[key].afterstop) {
      go(unsigned(key));
      return;
    }
  }
  doFinish();
}

bool swtCutscene::go(unsigned int index) {
  if (!timeLine->go(index)) return false;
  // The timeline has already moved to the key here, so the result stays true though the key's
  // actions are dropped; the limit keeps a long chain from using up the stack.
  if (jumpDepth >= kMaxNestedJumps) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "cutscene %s jumps through more than %d key frames at once; key frame %u does not fire",
        data.name, kMaxNestedJumps, index));
    return true;
  }
  ++jumpDepth;
  setActions(index);
  --jumpDepth;
  return true;
}

bool swtCutscene::setActions(unsigned int index) {
  if (index >= data.keyFrames.size()) return false;
  std::vector<stAction>& actions = data.keyFrames[index].actions;
  // A "continue" among these actions fires the later key frame from inside this loop, which then
  // goes on with the rest of its own actions.
  for (size_t i = 0; i < actions.size(); ++i) {
    stAction& action = actions[i];
    // Objects are addressed by lower-case names only.
    action.object.downcase();
    if (action.object == QL51::str("system")) {
      setAction(&action);
    } else if (swtObjectCS* object = getObjectFromName(action.object)) {
      object->setAction(&action);
      object->start();
    }
  }
  return true;
}

bool swtCutscene::setAction(stAction* action) {
  action->function.downcase();
  return doAction(action->function);
}

bool swtCutscene::doAction(QL51::str function) {
  function.downcase();
  const std::string name = function.get_utf8();
  if (name == "continue") resume();
  else if (name == "stop") stop();
  else if (name == "skip") doFinish();
  else if (name != "nop") return false;
  return true;
}

// The handler can be called from inside the timeline's update, after which the player still walks
// its objects, so it must not delete the player.
void swtCutscene::doFinish() {
  playing = false;
  if (listener && onFinish) (listener->*onFinish)(this);
}

void swtCutscene::free() {
  for (swtObjectCS* object : objects) delete object;
  objects.clear();
  timeLine->clear();
}

// The first object wins when a name occurs twice; null makes setActions pass over the action.
swtObjectCS* swtCutscene::getObjectFromName(const QL51::str& name) {
  for (swtObjectCS* object : objects) {
    if (object->getData().name == name) return object;
  }
  return nullptr;
}

void swtCutscene::showWindow(QL51::TWindow* target, bool show) {
  if (!target) return;
  const uint32_t shown = QL51::TWindow::kEnabled | QL51::TWindow::kVisible;
  target->SetFlags(show ? target->GetFlags() | shown : target->GetFlags() & ~shown);
}

void swtCutscene::timeLineKey(swtTimeLine*, unsigned int index) { setActions(index); }

void swtCutscene::timeLineFinish(swtTimeLine*) { doFinish(); }
