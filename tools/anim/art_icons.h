// Pictures of the options, More games and e-mail screens: the sound and
// music switches (a speaker and a note on a key, crossed out when off), the
// sliders' knob, the icons of the maker's other games, the maker's emblem
// and the envelope of the e-mail sign-up. No words.
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

// A key with a speaker ("speaker_on", "speaker_off") or a note ("note_on",
// "note_off"): its colour the line's, the symbol crossed out in red when off.
void PaintSoundSwitch(Canvas& canvas, bool music, bool on, uint32_t colour);
// A round knob with a groove, to be dragged along a rail.
void PaintSliderKnob(Canvas& canvas, uint32_t colour);
// A game's icon by the number its name ends in: 1 a layered cake, 2 a
// sailing boat on waves, 3 a microphone under a spotlight's star.
void PaintGameIcon(Canvas& canvas, const std::string& name, uint32_t colour);
// The maker's emblem: a ring around a four-pointed star.
void PaintMakerEmblem(Canvas& canvas, uint32_t colour);
// A closed envelope.
void PaintEnvelope(Canvas& canvas, uint32_t colour);

}  // namespace zvanim
