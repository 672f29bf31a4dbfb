// The sound effects by number: each number names a sound of the catalogue,
// some with numbered variants of which one is drawn unless the caller names
// one; and the score sounds a level's scoring gives, mapped to effects.
#include <string>

#include "game/gm_spindrell.h"
#include "razu5/application/swt_application.h"
#include "razu5/sound/swt_sound_manager.h"

namespace {

struct SoundEffect {
  // Null for a number without a sound; "%d" takes the variant.
  const char* name;
  // The variants drawn from when the caller passes 0; low 0 draws none.
  int low, high;
};

const SoundEffect kEffects[gmSpindrell::SOUND_EFFECT_COUNT] = {
    {"snd_clapperboard1", 0, 0},
    {nullptr, 0, 0},
    {"snd_complete_scene", 0, 0},
    {"snd_filming%d", 1, 2},
    {nullptr, 0, 0},
    {"snd_lose_points%d", 1, 2},
    {"snd_pick_drag", 0, 0},
    {"snd_pick_item", 0, 0},
    {"snd_place_actor", 0, 0},
    {"snd_place_combo", 0, 0},
    // The caller's number as given, 0 included.
    {"snd_place_good%d", 0, 0},
    {"snd_place_object%d", 1, 4},
    {"snd_place_script%d", 1, 2},
    {"snd_place_wrong", 0, 0},
    {"snd_select_item", 0, 0},
    {"snd_take_clean", 0, 0},
    {nullptr, 0, 0},
    {"snd_expert_goal", 0, 0},
    {"snd_goal_reached", 0, 0},
    {"snd_store_buy", 0, 0},
    {"snd_fan_appear", 0, 0},
    {nullptr, 0, 0},
    {"snd_fan_leaving", 0, 0},
    {"snd_fan_happy", 0, 0},
    {"snd_critic_appear", 0, 0},
    {"snd_critic_patience", 0, 0},
    {"snd_critic_leaving", 0, 0},
    {"snd_critic_happy", 0, 0},
    {"snd_critic_attention", 0, 0},
    {"snd_lose_points3_3", 0, 0},
    {"snd_actor_refill", 0, 0},
    {"snd_typing%d", 1, 4},
    {"snd_minigame_well", 0, 0},
    {"snd_minigame_wrong", 0, 0},
    {"snd_climaxgift_over", 0, 0},
    {"snd_emotions_positive", 0, 0},
    {"snd_clap", 0, 0},
    {"snd_place_wrong2", 0, 0},
    {"snd_actor_dressing", 0, 0},
    {"snd_actor_hairstyle", 0, 0},
    {"snd_actor_makeup", 0, 0},
    {"snd_endlevel_cancel", 0, 0},
    {"snd_minigame_activated", 0, 0},
    {"snd_endrosie_win", 0, 0},
    {"snd_endrosie_lose", 0, 0},
    {"snd_actor_arrive", 0, 0},
    {"snd_staractor_arrive", 0, 0},
    {"snd_juice_maker", 0, 0},
    {"snd_sandwich_maker", 0, 0},
    {"snd_discard", 0, 0},
    {"snd_hal_repairs", 0, 0},
    {"snd_station_breaks", 0, 0},
};

}  // namespace

swtString gmSpindrell::soundEffectName(int effect, int variant) {
  if (effect < 0 || effect >= SOUND_EFFECT_COUNT || !kEffects[effect].name) return swtString();
  const SoundEffect& sound = kEffects[effect];
  std::string name = sound.name;
  const size_t at = name.find("%d");
  if (at == std::string::npos) return swtString(name.c_str());
  if (variant == 0 && sound.low != 0 && swtApplication::mInstance) {
    variant = swtApplication::mInstance->getRandom(sound.low, sound.high);
  }
  name.replace(at, 2, std::to_string(variant));
  return swtString(name.c_str());
}

void gmSpindrell::processSound(typeSoundEffect effect, int variant) {
  const swtString name = soundEffectName(effect, variant);
  if (!name.empty() && sounds) sounds->play(name, false);
}

void gmSpindrell::processSoundScore(swtString scoreSound, int variant) {
  if (scoreSound == "snd_place_script") {
    processSound(SOUND_PLACE_SCRIPT, 0);
  } else if (scoreSound == "snd_place_good") {
    processSound(SOUND_PLACE_GOOD, variant);
  } else if (scoreSound == "snd_place_combo") {
    processSound(SOUND_PLACE_COMBO, variant);
  } else if (scoreSound == "snd_place_wrong") {
    processSound(SOUND_PLACE_WRONG, 0);
  }
}
