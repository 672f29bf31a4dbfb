#pragma once
// The clock of a cutscene: key times in the order they were added, fired one
// after the other as elapsed time reaches them, then the end. Keys are not
// sorted: a key whose time lies before its predecessor's fires right after
// it. A listener's key handler may move the timeline with go().

#include <cstddef>
#include <cstdint>
#include <vector>

class swtTimeLine;

class swtITimeLine {
 public:
  virtual ~swtITimeLine() = default;
  virtual void timeLineKey(swtTimeLine*, unsigned int /*index*/) {}
  virtual void timeLineFinish(swtTimeLine*) {}
};

class swtTimeLine {
 public:
  typedef void (swtITimeLine::*KeyHandler)(swtTimeLine*, unsigned int);
  typedef void (swtITimeLine::*FinishHandler)(swtTimeLine*);

  // No keys, stopped, no handlers; the listener is not owned.
  explicit swtTimeLine(swtITimeLine* listener);

  void setKeyHandler(KeyHandler handler) { keyHandler = handler; }
  void setFinishHandler(FinishHandler handler) { finishHandler = handler; }

  void addKeyTimer(unsigned int time);
  // From the first key at time 0, running.
  void start();
  // Advances and fires every key reached; at the last key the end. True
  // when a key fired or the end came in this call. A timeline without keys
  // ends at its first update.
  bool update(unsigned int ms);
  // Makes that key the next to fire and its time the elapsed time; fires
  // nothing. False past the last key.
  bool go(unsigned int index);
  // The next key to fire; while a key handler runs, the key being fired.
  unsigned int getIndex() const { return index; }
  unsigned int getTime() const { return elapsed; }
  bool isRunning() const { return running; }
  size_t keyCount() const { return keys.size(); }
  // No keys, stopped, at 0.
  void clear();
  void doKey(unsigned int key);
  void doFinish();

 private:
  swtITimeLine* listener;
  unsigned int index = 0;
  unsigned int elapsed = 0;
  bool running = false;
  std::vector<unsigned int> keys;
  KeyHandler keyHandler = nullptr;
  FinishHandler finishHandler = nullptr;
};
