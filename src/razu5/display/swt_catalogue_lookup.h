#pragma once
// The display objects' way to the application's asset catalogue: empty
// answers while there is no application object or no catalogue.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_string.h"
#include "zv/texture.h"

// The catalogue's texture of that asset name, or empty.
boost::shared_ptr<QL51::TTexture> swtCatalogueTexture(const swtString& name);
// Starts decoding the catalogue's picture of that name on a helper thread,
// for a display object about to draw it; false when it is not read ahead.
bool swtCatalogueReadAhead(const swtString& name);
// Lets go of it again when it was read ahead and not drawn.
void swtCatalogueDropReadAhead(const swtString& name);
// Whether the catalogue knows the asset name.
bool swtCatalogueHas(const swtString& name);
