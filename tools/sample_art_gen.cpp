// Makes the sample bundle's art from its description (see
// anim/art_description.h) into a built bundle: the files under its "assets"
// folder and the catalogue entries in its "assets.xml". Refuses a
// description whose names the game's look-ups by part of a name would
// confuse. "--labels" writes each picture's name (and a frame's animation
// and number) over it, for people who debug the art; the bundle has none.
//
//   sample_art_gen [--labels] <description> <bundle folder>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "anim/art_description.h"
#include "anim/art_names.h"
#include "anim/sample_art.h"

int main(int argc, char** argv) {
  zvanim::ArtOptions options;
  if (argc == 4 && std::string(argv[1]) == "--labels") {
    options.labels = true;
    ++argv;
    --argc;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: sample_art_gen [--labels] <description> <bundle folder>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  zvanim::ArtDescription description;
  std::string error;
  if (!in || !zvanim::ReadArtDescription(text.str(), &description, &error)) {
    std::fprintf(stderr, "sample_art_gen: %s: %s\n", argv[1], error.empty() ? "cannot be read" : error.c_str());
    return 1;
  }
  bool clean = true;
  for (const auto& names : zvanim::GeneratedNameSets(description)) {
    for (const auto& pair : zvanim::NameCollisions(names)) {
      std::fprintf(stderr, "sample_art_gen: \"%s\" is part of \"%s\"\n", pair.first.c_str(), pair.second.c_str());
      clean = false;
    }
  }
  if (!clean) return 1;
  if (!zvanim::WriteArt(zvanim::MakeArt(description, options), argv[2], &error)) {
    std::fprintf(stderr, "sample_art_gen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
