// The studios' own sets and backdrops: the set a studio's drama is filmed
// on (the scene set shows it in its place on the floor, and the finale
// shows the actors in front of one), and the studio's floor with its back
// wall, which its location lays under everything else.
#pragma once

#include <cstdint>
#include <string>

#include "anim/art_canvas.h"

namespace zvanim {

enum class Studio { Hospital, Courtroom, Space, Western, Stage };

// The studio a picture's name is of ("set_courtroom", "backdrop_space"...);
// a name of none is the hospital's.
Studio StudioOfName(const std::string& name);

// A studio's set on its stage in the box (x, y, w, h): the scene's wall
// between red curtains, its furniture, the stage's floor below 0.74 of the
// height and its front edge. `wall` colours the wall.
void PaintStudioSet(Canvas& canvas, Studio studio, float x, float y, float w, float h, uint32_t wall);

// A studio's floor seen from above over the whole canvas, with its back
// wall along the top: planks, tiles or plates and the wall's decoration in
// muted colours, so that what stands on it reads first.
void PaintStudioBackdrop(Canvas& canvas, Studio studio);

// The looks a description names for them ("look=studio_set",
// "look=studio_backdrop"): the studio by the picture's name.
void PaintStudioSetLook(Canvas& canvas, const std::string& name, uint32_t colour);
void PaintStudioBackdropLook(Canvas& canvas, const std::string& name, uint32_t colour);

}  // namespace zvanim
