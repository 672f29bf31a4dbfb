// The MVC4 image of the font built into the engine, generated at build time
// from a TrueType font by tools/mvec_font_gen.
#pragma once

namespace QL51 {

extern const unsigned char kDefaultFont[];
extern const unsigned kDefaultFontSize;

}  // namespace QL51
