#include "anim/art_comics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "anim/art_people.h"
#include "anim/art_props.h"
#include "anim/art_sets.h"

namespace zvanim {

// The drawing lives in a namespace of its own, and the public names pass on
// to it: the tools are compiled in unity batches, where the unnamed
// namespaces of several files would meet.
namespace comics_art {

constexpr uint32_t kPaper = 0xFFF6F1E4u, kInk = 0xFF1E1A22u, kCaption = 0xFFFFEDB0u, kBalloon = 0xFFFDFDFAu;

// The sample's actors as they are dressed on the floor.
PersonLook Actor(int i) {
  const CastMember& actor = Cast()[size_t(i) % Cast().size()];
  return ActorLook(actor.name, actor.clothes);
}

// The studio's boss and the critics, as the floor draws them.
PersonLook Boss() { return CharacterLook("dorov", 0xFFE36C0Au); }
PersonLook Critic() { return CharacterLook("critic", 0xFF262626u); }

// A person standing on (cx, foot), `height` tall, drawn as the floor draws
// people, turned the other way when `mirror`: painted on its own and laid
// over the scene, so that its dark rim follows its outline.
void Person(Canvas& c, float cx, float foot, float height, const PersonLook& look, PersonPose::Arms arms,
            PersonPose::Face face, bool mirror = false, PersonPose::Item item = PersonPose::NoItem,
            bool hearts = false) {
  PersonPose pose;
  pose.arms = arms;
  pose.face = face;
  pose.item = item;
  pose.hearts = hearts;
  const float w = height * 0.62f;
  const int margin = 4, cw = int(std::ceil(w)) + 2 * margin, ch = int(std::ceil(height)) + 2 * margin;
  Canvas own(cw, ch);
  PaintPersonFigure(own, float(margin), float(margin), w, height, look, pose);
  const int x0 = int(std::lround(cx - cw / 2.0f)), y0 = int(std::lround(foot - height)) - margin;
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      const uint32_t colour = own.At(mirror ? cw - 1 - x : x, y);
      if (colour >> 24) c.Blend(x0 + x, y0 + y, colour, 1.0f);
    }
  }
}

// Where the raised right hand of a person so drawn waving is (the left one
// when mirrored), for a thing held up in it: the painter's arm reaches two
// tenths of the height out and the hand is level with the brow.
ArtPoint RaisedHand(float cx, float foot, float height, bool mirror = false) {
  return {cx + (mirror ? -1.0f : 1.0f) * height * 0.2f, foot - height * 0.915f};
}

// A panel's scene is painted into a canvas of its own size, so that nothing
// of it spills over the gutters.
using Scene = std::function<void(Canvas&)>;

void Panel(Canvas& page, int x, int y, int w, int h, const Scene& scene) {
  Canvas panel(w, h);
  scene(panel);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      const uint32_t colour = panel.argb[size_t(py) * size_t(w) + size_t(px)];
      if (colour >> 24) page.Blend(x + px, y + py, colour, 1.0f);
    }
  }
  const float t = 5;
  page.FillRect(float(x) - t / 2, float(y) - t / 2, float(x + w) + t / 2, float(y) + t / 2, kInk);
  page.FillRect(float(x) - t / 2, float(y + h) - t / 2, float(x + w) + t / 2, float(y + h) + t / 2, kInk);
  page.FillRect(float(x) - t / 2, float(y) - t / 2, float(x) + t / 2, float(y + h) + t / 2, kInk);
  page.FillRect(float(x + w) - t / 2, float(y) - t / 2, float(x + w) + t / 2, float(y + h) + t / 2, kInk);
}

// The caption box: a pale yellow card with an ink rim and a shadow.
void CaptionBox(Canvas& page, const ComicBox& box) {
  const float x0 = float(box.x), y0 = float(box.y), x1 = float(box.x + box.w), y1 = float(box.y + box.h);
  page.FillRect(x0 + 6, y0 + 6, x1 + 6, y1 + 6, 0x40000000u);
  page.FillRect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, kInk);
  page.FillRect(x0, y0, x1, y1, kCaption);
}

// A speech balloon round the box, its tail pointing to (tx, ty).
void SpeechBalloon(Canvas& page, const ComicBox& box, float tx, float ty) {
  const float cx = box.x + box.w / 2.0f, cy = box.y + box.h / 2.0f, rx = box.w * 0.62f, ry = box.h * 1.0f;
  const float baseX = cx + (tx - cx) * 0.25f;
  page.FillPolygon({{baseX - 22, cy + ry * 0.6f}, {baseX + 22, cy + ry * 0.6f}, {tx, ty}}, kInk);
  page.FillEllipse(cx, cy, rx + 3, ry + 3, kInk);
  page.FillPolygon({{baseX - 17, cy + ry * 0.55f}, {baseX + 17, cy + ry * 0.55f}, {tx + (cx - tx) * 0.04f, ty - 5}},
                   kBalloon);
  page.FillEllipse(cx, cy, rx, ry, kBalloon);
}

