/*
 * Starts a sound through the manager and keeps a shared pointer to its voice, so that a later stop
 * can end just that one. setData must come first, as the "play" action uses the name stored there.
 */
#include "razu5/cutscene/swt_sound_cs.h"

#include <string>

#include "razu5/application/swt_application.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/sound_instance.h"

swtSoundCS::~swtSoundCS() {
  if (playing) stop();
}

bool swtSoundCS::setData(const stObject* record) {
  if (!swtObjectCS::setData(record)) return false;
  soundName = data.resource;
  return true;
}

void swtSoundCS::stop() {
  playing = false;
  if (voice) voice->Kill(0.0f);
  voice.reset();
}

void swtSoundCS::play(const QL51::str& name, bool loop) {
  if (playing) stop();
  playing = true;
  swtSoundManager* sounds = swtApplication::mInstance ? swtApplication::mInstance->getSoundManager() : nullptr;
  if (!sounds) return;
  sounds->play(name, loop);
  // The manager keeps the voice it just started as its last item.
  const std::vector<swtSoundManagerItem>& items = sounds->getItems();
  // The name check matters when nothing was started: the last item may then belong to some other
  // sound, and taking its voice would let stop kill it.
  if (!items.empty() && items.back().name == swtString(name)) voice = items.back().instance;
}

bool swtSoundCS::setAction(const stAction* received) {
  if (!swtObjectCS::setAction(received)) return false;
  if (action.property != QL51::str("sound")) return false;
  if (action.function == QL51::str("play")) {
    play(soundName, swtCSParam::text(action, "loop", "false") == QL51::str("true"));
  } else if (action.function == QL51::str("stop")) {
    stop();
  } else {
    return false;
  }
  return true;
}
