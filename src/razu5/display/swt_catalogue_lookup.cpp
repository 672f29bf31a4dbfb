#include "razu5/display/swt_catalogue_lookup.h"

// PENDING: wired to the application's catalogue once it exists.
boost::shared_ptr<QL51::TTexture> swtCatalogueTexture(const swtString&) { return boost::shared_ptr<QL51::TTexture>(); }

bool swtCatalogueHas(const swtString&) { return false; }
