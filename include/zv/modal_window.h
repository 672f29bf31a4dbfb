// A window that stands on the window manager's modal stack: every screen and
// dialog. It is the root of its part of the tree (events and messages stop
// here) and owns what must stand still while another modal lies above it: a
// task list and a clock for its windows' animations. It also keeps the
// windows that listen to the pointer wherever it is, the children that cover
// it opaquely, its default-focus window and hot keys that press buttons by
// name.
#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/clock.h"
#include "zv/task.h"
#include "zv/window.h"

namespace QL51 {

class TButton;

class TModalWindow : public TWindow {
  ZV_CLASS_IDENTITY(TModalWindow)

 public:
  TModalWindow();
  // Posts a kModalClosed message named with the id text.
  ~TModalWindow() override;

  // Starts the clock.
  bool OnNewParent() override;
  // Fits itself to its children first.
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMessage(TMessage* message) override;
  bool OnMouseDown(TPoint point) override;
  // Enter presses the default button, Escape the cancel button.
  bool OnChar(const str& text) override;
  // Hot keys.
  bool OnKeyDown(signed char key, unsigned int flags) override;
  void OnSetFocus(TWindow* previous) override;
  // Maps a key text ("ctrl-s", "@a", "Escape") to a button name; an empty
  // button name removes the mapping.
  virtual void AddHotkey(const str& key, const str& button);

  void DoModalProcess(TTask::ETaskContext context);
  void AdoptTask(TTask* task);
  void DestroyTasks();
  TTaskList& GetTaskList() { return mTaskList; }
  const boost::shared_ptr<TClock>& GetClock() const { return mClock; }

  void SetDefaultFocus(TWindow* window);
  TWindow* GetDefaultFocus() const { return mDefaultFocus; }

  void AddMouseListener(TWindow* window);
  void RemoveMouseListener(TWindow* window);
  bool IsMouseListener(const TWindow* window) const;
  const std::vector<TWindow*>& GetMouseListeners() const { return mMouseListeners; }
  bool GetListenersChanged() const { return mListenersChanged; }
  void SetListenersChanged(bool changed) { mListenersChanged = changed; }

  void SetOpaqueChild(TWindow* window, bool opaque);
  bool IsOpaqueChild(const TWindow* window) const;

  // A screen whose drawing costs more than the dialogs put over it (the
  // level's floor): while a dialog covers it, the window manager keeps what
  // it and the screens under it draw, and shows that again for as long as
  // their drawing stays exactly the same (TRenderer::BeginKeptFrame).
  void SetKeptWhenCovered(bool kept) { mKeptWhenCovered = kept; }
  bool IsKeptWhenCovered() const { return mKeptWhenCovered; }
  // Such a screen, on top and standing still before a dialog is put over it
  // (the floor before its goal summary): its frames are kept already, so
  // that the dialog's first frame shows it from its picture instead of
  // drawing it. Only while the screen is kept when covered.
  void SetKeptAhead(bool kept) { mKeptAhead = kept; }
  bool IsKeptAhead() const { return mKeptAhead && mKeptWhenCovered; }

  // Presses the button of that name in this modal's subtree.
  void PressButton(const str& name);
  static str NormalizeKeyString(const str& key);

 private:
  std::vector<TWindow*> mMouseListeners;
  bool mListenersChanged;
  TTaskList mTaskList;
  TWindow* mDefaultFocus;
  std::vector<TWindow*> mOpaqueChildren;
  bool mKeptWhenCovered = false;
  bool mKeptAhead = false;
  boost::shared_ptr<TClock> mClock;
  std::map<str, str> mHotkeys;
};

// Finds the enabled default (Enter) and cancel (Escape) buttons of a subtree.
class FindDefault : public TWindowSpider {
 public:
  bool Process(TWindow* child) override;
  TButton* mDefault = nullptr;
  TButton* mCancel = nullptr;
};

// Set by a hot key so that the character event that follows its key down is
// swallowed; cleared by the first character event that reaches a window.
extern bool gIgnoreNextChar;

}  // namespace QL51
