/*
 * Gives a message its type, name and source, and a factory that builds one of type 0 without a
 * source.
 */
#include "zv/message.h"

namespace QL51 {

ZV_IMPLEMENT_ROOT_IDENTITY(TMessage, ZV_FACTORY_CLASS_ID(TMessageDynamicCreate))

TMessage* TMessageDynamicCreate() { return new TMessage(0, str(), nullptr); }

TMessage::TMessage(int type, const str& name, TWindow* source)
    : mType(type), mName(name), mSource(source) {}

TMessage::~TMessage() {}

}  // namespace QL51