// Movement lines beside a thing, as comics draw a swing or a ring.
void Burst(Canvas& c, float cx, float cy, float r, uint32_t colour) {
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * i / 8 + 0.3f;
    c.Line(cx + std::cos(a) * r, cy + std::sin(a) * r, cx + std::cos(a) * r * 1.45f, cy + std::sin(a) * r * 1.45f,
           r * 0.08f, colour);
  }
}

void Sky(Canvas& c, uint32_t top, uint32_t bottom, float until) {
  const int rows = int(until);
  for (int y = 0; y < rows; ++y)
    c.FillRect(0, float(y), float(c.width), float(y + 1), MixColour(top, bottom, float(y) / until));
}

// The studio's floor inside: boards and a back wall.
void StudioInside(Canvas& c, float wallFoot, uint32_t wall) {
  const float w = float(c.width), h = float(c.height);
  c.FillRect(0, 0, w, wallFoot, wall);
  c.FillRect(0, wallFoot, w, h, 0xFF8C6E50u);
  for (float y = wallFoot + 14; y < h; y += 26) c.FillRect(0, y, w, y + 2, 0xFF7A5E42u);
  c.FillRect(0, wallFoot - 6, w, wallFoot, ShadeColour(wall, 0.7f));
}

// ---- The pages

// Comic 1, page 1: morning; the boss opens the studio's doors.
void MorningDoors(Canvas& page) {
  Panel(page, 40, 140, 560, 470, [](Canvas& c) {
    Sky(c, 0xFF8EC4E8u, 0xFFF8D8A8u, 330);
    PaintSun(c, 80, 120, 34);
    c.FillRect(0, 330, 560, 470, 0xFFB8B0A4u);
    for (float x = -40; x < 560; x += 70) c.Line(x, 470, x + 60, 330, 2, 0xFFA8A094u);
    PaintStudioBuilding(c, 110, 70, 520, 350, 0.75f, false);
    Person(c, 315, 440, 190, Boss(), PersonPose::Up, PersonPose::Open);
  });
  Panel(page, 620, 140, 300, 225, [](Canvas& c) {
    // The alarm clock at eight, ringing.
    c.FillRect(0, 0, 300, 225, 0xFFCFE3F0u);
    c.FillRect(0, 170, 300, 225, 0xFF9C6A3Eu);
    const float cx = 150, cy = 105, r = 62;
    Burst(c, cx, cy, r * 1.15f, kInk);
    c.FillEllipse(cx - 44, cy - 56, 22, 16, 0xFFC03030u);
    c.FillEllipse(cx + 44, cy - 56, 22, 16, 0xFFC03030u);
    c.Line(cx - 40, cy + 50, cx - 52, cy + 70, 6, kInk);
    c.Line(cx + 40, cy + 50, cx + 52, cy + 70, 6, kInk);
    c.FillEllipse(cx, cy, r, r, 0xFFC03030u);
    c.FillEllipse(cx, cy, r * 0.84f, r * 0.84f, 0xFFFBF8F0u);
    for (int i = 0; i < 12; ++i) {
      const float a = 6.2831853f * i / 12;
      c.FillEllipse(cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f, 3, 3, kInk);
    }
    c.Line(cx, cy, cx, cy - r * 0.6f, 5, kInk);
    c.Line(cx, cy, cx - r * 0.3f, cy + r * 0.18f, 6, kInk);
  });
  Panel(page, 620, 385, 300, 225, [](Canvas& c) {
    // Coffee and the day's scripts on the boss's desk.
    c.FillRect(0, 0, 300, 225, 0xFFE8D8C0u);
    c.FillRect(0, 150, 300, 225, 0xFF7A4E2Du);
    PaintScriptPages(c, 90, 120, 90, 0xFFC0504Du);
    PaintScriptPages(c, 120, 130, 90, 0xFF4F81BDu);
    PaintCoffeeCup(c, 225, 125, 70);
  });
}

