// A message between windows and scripts: a type (the window library fixes the
// values), a name such as a button name or a command text, and the window
// that sent it. Whoever a message is handed to owns it.
#pragma once

#include "zv/class_identity.h"
#include "zv/str.h"

namespace QL51 {

class TWindow;

class TMessage {
  ZV_ROOT_CLASS_IDENTITY(TMessage)

 public:
  TMessage(int type, const str& name, TWindow* source);
  virtual ~TMessage();

  int GetType() const { return mType; }
  const str& GetName() const { return mName; }
  // Not owned; may be null.
  TWindow* GetSource() const { return mSource; }
  // The window manager clears it when the window goes.
  void SetSource(TWindow* window) { mSource = window; }

 protected:
  int mType;
  str mName;
  TWindow* mSource;
};

// The message class's dynamic-create factory, whose address is the class's
// identity: a new message of type 0 with an empty name and no source.
TMessage* TMessageDynamicCreate();

}  // namespace QL51
