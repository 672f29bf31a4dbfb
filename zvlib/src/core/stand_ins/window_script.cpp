/*
 * Sets up the message and table types in a given Lua state and keeps a bounded queue of received
 * messages, which it owns.
 */
#include "zv/window_script.h"

#include "zv/lua_message.h"
#include "zv/lua_table.h"
#include "zv/message.h"

namespace QL51 {

TWindowScript::TWindowScript(lua_State* state)
    : TScript(state), mCloseRequests(0), mTopModal(nullptr), mStringTableEnabled(false) {
  // Without a state there is nowhere to register the types, but the message queue still works.
  if (!mState) return;
  zvCreateMessageMetatable(mState);
  RegisterLuaTableLua(mState);
}

TWindowScript::~TWindowScript() { ClearMessages(); }

void TWindowScript::CloseRequested() { ++mCloseRequests; }

TClassId TWindowScript::GetWindowType(const str& name) const {
  const auto found = mWindowTypes.find(name);
  return found == mWindowTypes.end() ? nullptr : found->second;
}

void TWindowScript::OnMessage(TMessage* message, TLuaFunction* function) {
  // The function is owned here too and is deleted uncalled, even when the message is null.
  delete function;
  if (!message) return;
  mMessages.push_back(message);
  // Beyond the limit the oldest messages are deleted first.
  while (mMessages.size() > kMaxMessages) {
    delete mMessages.front();
    mMessages.pop_front();
  }
}

void TWindowScript::ClearMessages() {
  for (TMessage* message : mMessages) delete message;
  mMessages.clear();
}

}  // namespace QL51