// Comic 1, page 2: the actors crowd the boss for scripts, coffee and
// close-ups; she calls them to their places (the speech balloon).
void ActorsCrowd(Canvas& page) {
  Panel(page, 40, 140, 880, 470, [](Canvas& c) {
    StudioInside(c, 190, 0xFF5A6270u);
    PaintSpotlight(c, 250, 0, 430, 360, 0xFFFFF0C0u);
    PaintFilmCamera(c, 560, 450, 150, true);
    const float foot = 455, tall = 270;
    Person(c, 110, foot, tall, Actor(0), PersonPose::Hold, PersonPose::Open, false, PersonPose::Script);
    Person(c, 250, foot + 6, tall * 1.04f, Actor(1), PersonPose::Hold, PersonPose::Frown, false, PersonPose::Cup);
    Person(c, 390, foot, tall * 0.98f, Actor(5), PersonPose::Wave, PersonPose::Smile);
    const ArtPoint mirror = RaisedHand(390, foot, tall * 0.98f);
    PaintHandMirror(c, mirror.x, mirror.y - 20, 46, 0.2f);
    Person(c, 740, foot + 4, tall, Boss(), PersonPose::Point, PersonPose::Open, true);
  });
  // The boss's line, pointing at her.
  SpeechBalloon(page, kComicSpeech, 780, 330);
}

// Comic 1, page 3: the camera rolls on the hospital set; that night the
// episode is on television.
void FirstEpisode(Canvas& page) {
  Panel(page, 40, 140, 430, 470, [](Canvas& c) {
    StudioInside(c, 250, 0xFF4A4E58u);
    PaintStudioSet(c, Studio::Hospital, 150, 40, 280, 260, 0xFFDCE6F0u);
    PaintSpotlight(c, 290, 0, 330, 240, 0xFFFFF0C0u);
    Person(c, 245, 330, 150, Actor(0), PersonPose::Hold, PersonPose::Smile, false, PersonPose::NoItem, true);
    Person(c, 335, 330, 156, Actor(4), PersonPose::Down, PersonPose::Smile);
    PaintFilmCamera(c, 70, 440, 170, false);
    Person(c, 255, 465, 140, Boss(), PersonPose::Wave, PersonPose::Open);
    const ArtPoint hand = RaisedHand(255, 465, 140);
    PaintClapper(c, hand.x, hand.y - 18, 50, 0.8f);
  });
  Panel(page, 490, 140, 430, 470, [](Canvas& c) {
    // A living room at night: the moon at the window, the show on the set.
    c.FillRect(0, 0, 430, 470, 0xFF3E3A5Au);
    c.FillRect(0, 360, 430, 470, 0xFF5A4A44u);
    c.FillRect(250, 40, 400, 180, 0xFF1A2040u);
    PaintStars(c, 255, 45, 395, 175, 14, 5);
    PaintMoon(c, 350, 95, 30);
    c.FillRect(322, 40, 328, 180, 0xFF6A5A50u);
    c.FillRect(250, 107, 400, 113, 0xFF6A5A50u);
    c.FillRect(244, 34, 406, 40, 0xFF6A5A50u);
    PaintTvOnStand(c, 110, 390, 170, 0xFF2A3040u);
    // The episode on its screen: the set with its bed and cross.
    PaintStudioSet(c, Studio::Hospital, 37, 216, 146, 116, 0xFFDCE6F0u);
    c.FillRect(25, 210, 195, 338, 0x30A0C8FFu);
    // The family watching from behind the sofa.
    Person(c, 285, 425, 170, Actor(2), PersonPose::Hold, PersonPose::Open);
    Person(c, 360, 425, 180, Actor(3), PersonPose::Down, PersonPose::Smile);
    PaintSofa(c, 320, 445, 210, 0xFF8064A2u);
  });
}

