/*
 * Checks the class identity that messages carry: the id built from the factory function's address,
 * the type name, and the kind tests and casts that rest on them. A derived class declared here
 * through the identity macros gives the tree a second level, so that checks can go both up and
 * down it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "zv/clock.h"
#include "zv/message.h"

using QL51::TMessage;

namespace {

// A message class of its own, shaped like the messages scripts post: its
// identity is its own ClassId, and it is a kind of TMessage.
class TScriptedMessage : public TMessage {
  ZV_CLASS_IDENTITY(TScriptedMessage)

 public:
  TScriptedMessage() : TMessage(1000, "scripted", nullptr) {}
};

ZV_IMPLEMENT_IDENTITY(TScriptedMessage, TMessage, ZV_OWN_CLASS_ID(TScriptedMessage))

}  // namespace

TEST(Message, IdentityIsTheFactoryAddress) {
  EXPECT_EQ(TMessage::ClassId(), QL51::zvClassIdOf(&QL51::TMessageDynamicCreate));
  std::unique_ptr<TMessage> made(QL51::TMessageDynamicCreate());
  // The factory takes no arguments, so a message made this way starts with type 0, an empty name
  // and no source.
  EXPECT_EQ(made->GetType(), 0);
  EXPECT_TRUE(made->GetName().empty());
  EXPECT_EQ(made->GetSource(), nullptr);
  EXPECT_STREQ(made->GetTypeName().get_utf8(), "TMessage");
  EXPECT_TRUE(made->IsKindOf(TMessage::ClassId()));
  EXPECT_FALSE(made->IsKindOf(QL51::TClock::ClassId()));
}

TEST(Message, KindsAndCastsFollowTheClassTree) {
  TScriptedMessage derived;
  TMessage plain(3, "btnPlay", nullptr);
  TMessage* asBase = &derived;

  EXPECT_STREQ(asBase->GetTypeName().get_utf8(), "TScriptedMessage");
  EXPECT_TRUE(asBase->IsKindOf(TMessage::ClassId()));
  EXPECT_TRUE(asBase->IsKindOf(TScriptedMessage::ClassId()));
  // _IsKindOf matches the object's own class alone, while IsKindOf also accepts its base classes.
  EXPECT_TRUE(asBase->_IsKindOf(TScriptedMessage::ClassId()));
  EXPECT_FALSE(asBase->_IsKindOf(TMessage::ClassId()));
  EXPECT_FALSE(plain.IsKindOf(TScriptedMessage::ClassId()));

  EXPECT_EQ(asBase->GetCast<TScriptedMessage>(), &derived);
  // A cast to a class the object does not belong to gives null instead of a wrong pointer.
  EXPECT_EQ(plain.GetCast<TScriptedMessage>(), nullptr);
  EXPECT_EQ(plain.GetCast<TMessage>(), &plain);
  const TMessage& constPlain = plain;
  EXPECT_EQ(constPlain.GetCast<TScriptedMessage>(), nullptr);
  EXPECT_STREQ(plain.GetName().get_utf8(), "btnPlay");
}
