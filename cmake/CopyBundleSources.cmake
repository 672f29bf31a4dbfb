# cmake -DSOURCE=<bundle sources> -DDESTINATION=<built bundle> -P CopyBundleSources.cmake
# Copies the sample bundle's committed files into the built bundle, but for
# its build script and the game-wide catalogue "assets/assets.xml": the art
# and sound generators add their entries to the catalogue, so the bundle's
# catalogue step copies it and adds them in one go.
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION}
  REGEX "^${SOURCE}/CMakeLists\\.txt$" EXCLUDE
  REGEX "^${SOURCE}/assets/assets\\.xml$" EXCLUDE)
