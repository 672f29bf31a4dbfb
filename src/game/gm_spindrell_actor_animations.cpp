// The two animation sets every actor of a level builds on, one per genre,
// so that a level loads each file once however many actors it has.
#include "game/gm_spindrell.h"
#include "razu5/anim/swt_animation.h"

namespace {

const char kWomen[] = "gpx/characters/actors/rure_female_animations.anibin";
const char kMen[] = "gpx/characters/actors/rure_male_animations.anibin";

}  // namespace

swtAnimationData* gmSpindrell::getAnimationActorData(int genre) {
  swtAnimation*& set = genre == 0 ? mAnimationActorsFemale : mAnimationActorsMale;
  if (!set) set = new swtAnimation(swtString(genre == 0 ? kWomen : kMen));
  return set->getAnimationData();
}

void gmSpindrell::loadAnimationActors() {
  getAnimationActorData(0);
  getAnimationActorData(1);
}

void gmSpindrell::freeAnimationActors() {
  delete mAnimationActorsFemale;
  mAnimationActorsFemale = nullptr;
  delete mAnimationActorsMale;
  mAnimationActorsMale = nullptr;
}
