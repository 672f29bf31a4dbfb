#include "razu5/cutscene/swt_time_line.h"

swtTimeLine::swtTimeLine(swtITimeLine* owner) : listener(owner) {}

void swtTimeLine::addKeyTimer(unsigned int time) { keys.push_back(time); }

void swtTimeLine::start() {
  index = 0;
  elapsed = 0;
  running = true;
}

bool swtTimeLine::update(unsigned int ms) {
  if (!running) return false;
  elapsed += ms;
  // Nothing to wait for: the end is now, so whoever waits for it goes on.
  if (keys.empty()) {
    doFinish();
    running = false;
    return true;
  }
  if (index >= keys.size()) return false;
  bool fired = false;
  while (index < keys.size() && elapsed >= keys[index]) {
    doKey(index);
    fired = true;
    // The handler may have moved the timeline (or emptied it).
    index = getIndex() + 1;
    if (index >= keys.size()) {
      doFinish();
      running = false;
      return true;
    }
  }
  return fired;
}

bool swtTimeLine::go(unsigned int key) {
  if (key >= keys.size()) return false;
  index = key;
  elapsed = keys[key];
  return true;
}

void swtTimeLine::clear() {
  keys.clear();
  index = 0;
  elapsed = 0;
  running = false;
}

void swtTimeLine::doKey(unsigned int key) {
  if (listener && keyHandler) (listener->*keyHandler)(this, key);
}

void swtTimeLine::doFinish() {
  if (listener && finishHandler) (listener->*finishHandler)(this);
}
