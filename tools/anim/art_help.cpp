#include "anim/art_help.h"

#include <cmath>
#include <functional>
#include <map>

#include "anim/art_floor_things.h"
#include "anim/art_looks.h"
#include "anim/art_people.h"

namespace zvanim {

// Named, not anonymous: unity builds put this file's helpers beside those of
// the other art files.
namespace helpbook {

constexpr uint32_t kWall = 0xFFDCE3EAu, kFloor = 0xFF7A6E60u, kBoard = 0xFF6C6154u, kArrow = 0xFF2E4A6Bu;
constexpr uint32_t kHeartRed = 0xFFE03030u, kGold = 0xFFE5C100u, kGoldDark = 0xFF9A7A10u, kInk = 0xFF2A2230u;
constexpr uint32_t kWood = 0xFF9A6B3Fu, kWoodDark = 0xFF6B4A2Fu;
// The cast's colours, as the floor's wishes show them.
constexpr uint32_t kRed = 0xFFC0504Du, kBlue = 0xFF4F81BDu, kGreen = 0xFF9BBB59u;

// The page's studio: a light wall over the floor's boards.
float Backdrop(Canvas& c) {
  const float w = float(c.width), h = float(c.height), foot = h * 0.88f;
  c.FillRect(0, 0, w, foot, kWall);
  c.FillRect(0, foot, w, h, kFloor);
  for (float y = foot + 8; y < h; y += 9) c.FillRect(0, y, w, y + 1, kBoard);
  return foot;
}

// A floor thing drawn into the box (x, y, w, h) and laid over the page.
void Stamp(Canvas& page, const std::string& look, const std::string& name, float x, float y, float w, float h,
           uint32_t colour) {
  Canvas thing{int(w), int(h)};
  PaintFloorThing(look, thing, name, colour);
  for (int j = 0; j < thing.height; ++j) {
    for (int i = 0; i < thing.width; ++i) page.Blend(int(x) + i, int(y) + j, thing.At(i, j), 1.0f);
  }
}
// The same, standing on `foot` around `cx`.
void StampOn(Canvas& page, const std::string& look, const std::string& name, float cx, float foot, float w, float h,
             uint32_t colour) {
  Stamp(page, look, name, cx - w / 2, foot - h, w, h, colour);
}

// A person `height` tall standing (or seated) on `foot` around `cx`.
void Person(Canvas& c, float cx, float foot, float height, const PersonLook& look, const PersonPose& pose = PersonPose()) {
  PaintPersonFigure(c, cx - height * 0.25f, foot - height, height * 0.5f, height, look, pose);
}
PersonPose Pose(PersonPose::Body body, PersonPose::Arms arms, PersonPose::Item item = PersonPose::NoItem) {
  PersonPose pose;
  pose.body = body;
  pose.arms = arms;
  pose.item = item;
  return pose;
}

// An arrow from (x0, y) to (x1, y), its head at x1: what comes next.
void Arrow(Canvas& c, float x0, float x1, float y) {
  const float size = 16, dir = x1 > x0 ? 1.0f : -1.0f;
  c.Line(x0, y, x1 - dir * size, y, size * 0.45f, kArrow);
  c.FillPolygon({{x1, y}, {x1 - dir * size * 1.3f, y - size * 0.8f}, {x1 - dir * size * 1.3f, y + size * 0.8f}}, kArrow);
}

// Three hearts in a row over a head at (cx, top).
void Hearts(Canvas& c, float cx, float top, int full) {
  for (int i = 0; i < 3; ++i) c.FillHeart(cx - 22 + 22 * float(i), top - 14, 18, i < full ? kHeartRed : 0xFFB8B0B0u);
}

// A speech bubble whose tail points at (tx, ty), with the floor's wish
// picture `wish` ("dialog_...") inside.
void Bubble(Canvas& c, float cx, float cy, float tx, float ty, const std::string& wish, uint32_t colour = 0xFFFFFFFFu) {
  const float rx = 34, ry = 27;
  c.FillPolygon({{cx - 10, cy + ry * 0.6f}, {cx + 6, cy + ry * 0.7f}, {tx, ty}}, kInk);
  c.FillEllipse(cx, cy, rx + 2, ry + 2, kInk);
  c.FillPolygon({{cx - 8, cy + ry * 0.5f}, {cx + 4, cy + ry * 0.6f}, {tx + 1, ty - 3}}, 0xFFFFFFFFu);
  c.FillEllipse(cx, cy, rx, ry, 0xFFFFFFFFu);
  Stamp(c, "bubble_icon", wish, cx - 22, cy - 18, 44, 36, colour);
}

// A gold star: a good mark.
void GoldStar(Canvas& c, float cx, float cy, float r) {
  c.FillStar(cx, cy + 1.5f, r + 2, (r + 2) * 0.45f, 5, kGoldDark);
  c.FillStar(cx, cy, r, r * 0.45f, 5, kGold);
}
// A shine: four thin rays.
void Sparkle(Canvas& c, float cx, float cy, float r) { c.FillStar(cx, cy, r, r * 0.18f, 4, 0xFFFFF6C0u); }

// A store's price tag on its string, a coin on it.
void PriceTag(Canvas& c, float cx, float cy) {
  c.Line(cx, cy - 26, cx - 10, cy - 12, 2, kInk);
  c.FillPolygon({{cx - 26, cy - 12}, {cx + 20, cy - 12}, {cx + 30, cy}, {cx + 20, cy + 12}, {cx - 26, cy + 12}}, kGoldDark);
  c.FillPolygon({{cx - 24, cy - 10}, {cx + 19, cy - 10}, {cx + 27, cy}, {cx + 19, cy + 10}, {cx - 24, cy + 10}}, kGold);
  c.FillEllipse(cx - 2, cy, 7, 7, kGoldDark);
  c.FillEllipse(cx - 2, cy, 5, 5, 0xFFF8E080u);
}

// A round timer, `share` of it filled in `colour`, as the floor's timers show.
void Timer(Canvas& c, float cx, float cy, float r, float share, uint32_t colour) {
  c.FillEllipse(cx, cy, r + 2, r + 2, kInk);
  c.FillEllipse(cx, cy, r, r, 0xFFF2F2F2u);
  c.Fill(cx - r, cy - r, cx + r, cy + r,
         [&](float x, float y) {
           const float dx = x - cx, dy = y - cy;
           if (dx * dx + dy * dy > r * r * 0.8f) return false;
           float a = std::atan2(dx, -dy);
           if (a < 0) a += 6.2831853f;
           return a <= share * 6.2831853f;
         },
         colour);
}

// ---- The pages

void Food(Canvas& c) {
  const float foot = Backdrop(c);
  StampOn(c, "food_maker", "maker_food_1", 90, foot, 130, 114, 0xFFB5651Du);
  Stamp(c, "sandwich", "item_sandwich", 70, foot - 150, 40, 30, 0);
  Arrow(c, 165, 220, foot - 70);
  Person(c, 270, foot, 160, CharacterLook("dorov", 0), Pose(PersonPose::Stand, PersonPose::Hold, PersonPose::Sandwich));
  Arrow(c, 320, 375, foot - 70);
  Person(c, 430, foot, 150, ActorLook("mara", kRed));
  Bubble(c, 490, foot - 175, 455, foot - 135, "dialog_item_sandwich");
  // The camera man dozes off too: a sandwich wakes him.
  PersonPose asleep = Pose(PersonPose::Asleep, PersonPose::Down);
  asleep.face = PersonPose::Closed;
  Person(c, 610, foot, 150, CharacterLook("hungryman", 0), asleep);
  Bubble(c, 672, foot - 175, 635, foot - 130, "dialog_item_sandwich");
}

void Juice(Canvas& c) {
  const float foot = Backdrop(c);
  StampOn(c, "drink_maker", "maker_drink_1", 90, foot, 84, 120, 0xFF5B9BD5u);
  Arrow(c, 145, 210, foot - 70);
  Person(c, 265, foot, 160, CharacterLook("dorov", 0), Pose(PersonPose::Stand, PersonPose::Hold, PersonPose::Cup));
  Arrow(c, 320, 385, foot - 70);
  // Before: an actor down to one heart; after the juice: all three back.
  Person(c, 460, foot, 150, ActorLook("jorek", kBlue), Pose(PersonPose::Stand, PersonPose::ToMouth, PersonPose::Cup));
  Hearts(c, 460, foot - 160, 1);
  Arrow(c, 520, 575, foot - 70);
  PersonPose happy;
  happy.hearts = true;
  Person(c, 640, foot, 150, ActorLook("jorek", kBlue), happy);
  Hearts(c, 640, foot - 160, 3);
}

void Writer(Canvas& c) {
  const float foot = Backdrop(c);
  // The writer at his desk, his laptop on it, his timer over his head.
  Person(c, 170, foot - 8, 150, CharacterLook("writer", 0), Pose(PersonPose::SitFront, PersonPose::Forward));
  c.FillRect(90, foot - 62, 260, foot - 52, kWood);
  c.FillRect(100, foot - 52, 110, foot, kWoodDark);
  c.FillRect(240, foot - 52, 250, foot, kWoodDark);
  Stamp(c, "laptop", "item_laptop", 150, foot - 98, 60, 40, 0);
  Timer(c, 170, foot - 190, 22, 0.7f, kRed);
  Arrow(c, 290, 400, foot - 110);
  // The shelf: a new script lies where one was taken.
  c.FillRect(430, foot - 80, 690, foot - 70, kWood);
  c.FillRect(440, foot - 70, 450, foot, kWoodDark);
  c.FillRect(670, foot - 70, 680, foot, kWoodDark);
  c.FillEllipse(560, foot - 115, 44, 52, 0x60FFF2A0u);
  const uint32_t colours[] = {kBlue, kRed, kBlue};
  for (int i = 0; i < 3; ++i) {
    const float x = 460 + 75 * float(i), y = foot - 150;
    Stamp(c, "script", "item_script", x, y, 56, 70, 0);
    // Its cover in the colour of the spot it lies on.
    c.FillRoundRect(x, y, x + 56 * 0.92f, y + 70 * 0.3f, 2, colours[i]);
  }
  Sparkle(c, 600, foot - 160, 16);
}

void Waiting(Canvas& c) {
  const float foot = Backdrop(c);
  // Ready, but the scene on the set is another's: the hourglass.
  StampOn(c, "makeup_station", "furniture_makeup_station_1", 110, foot, 120, 110, 0xFFF0A0C0u);
  Person(c, 210, foot, 150, ActorLook("vela", kGreen));
  Bubble(c, 272, foot - 178, 235, foot - 135, "dialog_waiting");
  Arrow(c, 320, 430, foot - 70);
  // On a waiting chair he keeps his patience, his station free.
  StampOn(c, "wait_chair", "furniture_wait_chair_1", 540, foot + 4, 96, 90, 0xFF708090u);
  Person(c, 540, foot - 14, 150, ActorLook("vela", kGreen), Pose(PersonPose::SitFront, PersonPose::Down));
  Hearts(c, 540, foot - 170, 3);
  Bubble(c, 615, foot - 190, 570, foot - 150, "dialog_waiting");
}

void Fans(Canvas& c) {
  const float foot = Backdrop(c);
  Person(c, 110, foot, 150, CharacterLook("fan", 0));
  Bubble(c, 172, foot - 178, 135, foot - 135, "dialog_mara", kRed);
  Arrow(c, 220, 340, foot - 70);
  Person(c, 430, foot, 155, ActorLook("mara", kRed), Pose(PersonPose::Stand, PersonPose::Forward, PersonPose::Pen));
  PersonPose pleased = Pose(PersonPose::Stand, PersonPose::Forward);
  pleased.hearts = true;
  Person(c, 520, foot, 150, CharacterLook("fan", 0), pleased);
  GoldStar(c, 600, foot - 170, 18);
  GoldStar(c, 640, foot - 130, 13);
}

void Critic(Canvas& c) {
  const float foot = Backdrop(c);
  Person(c, 80, foot, 150, CharacterLook("critic", 0));
  Bubble(c, 142, foot - 178, 105, foot - 135, "dialog_wait_chair");
  Arrow(c, 185, 235, foot - 70);
  StampOn(c, "wait_chair", "furniture_wait_chair_1", 310, foot + 4, 96, 90, 0xFF708090u);
  Person(c, 310, foot - 14, 150, CharacterLook("critic", 0), Pose(PersonPose::SitFront, PersonPose::Down));
  Bubble(c, 385, foot - 190, 340, foot - 150, "dialog_item_sandwich");
  Arrow(c, 430, 480, foot - 70);
  StampOn(c, "wait_chair", "furniture_wait_chair_1", 560, foot + 4, 96, 90, 0xFF708090u);
  Person(c, 560, foot - 14, 150, CharacterLook("critic", 0), Pose(PersonPose::SitFront, PersonPose::Forward, PersonPose::Pen));
  for (int i = 0; i < 3; ++i) GoldStar(c, 620 + 30 * float(i), foot - 190 + 12 * float(i % 2), 13);
}

void Repair(Canvas& c) {
  const float foot = Backdrop(c);
  Person(c, 110, foot, 160, CharacterLook("hungryman", 0), Pose(PersonPose::Stand, PersonPose::Forward, PersonPose::Wrench));
  Arrow(c, 175, 250, foot - 70);
  StampOn(c, "hair_station", "furniture_hair_station_1_break", 340, foot, 140, 128, 0xFFE07B91u);
  Arrow(c, 430, 500, foot - 70);
  StampOn(c, "hair_station", "furniture_hair_station_1", 590, foot, 140, 128, 0xFFE07B91u);
  Sparkle(c, 540, foot - 140, 18);
  Sparkle(c, 650, foot - 115, 14);
}

void Helpers(Canvas& c) {
  const float foot = Backdrop(c);
  Person(c, 150, foot, 160, CharacterLook("helper_cook", 0), Pose(PersonPose::Stand, PersonPose::Hold, PersonPose::Sandwich));
  Person(c, 360, foot, 160, CharacterLook("helper_hair", 0), Pose(PersonPose::Stand, PersonPose::Forward));
  Person(c, 570, foot, 160, CharacterLook("helper_makeup", 0), Pose(PersonPose::Stand, PersonPose::Forward));
  for (float x : {150.0f, 360.0f, 570.0f}) PriceTag(c, x + 70, foot - 150);
}

void Minigame(Canvas& c) {
  const float foot = Backdrop(c);
  StampOn(c, "hair_station", "furniture_hair_station_1", 140, foot, 140, 128, 0xFFE07B91u);
  Person(c, 140, foot - 20, 140, ActorLook("ilsa", kRed), Pose(PersonPose::SitFront, PersonPose::Down));
  for (int i = 0; i < 4; ++i) {
    const float a = 0.8f + 1.2f * float(i);
    GoldStar(c, 140 + 80 * std::cos(a), foot - 150 + 40 * std::sin(a), 11);
  }
  Arrow(c, 240, 320, foot - 90);
  // The mirror: the look to match, the choices beside it.
  c.FillRoundRect(340, 12, 700, foot - 6, 14, kWoodDark);
  c.FillRoundRect(350, 22, 690, foot - 16, 10, 0xFFBFE3F0u);
  const uint32_t swatches[] = {0xFF8B4513u, 0xFFD03030u, 0xFFF2D544u, 0xFF303030u};
  for (int i = 0; i < 4; ++i) {
    c.FillRoundRect(368, 36 + 48 * float(i), 408, 72 + 48 * float(i), 6, kInk);
    c.FillRoundRect(370, 38 + 48 * float(i), 406, 70 + 48 * float(i), 5, swatches[i]);
    c.FillRoundRect(632, 36 + 48 * float(i), 672, 72 + 48 * float(i), 6, kInk);
    c.FillRoundRect(634, 38 + 48 * float(i), 670, 70 + 48 * float(i), 5, ShadeColour(swatches[(i + 2) % 4], 1.1f));
  }
  c.FillRing(388, 102, 24, 20, 3, kGold);
  Person(c, 520, foot - 16, 200, ActorLook("ilsa", kRed));
}

void Star(Canvas& c) {
  const float foot = Backdrop(c);
  PersonLook star = ActorLook("bram", 0xFFF7B21Du);
  Person(c, 120, foot, 160, star);
  GoldStar(c, 120, foot - 185, 22);
  Arrow(c, 185, 265, foot - 70);
  StampOn(c, "star_chair", "furniture_star_chair_1", 350, foot + 4, 110, 100, 0xFFD4AF37u);
  Person(c, 350, foot - 14, 150, star, Pose(PersonPose::SitFront, PersonPose::Down));
  GoldStar(c, 350, foot - 185, 18);
  // The stations marked with a star are the star's.
  StampOn(c, "hair_station", "furniture_hair_station_2", 580, foot, 140, 128, 0xFFE07B91u);
  GoldStar(c, 580, foot - 150, 22);
}

void Finale(Canvas& c) {
  const float w = float(c.width), h = float(c.height), foot = h * 0.88f;
  c.FillRect(0, 0, w, h, 0xFF2A2036u);
  // The set in the light: curtains, the stage, two leads and their gift.
  c.FillRect(120, 20, 600, foot - 10, 0xFFE8D8F0u);
  for (int side = -1; side <= 1; side += 2) {
    const float edge = side < 0 ? 120.0f : 600.0f, inner = side < 0 ? 200.0f : 520.0f;
    c.FillPolygon({{edge, 20}, {inner, 20}, {edge - float(side) * 10, foot - 10}, {edge, foot - 10}}, 0xFFA8263Au);
  }
  c.FillRect(110, 8, 610, 26, 0xFF8E1C2Eu);
  c.FillRect(100, foot - 10, 620, h, 0xFF8C6A40u);
  c.FillPolygon({{330, 0}, {390, 0}, {560, foot}, {160, foot}}, 0x30FFF6C8u);
  PersonPose left;
  left.facing = PersonPose::Side;
  left.arms = PersonPose::Forward;
  Person(c, 290, foot - 6, 170, ActorLook("mara", kRed), left);
  Person(c, 430, foot - 6, 170, ActorLook("jorek", kBlue), Pose(PersonPose::Stand, PersonPose::Forward));
  c.FillRoundRect(344, foot - 80, 376, foot - 56, 4, 0xFF7A1F3Du);
  c.FillRing(360, foot - 84, 9, 9, 3, kGold);
  c.FillHeart(360, foot - 200, 30, kHeartRed);
  // The camera rolling.
  StampOn(c, "camera", "item_camera", 670, foot, 80, 90, 0xFF404040u);
  Sparkle(c, 60, 50, 20);
  Sparkle(c, 660, 40, 16);
}

void Banners(Canvas& c) {
  const float w = float(c.width), h = float(c.height), foot = h * 0.88f;
  c.FillRect(0, 0, w, foot, 0xFF34405Au);
  c.FillRect(0, foot, w, h, kFloor);
  const uint32_t colours[] = {0xFFC0504Du, 0xFF4F81BDu, 0xFF9BBB59u};
  for (int i = 0; i < 3; ++i) {
    const float x = 40 + 150 * float(i);
    c.FillEllipse(x + 60, 30, 5, 5, 0xFF8A6A30u);
    c.Line(x + 60, 30, x + 16, 62, 2, 0x90FFFFFFu);
    c.Line(x + 60, 30, x + 104, 62, 2, 0x90FFFFFFu);
    PaintStudioBanner(c, x, 60, 120, 72, colours[i], i + 1);
  }
  // Won a studio's last level: its banner goes up.
  PersonPose cheer = Pose(PersonPose::Stand, PersonPose::Up);
  cheer.hearts = true;
  Person(c, 590, foot, 170, CharacterLook("dorov", 0), cheer);
  Sparkle(c, 520, 60, 18);
  Sparkle(c, 660, 80, 14);
}

void Bonus(Canvas& c) {
  const float foot = Backdrop(c);
  // The judges' votes: each pleased judge holds up a star.
  const uint32_t judges[] = {0xFF7B5EA7u, 0xFF3F7F6Fu, 0xFFA0522Du};
  for (int i = 0; i < 3; ++i) {
    const float x = 70 + 80 * float(i);
    Person(c, x, foot, 130, CharacterLook("judge", judges[i]), Pose(PersonPose::Stand, PersonPose::Up));
    GoldStar(c, x, foot - 150, 16);
  }
  Arrow(c, 290, 370, foot - 70);
  // A bonus level: a short round against the clock.
  c.FillEllipse(480, 110, 62, 62, kInk);
  c.FillEllipse(480, 110, 58, 58, 0xFFF7F7F0u);
  for (int i = 0; i < 12; ++i) {
    const float a = float(i) * 0.5235988f;
    c.FillEllipse(480 + 48 * std::sin(a), 110 - 48 * std::cos(a), 3, 3, kInk);
  }
  c.Line(480, 110, 480, 68, 4, kInk);
  c.Line(480, 110, 510, 122, 4, kInk);
  c.FillRect(380, 196, 580, 216, kInk);
  c.FillRect(382, 198, 520, 214, 0xFF6FBF73u);
  c.FillRect(520, 198, 578, 214, 0xFFD9D0C0u);
  Person(c, 650, foot, 140, CharacterLook("dorov", 0), Pose(PersonPose::Walk, PersonPose::Hold, PersonPose::Script));
}

// The score card's rows as the card lays them out: a run of one colour (the
// longest counts), one job done again in a row, and the rest (food, a
// juice, a fan's autograph), each ending in its points' gold.
void ScoreCard(Canvas& c) {
  Backdrop(c);
  c.FillRoundRect(150, 14, 570, 266, 10, kInk);
  c.FillRoundRect(153, 17, 567, 263, 9, 0xFFF4E3B5u);
  auto points = [&c](float y) {
    for (int i = 0; i < 3; ++i) c.FillEllipse(505 + 16 * float(i), y, 7, 7, i == 2 ? kGold : kGoldDark);
  };
  // A colour run: three scripts of one colour, the run's length counted.
  for (int i = 0; i < 3; ++i) Stamp(c, "script", "item_script", 180 + 46 * float(i), 30, 34, 40, 0);
  for (int i = 0; i < 3; ++i) c.FillRect(180 + 46 * float(i), 30, 212 + 46 * float(i), 42, kRed);
  Arrow(c, 325, 375, 50);
  for (int i = 0; i < 3; ++i) GoldStar(c, 400 + 30 * float(i), 50, 11);
  points(50);
  c.FillRect(170, 90, 550, 92, 0xFFC8B48Au);
  // A chain: the same job twice in a row.
  Stamp(c, "sandwich", "item_sandwich", 190, 108, 40, 30, 0);
  Stamp(c, "sandwich", "item_sandwich", 240, 108, 40, 30, 0);
  Arrow(c, 300, 350, 124);
  GoldStar(c, 380, 124, 13);
  points(124);
  c.FillRect(170, 158, 550, 160, 0xFFC8B48Au);
  // The rest: a juice, food, a fan's autograph.
  Stamp(c, "juice", "item_juice", 190, 176, 22, 34, 0);
  Stamp(c, "sandwich", "item_sandwich", 230, 180, 36, 27, 0);
  Person(c, 310, 250, 70, CharacterLook("fan", 0xFFFF66CCu));
  points(196);
}

const std::map<std::string, std::function<void(Canvas&)>>& Pages() {
  static const std::map<std::string, std::function<void(Canvas&)>> kPages = {
      {"help_food", Food},         {"help_juice", Juice},   {"help_writer", Writer}, {"help_waiting", Waiting},
      {"help_fans", Fans},         {"help_critic", Critic}, {"help_repair", Repair}, {"help_helpers", Helpers},
      {"help_minigame", Minigame}, {"help_star", Star},     {"help_finale", Finale}, {"help_banners", Banners},
      {"help_bonus", Bonus},       {"help_scorecard", ScoreCard},
  };
  return kPages;
}

}  // namespace helpbook

using helpbook::Pages;

bool IsHelpLook(const std::string& look) { return Pages().count(look) > 0; }

void PaintHelpLook(const std::string& look, Canvas& canvas) {
  const auto found = Pages().find(look);
  if (found != Pages().end()) found->second(canvas);
}

}  // namespace zvanim
