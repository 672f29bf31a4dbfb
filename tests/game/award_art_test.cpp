// The trophies' and banners' pictures of the built bundle, compared as
// pictures: no two trophies alike, and each studio's banner (on the banners
// screen, and the ribbon the meta goal raises) bearing an emblem no other
// studio's bears.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/image.h"

namespace award_art {

std::shared_ptr<hostkit::Image> Picture(const std::string& name) {
  return hostkit::Image::FromFile(std::string(ZV_BUNDLE_DIR) + "/assets/gpx/art/" + name + ".png");
}

struct Box {
  int left, top, right, bottom;
};

// The share of the box's pixels where the two pictures differ markedly (in
// colour or in cover).
double Differ(const hostkit::Image& a, const hostkit::Image& b, Box box) {
  int differ = 0, all = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const size_t i = (size_t(y) * size_t(a.Width()) + size_t(x)) * 4;
      int d = 0;
      for (int k = 0; k < 4; ++k) d += std::abs(int(a.Rgba()[i + k]) - int(b.Rgba()[i + k]));
      differ += d > 96;
      ++all;
    }
  }
  return all ? double(differ) / all : 0;
}

// Every two of the pictures differ in at least `least` of the box.
void ExpectNoTwoAlike(const std::vector<std::string>& names, Box box, double least) {
  std::vector<std::shared_ptr<hostkit::Image>> pictures;
  for (const std::string& name : names) {
    pictures.push_back(Picture(name));
    ASSERT_TRUE(pictures.back()) << name;
    ASSERT_EQ(pictures.back()->Width(), pictures[0]->Width()) << name;
    ASSERT_EQ(pictures.back()->Height(), pictures[0]->Height()) << name;
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_GT(Differ(*pictures[i], *pictures[j], box), least) << names[i] << " and " << names[j];
    }
  }
}

TEST(AwardArt, NoTwoTrophiesAreAlike) {
  std::vector<std::string> trophies;
  for (int i = 1; i <= 14; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "trophy%02d", i);
    trophies.push_back(name);
  }
  // Above the stand they all share.
  ExpectNoTwoAlike(trophies, Box{0, 0, 80, 62}, 0.1);
}

// Compared within their emblems only, where the banner's own colour shows
// nowhere: a banner that told its studio by colour alone would not pass.
TEST(AwardArt, EachStudiosBannerBearsAnEmblemOfItsOwn) {
  ExpectNoTwoAlike({"metagame_venue_banner1", "metagame_venue_banner2", "metagame_venue_banner3",
                    "metagame_venue_banner4", "metagame_venue_banner5"},
                   Box{55, 82, 95, 122}, 0.15);
  ExpectNoTwoAlike({"metagame_banner_location1", "metagame_banner_location2", "metagame_banner_location3",
                    "metagame_banner_location4", "metagame_banner_location5"},
                   Box{55, 25, 95, 65}, 0.15);
}

}  // namespace award_art
