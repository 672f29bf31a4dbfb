#pragma once
// What the front-end screens (main menu, player dialog, level map, banners,
// high scores, trophies) share: showing and hiding children, their music,
// texts of the string table, and the warning a screen writes for a child
// its script lacks.

#include "gui/screen_services.h"
#include "razu5/application/swt_application.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"
#include "zv/window.h"

// Fades every sound out and the music in (looping) unless it plays already.
inline void wndFadeInMusic(const char* music) {
  swtApplication* application = swtApplication::mInstance;
  swtSoundManager* sounds = application ? application->getSoundManager() : nullptr;
  if (!sounds || sounds->isPlaying(music)) return;
  sounds->fadeoutAll(2.0f);
  sounds->fadein(music, 2.0f, true);
}

// The label's localised text, the label itself without a table.
inline swtString wndLocalised(const swtString& label, const swtString& a1 = swtString()) {
  swtApplication* application = swtApplication::mInstance;
  return application ? application->getStringFromTable(label, a1) : label;
}

