// What the benchmarks of the framework share: files written through the
// engine's file layer, and the application object made and initialised as
// the game's start-up does, with a catalogue section "Bench".
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/file.h"

namespace zvbench {

// Writes the text to the virtual file; exits when it cannot.
inline void WriteUserFile(const char* name, const std::string& text) {
  QL51::TFile file;
  if (!file.Open(name, QL51::eFileModeWrite)) std::exit(1);
  file.Write(text.data(), unsigned(text.size()));
  file.Close();
}

// The application object of that size, its catalogue holding the entries
// ("<image name='...' path='...'/>" and the like) as the section "Bench",
// written to "user:bench/assets.xml"; exits when the catalogue does not load.
inline void StartBenchApplication(int width, int height, const std::string& entries) {
  WriteUserFile("user:bench/assets.xml",
                 "<xmlData><assets><game name='Bench'>" + entries + "</game></assets></xmlData>");
  swtApplication::create(width, height);
  // As the game's start-up: its names and the key of the settings' database.
  swtApplication::mInstance->preInit("spindrell", "zorvanite", "Qm7tVx2Lp9Rk", "spindrell");
  swtApplication::mInstance->init();
  swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
  if (!catalogue->loadXml("user:bench/assets.xml", false) || !catalogue->assignAssetForGame("Bench")) {
    std::fprintf(stderr, "the catalogue did not load\n");
    std::exit(1);
  }
}

}  // namespace zvbench
