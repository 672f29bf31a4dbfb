// The score card's small picture of the level's climax scene on its TV: the
// two actors of the stored choice dressed as chosen, the set's rating image
// and the gift, faded in with the TV animation.
#include "game/profile/cls_player.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_score_card_support.h"
#include "minigame/wnd_minigame_female.h"
#include "razu5/display/swt_sprite.h"

namespace {

// Where the picture stands, in game units, and the offset of each actor.
const int kPictureX = 685, kPictureY = 357, kActorOffset = 30;
// Whether any actor of the picture wears glasses hangs on this one feature of the player, not on
// the actor: the value 1 means glasses, any other value the group "none".
const int kFeatureGlasses = 0;

// One actor of the picture, made as the climax-scene screen shows it;
// null when the role has no actor of the game data.
swtAnimation* MakeActor(gmSpindrell& game, clsPlayer& player, int role, const swtString& cloth, int colour) {
  const dtActors* actor = game.getDataActor(player.getActorFromRol(role));
  swtApplication* application = swtApplication::mInstance;
  // Without the application there is no source for the random picks below, so it counts as a
  // failure just like a missing actor record.
  if (!actor || !application) return nullptr;
  swtAnimation* animation = new swtAnimation(actor->asset);
  animation->setCurrentGroup(swtString("hair"), QL51::str::getFormatted("id%i", application->getRandom(0, 4)));
  animation->setCurrentGroup(swtString("head"), actor->name);
  animation->setCurrentGroup(swtString("male"), actor->body);
  animation->setCurrentGroup(swtString("cloth"), cloth);
  // The record's channels run to 255 and are scaled to 1: 51 becomes 0.2. The hair colours below
  // are passed on unscaled. Without a record the cloth is not tinted at all.
  if (const dtColors* record = game.getDataColor(colour)) {
    animation->setColor(record->r / 255.0f, record->g / 255.0f, record->b / 255.0f, 1.0f, swtString("cloth"));
  }
  // Genre 0 has no beard set and draws its hair colour from the minigame's table. The others pick
  // a beard group named after the actor, such as name plus "_id2", and hair and beard share the
  // actor's own colour.
  if (actor->genre == 0) {
    const QL51::TColor& hair = wndMinigameFemale::colorHair[application->getRandom(0, 4)];
    animation->setColor(hair.r, hair.g, hair.b, 1.0f, swtString("hair"));
  } else {
    animation->setCurrentGroup(swtString("beard"),
                               actor->name + QL51::str::getFormatted("_id%i", application->getRandom(0, 4)));
    const QL51::TColor& hair = actor->hairColor;
    animation->setColor(hair.r, hair.g, hair.b, 1.0f, swtString("hair"));
    animation->setColor(hair.r, hair.g, hair.b, 1.0f, swtString("beard"));
  }
  const bool glasses = player.getSpecialFeature(kFeatureGlasses) == 1;
  animation->setCurrentGroup(swtString("glasses"), swtString(glasses ? "glasses" : "none"));
  animation->setCurrentAnimation(swtString("stand_front_idle"));
  // The picture is a still: the pose is chosen first, then held on its first frame.
  animation->setCurrentFrame(0);
  animation->stop();
  return animation;
}

void Place(swtDisplayObject* object, int x, int y, float scale, float alpha) {
  if (!object) return;
  object->setPosition(float(TGameUnit(x)), float(TGameUnit(y)));
  object->setScale(scale);
  object->setAlpha(alpha);
  object->render();
}

}  // namespace

// The actors and sprites made here belong to the card until deleteClimaxScene. That must come
// before a second call, because the pointers are simply overwritten.
void wndScoreCard::generateClimaxScene() {
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (!player) return;
  const int location = wndLocationIndex(), level = wndLevelIndex();
  mClimaxAvailable = player->getClimaxScene(location, level, mClimaxRoleA, mClimaxRoleB, mClimaxGift, mClimaxSet);
  if (!mClimaxAvailable) return;
  swtString clothA, clothB;
  int colourA = -1, colourB = -1;
  player->getClimaxSceneConfig(location, level, clothA, colourA, clothB, colourB);
  mClimaxActorA = MakeActor(*game, *player, mClimaxRoleA, clothA, colourA);
  mClimaxActorB = MakeActor(*game, *player, mClimaxRoleB, clothB, colourB);
  if (const dtSet* set = game->getLocationDataSet(mClimaxSet)) mClimaxSetSprite = new swtSprite(set->gpx + "_rating");
  if (const dtGifts* gift = game->getDataGift(mClimaxGift)) mClimaxGiftSprite = new swtSprite(gift->asset);
}

// Drawn from back to front: the set, actor A at 685 - 30 = 655, actor B at 715, and the gift last,
// over them all. Place skips a piece that could not be made.
void wndScoreCard::renderClimaxScene(float alpha) {
  if (!mClimaxAvailable) return;
  Place(mClimaxSetSprite, kPictureX, kPictureY, 1.0f, alpha);
  Place(mClimaxActorA, kPictureX - kActorOffset, kPictureY, 0.7f, alpha);
  Place(mClimaxActorB, kPictureX + kActorOffset, kPictureY, 0.7f, alpha);
  Place(mClimaxGiftSprite, kPictureX, kPictureY, 0.6f, alpha);
}

// The pointers are cleared after the deletes, so a second call does nothing and a later render
// finds only nulls to skip.
void wndScoreCard::deleteClimaxScene() {
  delete mClimaxActorA;
  delete mClimaxActorB;
  delete mClimaxSetSprite;
  delete mClimaxGiftSprite;
  mClimaxActorA = mClimaxActorB = nullptr;
  mClimaxSetSprite = mClimaxGiftSprite = nullptr;
}
