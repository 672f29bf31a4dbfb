#pragma once
// The class-wide tuning values that the character sections of "config.xml"
// set (the heroine, hungry man, Aunt Dodir, writer, critic, fan and the four
// helpers), and the mini-games' tutorial names: one table per section, each
// row an element of the section and the values its attributes give.

#include "razu5/application/swt_string.h"

class TiXmlElement;

namespace gamedata {

// Sets the values of every row element of the section, element by element
// (a later element of the same name wins); other elements are passed over.
// Lines about values outside their limits name `source`. False for a
// section name that has no table.
bool ReadCharacterSection(const char* sectionName, const TiXmlElement* section, const swtString& source);

// The "minigametutorials" section: each name is set only when its attribute
// is present.
void ReadMinigameTutorials(const TiXmlElement* section);

}  // namespace gamedata