// Comic 2: the courtroom set opens; the judge's gavel; the ribbon cut.
void CourtroomOpens(Canvas& page) {
  Panel(page, 40, 140, 880, 300, [](Canvas& c) {
    PaintStudioSet(c, Studio::Courtroom, 0, -40, 880, 360, 0xFFD9C7A5u);
    // The judge in a black robe behind the bench, the gavel raised.
    PersonLook judge;
    judge.top = 0xFF1E1E24u;
    judge.legs = 0xFF1E1E24u;
    judge.hair = 0xFFB8B8B8u;
    judge.hairStyle = HairStyle::Curly;
    judge.glasses = true;
    const float floor = -40 + 360 * 0.74f;
    Person(c, 440, floor, 170, judge, PersonPose::Wave, PersonPose::Frown);
    const ArtPoint hand = RaisedHand(440, floor, 170);
    PaintGavel(c, hand.x, hand.y - 12, 40, -0.6f);
    PaintJudgeBench(c, 440, floor, 880 * 0.4f, 360 * 0.3f);
    Person(c, 170, 300, 170, Actor(1), PersonPose::Point, PersonPose::Open);
    Person(c, 700, 300, 165, Actor(2), PersonPose::Hips, PersonPose::Frown, true);
  });
  Panel(page, 40, 460, 420, 150, [](Canvas& c) {
    c.FillRect(0, 0, 420, 150, 0xFFE8D4B0u);
    c.FillRect(0, 110, 420, 150, 0xFF7A4E2Du);
    PaintGavel(c, 210, 80, 130, -0.35f);
    Burst(c, 230, 105, 40, kInk);
  });
  Panel(page, 480, 460, 440, 150, [](Canvas& c) {
    // The ribbon across the courtroom's door, cut.
    c.FillRect(0, 0, 440, 150, 0xFF6C4A2Eu);
    c.FillRect(150, 10, 290, 150, 0xFF3A2818u);
    c.FillRect(156, 16, 217, 150, 0xFF8A5E38u);
    c.FillRect(223, 16, 284, 150, 0xFF8A5E38u);
    c.FillPolygon({{0, 70}, {205, 78}, {205, 92}, {0, 86}}, 0xFFD02030u);
    c.FillPolygon({{235, 96}, {440, 66}, {440, 82}, {235, 110}}, 0xFFD02030u);
    c.Line(200, 40, 250, 120, 8, 0xFF9AA4B0u);
    c.Line(250, 40, 200, 120, 8, 0xFF9AA4B0u);
    c.FillRing(192, 30, 14, 14, 5, 0xFFE36C0Au);
    c.FillRing(258, 30, 14, 14, 5, 0xFFE36C0Au);
  });
}

// Comic 3: the whole cast on the space set; two critics with sharp pencils.
void SpaceCast(Canvas& page) {
  Panel(page, 40, 140, 560, 470, [](Canvas& c) {
    PaintStudioSet(c, Studio::Space, 0, 0, 560, 470, 0xFF1C2440u);
    // The whole cast, in two rows: the back row first.
    for (int k = 0; k < 9; ++k) {
      const int i = k < 4 ? 2 * k + 1 : 2 * (k - 4);
      const bool back = i % 2 == 1;
      const float x = back ? 95 + (i / 2) * 120 : 50 + (i / 2) * 115, foot = back ? 400 : 450;
      Person(c, x, foot, back ? 170 : 190 + (i % 3) * 6, Actor(i), back ? PersonPose::Wave : PersonPose::Up,
             PersonPose::Open);
    }
  });
  Panel(page, 620, 140, 300, 470, [](Canvas& c) {
    c.FillRect(0, 0, 300, 470, 0xFF7A6E88u);
    c.FillRect(0, 380, 300, 470, 0xFF5A5064u);
    // Each holds a notepad up between the hands.
    Person(c, 90, 440, 250, Critic(), PersonPose::Hold, PersonPose::Frown);
    PaintNotepad(c, 90, 440 - 250 * 0.6f, 54);
    PersonLook second = Critic();
    second.hair = 0xFF9A9A9Au;
    second.hairStyle = HairStyle::Bald;
    Person(c, 215, 455, 260, second, PersonPose::Hold, PersonPose::Frown, true);
    PaintNotepad(c, 215, 455 - 260 * 0.6f, 54);
    // Their pencils are sharp.
    c.FillStar(90 + 54 * 0.55f, 440 - 250 * 0.6f - 54 * 0.45f, 12, 3, 4, 0xFFFFE070u);
    c.FillStar(215 + 54 * 0.55f, 455 - 260 * 0.6f - 54 * 0.45f, 12, 3, 4, 0xFFFFE070u);
  });
}

// Comic 6: the third studio wrapped: confetti, a cake, the cast cheering.
void WrapParty(Canvas& page) {
  Panel(page, 40, 140, 880, 470, [](Canvas& c) {
    StudioInside(c, 200, 0xFF3A4A6Au);
    PaintSpotlight(c, 220, 0, 440, 300, 0xFFFFE0A0u);
    PaintSpotlight(c, 660, 0, 440, 300, 0xFFFFE0A0u);
    c.FillRect(360, 360, 520, 372, 0xFF7A4E2Du);
    c.FillRect(372, 372, 382, 450, 0xFF5A3820u);
    c.FillRect(498, 372, 508, 450, 0xFF5A3820u);
    PaintCake(c, 440, 362, 120);
    const float xs[] = {50, 115, 180, 245, 310, 580, 650, 720, 790};
    for (int i = 0; i < 9; ++i) {
      Person(c, xs[i], 450 + (i % 2) * 10, 230, Actor(i), i % 3 == 1 ? PersonPose::Wave : PersonPose::Up,
             PersonPose::Open, xs[i] > 440, PersonPose::NoItem, i % 2 == 0);
    }
    PaintConfetti(c, 0, 0, 880, 220, 110, 6);
  });
}

