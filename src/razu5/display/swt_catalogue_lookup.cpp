/*
 * Forwards display objects' requests by asset name to the application's catalogue. Each function
 * asks for the catalogue anew, so a catalogue that appears or goes away later is noticed on the
 * next call.
 */
#include "razu5/display/swt_catalogue_lookup.h"

#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"

namespace {

// Null without an application; callers test the result before using it.
swtAssetManager* catalogue() {
  return swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr;
}

}  // namespace

boost::shared_ptr<QL51::TTexture> swtCatalogueTexture(const swtString& name) {
  swtAssetManager* assets = catalogue();
  return assets ? assets->getTexture(name) : boost::shared_ptr<QL51::TTexture>();
}

bool swtCatalogueReadAhead(const swtString& name) {
  swtAssetManager* assets = catalogue();
  return assets && assets->readAhead(name);
}

void swtCatalogueDropReadAhead(const swtString& name) {
  if (swtAssetManager* assets = catalogue()) assets->dropReadAhead(name);
}

bool swtCatalogueHas(const swtString& name) {
  swtAssetManager* assets = catalogue();
  return assets && assets->exists(name);
}