// Comic 7: the fourth studio wrapped: the cast takes a bow on the stage, flowers flying in.
void CurtainCall(Canvas& page) {
  Panel(page, 40, 140, 880, 470, [](Canvas& c) {
    c.FillRect(0, 0, 880, 470, 0xFF40182Au);
    c.FillRect(0, 340, 880, 470, 0xFF8C6A40u);
    c.FillRect(0, 340, 880, 352, 0xFFA8845Au);
    PaintSpotlight(c, 440, 0, 340, 700, 0xFFFFF0C0u);
    PaintCurtains(c, 0, 0, 880, 350, 0.7f);
    for (int i = 0; i < 9; ++i) {
      Person(c, 80 + i * 90, 345, 200, Actor(i), PersonPose::Up, PersonPose::Smile);
    }
    PaintBouquet(c, 200, 70, 60);
    PaintBouquet(c, 690, 60, 60);
    // The audience's heads in the dark before the stage.
    for (int i = 0; i < 12; ++i) {
      const float x = 30 + i * 75;
      c.FillEllipse(x, 470, 34, 44, 0xFF1A1418u);
      c.FillEllipse(x, 420, 22, 26, 0xFF1A1418u);
    }
  });
}

// Comic 8: the last studio wrapped: its doors are locked for the season at dusk.
void DoorsClose(Canvas& page) {
  Panel(page, 40, 140, 880, 470, [](Canvas& c) {
    Sky(c, 0xFF2E2A5Au, 0xFFE89060u, 360);
    PaintStars(c, 0, 0, 880, 160, 40, 8);
    PaintMoon(c, 760, 90, 34);
    c.FillRect(0, 360, 880, 470, 0xFF6A6470u);
    PaintStudioBuilding(c, 180, 60, 700, 380, 0, true);
    PaintPadlock(c, 440, 300, 50);
    Person(c, 780, 450, 200, Boss(), PersonPose::Wave, PersonPose::Smile, true);
  });
}

// Comic 9: the season is over; the studio's lights go down.
void LightsDown(Canvas& page) {
  Panel(page, 40, 140, 880, 470, [](Canvas& c) {
    StudioInside(c, 260, 0xFF22242Eu);
    PaintStudioSet(c, Studio::Stage, 220, 30, 440, 300, 0xFF4A1A2Au);
    PaintCurtains(c, 220, 30, 660, 330, 0.2f);
    // The house lights are out.
    c.FillRect(0, 0, 880, 470, 0xA8000008u);
    // One light is still on: the director's chair with its megaphone.
    PaintSpotlight(c, 440, 0, 420, 260, 0xFFFFF0C0u);
    PaintDirectorChair(c, 440, 420, 130, 0xFF2F5496u);
    PaintMegaphone(c, 440, 340, 70);
    PaintClapper(c, 520, 400, 44, 0.3f);
    c.FillRect(40, 40, 140, 130, 0xFF10142Au);
    PaintMoon(c, 90, 85, 26);
    c.FillRect(87, 40, 93, 130, 0xFF22242Eu);
  });
}

void PaintComicPage(Canvas& canvas, const std::string& name) {
  Canvas page(960, 720);
  page.FillRect(0, 0, 960, 720, kPaper);
  int comic = 0, number = 0;
  std::sscanf(name.c_str(), "vyr_comic_venue%d_init_%d", &comic, &number);
  switch (comic * 10 + number) {
    case 11:
      MorningDoors(page);
      break;
    case 12:
      ActorsCrowd(page);
      break;
    case 13:
      FirstEpisode(page);
      break;
    case 21:
      CourtroomOpens(page);
      break;
    case 31:
      SpaceCast(page);
      break;
    case 61:
      WrapParty(page);
      break;
    case 71:
      CurtainCall(page);
      break;
    case 81:
      DoorsClose(page);
      break;
    case 91:
      LightsDown(page);
      break;
    default:
      break;
  }
  CaptionBox(page, kComicCaption);
  // Laid over the canvas at its size (the bundle's pages are 960 x 720).
  const float sx = 960.0f / float(canvas.width), sy = 720.0f / float(canvas.height);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) canvas.Set(x, y, page.At(int(x * sx), int(y * sy)));
  }
}

}  // namespace comics_art

// The public names, each passing on to its drawing above.
void PaintComicPage(Canvas& canvas, const std::string& name) { comics_art::PaintComicPage(canvas, name); }

}  // namespace zvanim
