// The particle file: element and value rules (case of names, blend and
// projection names, booleans, numbers, game units, absent elements and
// attributes) as one table, the writer's description read back whole, and
// files that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "anim/particle_writer.h"
#include "razu5/particles/st_parsys.h"
#include "support/debug_capture.h"
#include "support/memory_files.h"

namespace {

// A game unit in device pixels on hostkit's screen, which is double
// resolution unless a test sets it otherwise.
const float kUnit = 2.0f / 1.6666666f;

// The tolerance scales with the expected value b, so b must be the expected side. For 100 game
// units, b is about 120 and a may be off by 0.012. Below 1 the bound stays at 0.0001, so an
// expected 0 can still match. A NaN on either side fails the comparison.
bool Close(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::fmax(1.0f, std::fabs(b)); }

// rootExtra lands before the emitter as its sibling, which is where a projection element belongs;
// emitterBody lands inside the one emitter.
std::string Wrap(const std::string& emitterBody, const std::string& rootExtra = "") {
  return "<parsys name='fx'>" + rootExtra + "<emitter name='e' texture='dot.png'>" + emitterBody +
         "</emitter></parsys>";
}

TEST(ParticleFileTest, ElementsAndValuesReadAsTheFormatSays) {
  // Each row pairs a file with a predicate on what was read. The predicates index emitters[0]
  // without checking, so they rely on the loop's check that an emitter exists.
  struct Case {
    const char* what;
    std::string xml;
    std::function<bool(const stParsys&)> holds;
  };
  const Case cases[] = {
      {"no particles element: no particles", Wrap("<blend/>"),
       [](const stParsys& p) { return p.emitters[0].particle.count == 0; }},
      {"no scale element: scale 1; no scale ranges: particles of scale 0",
       Wrap("<particles count='3'><transform><position/></transform></particles>"),
       [](const stParsys& p) {
         // Two defaults differ here: a missing emitter scale gives 1, a missing scale range gives
         // 0. The count of 3 shows that the particles element itself was read.
         const stEmitter& e = p.emitters[0];
         const stRange3D& s = e.particle.transform.position.scale;
         return e.scale.x == 1 && e.scale.y == 1 && e.scale.z == 1 && s.inferior.x == 0 && s.superior.y == 0 &&
                e.particle.count == 3;
       }},
      {"blend names in any case", Wrap("<blend equ='Subtract' src='ONE' dst='OneMinusSrcAlpha'/>"),
       [](const stParsys& p) {
         const stBlend& b = p.emitters[0].blend;
         return b.equ == 1 && b.src == 1 && b.dst == 7;
       }},
      {"an unknown src and no dst read 6", Wrap("<blend src='glow'/>"),
       [](const stParsys& p) {
         // The blend element is present, so its missing dst reads 6 just as the unknown src does.
         // Without the element, the next row expects 7.
         const stBlend& b = p.emitters[0].blend;
         return b.equ == 0 && b.src == 6 && b.dst == 6;
       }},
      {"no blend element keeps dst 7", Wrap(""), [](const stParsys& p) { return p.emitters[0].blend.dst == 7; }},
      {"folltray T is true, elinked yes is false", Wrap("<particles folltray='T' elinked='yes'/>"),
       [](const stParsys& p) { return p.emitters[0].particle.folltray && !p.emitters[0].particle.elinked; }},
      {"link flags: lower-cased true, t or 1",
       Wrap("<particles><initlinkstart center='TRUE' rotate='1' translate='0' scale='on'/></particles>"),
       [](const stParsys& p) {
         // The value "on" does not count as true, so scale must come out false along with the "0"
         // of translate.
         const stInitLinkStart& l = p.emitters[0].particle.initlinkstart;
         return l.center && l.rotate && !l.translate && !l.scale;
       }},
      {"projection type names are exact", Wrap("", "<projection type='GLORTHO2D' right='320'/>"),
       [](const stParsys& p) { return p.projection.type == 3 && p.projection.right == 320 && p.projection.zfar == 0; }},
      {"projection glortho2d", Wrap("", "<projection type='glortho2d'/>"),
       [](const stParsys& p) { return p.projection.type == 2; }},
      {"no projection element keeps the defaults", Wrap(""),
       [](const stParsys& p) {
         // These defaults hold only while the element is absent. In the GLORTHO2D row above, an
         // element without zfar reads it as 0, not -100. That row also gets type 3 because only
         // the exact lower-case spelling gives 2.
         return p.projection.type == 3 && p.projection.right == 640 && p.projection.bottom == 480 &&
                p.projection.zfar == -100;
       }},
      {"a colour alpha of 255 is kept as written",
       Wrap("<particles><color><start><superior red='1' green='0.5' blue='0' alpha='255'/></start></color>"
            "</particles>"),
       [](const stParsys& p) {
         // Alpha is neither clamped nor divided down to 1. The finish range has no element in this
         // file, so its red of 1 is the default.
         const stColorRGBA& c = p.emitters[0].particle.color.start.superior;
         const stColorRGBA& untouched = p.emitters[0].particle.color.finish.inferior;
         return c.alpha == 255.0f && c.green == 0.5f && untouched.red == 1.0f;
       }},
      {"times read as integers from their leading digits",
       Wrap("<particles><time><life inferior='1.5' superior='300ms'/><wait superior='x'/></time></particles>"),
       [](const stParsys& p) {
         // "1.5" stops at the point and gives 1, "300ms" gives 300, and "x" has no leading digit
         // and gives 0.
         const stTime& t = p.emitters[0].particle.time;
         return t.life.inferior == 1 && t.life.superior == 300 && t.wait.superior == 0;
       }},
      {"emitter lengths and particle lengths in game units; rotations and the emitter scale as written",
       Wrap("<translate x='10' y='-5'/><center x='100'/><scale x='2' y='3'/><rotate z='90'/>"
            "<particles><transform><initialspeed><translate><superior x='50'/></translate>"
            "<rotate><superior z='45'/></rotate><scale><inferior x='20'/></scale></initialspeed></transform>"
            "</particles>"),
       [](const stParsys& p) {
         // A game unit is about 1.2 pixels, so translate x 10 becomes 12 and the speed's scale of
         // 20 becomes 24, while the emitter's own scale of 2 stays 2. Its z reads 0 because the
         // scale element is present without a z; the default of 1 needs the whole element to be
         // missing.
         const stEmitter& e = p.emitters[0];
         const stPosition& v = e.particle.transform.initialspeed;
         return Close(e.translate.x, 10 * kUnit) && Close(e.translate.y, -5 * kUnit) &&
                Close(e.center.x, 100 * kUnit) && e.scale.x == 2 && e.scale.y == 3 && e.scale.z == 0 &&
                e.rotate.z == 90 && Close(v.translate.superior.x, 50 * kUnit) && v.rotate.superior.z == 45 &&
                Close(v.scale.inferior.x, 20 * kUnit);
       }},
      {"child names in any case; attribute names exact",
       "<parsys name='fx'><Emitter name='a'><PARTICLES Count='9' count='4'/></Emitter></parsys>",
       [](const stParsys& p) { return p.emitters.size() == 1 && p.emitters[0].particle.count == 4; }},
      {"two emitters of one name, in file order",
       "<parsys><emitter name='twin' texture='a'/><emitter name='twin' texture='b'/></parsys>",
       [](const stParsys& p) {
         // The names are equal, so only the textures can show the order.
         return p.emitters.size() == 2 && p.emitters[0].texture == "a" && p.emitters[1].texture == "b";
       }},
      {"an element given twice is read again in full", Wrap("<blend src='one' dst='one'/><blend dst='zero'/>"),
       [](const stParsys& p) { return p.emitters[0].blend.src == 6 && p.emitters[0].blend.dst == 0; }},
  };
  for (const Case& c : cases) {
    // Files and definition are new for every row, so no value can carry over from the row before.
    zvtest::MemoryFiles files;
    files.Add("fx/case.xml", c.xml);
    stParsys definition;
    // A file that does not load ends the whole test, whereas a failed predicate below lets the
    // remaining rows run.
    ASSERT_TRUE(definition.loadFromFile("fx/case.xml")) << c.what;
    ASSERT_FALSE(definition.emitters.empty()) << c.what;
    EXPECT_TRUE(c.holds(definition)) << c.what;
  }
}

TEST(ParticleFileTest, TheWritersDescriptionReadsBackWhole) {
  zvanim::ParsysModel model = zvanim::SparksModel();
  model.emitters.push_back(model.emitters[0]);
  // The reference is taken after push_back, which may move the vector's elements and would leave
  // an earlier reference dangling.
  zvanim::EmitterModel& second = model.emitters[1];
  second.name = "second";
  // The second emitter differs from the first in its flags, cycles and fade, so a reader that
  // mixed up the two emitters would show in the loop below.
  second.elinked = second.folltray = second.linkScale = true;
  second.cycles = 3;
  second.fadeSuperior = 450;
  zvtest::MemoryFiles files;
  files.Add("fx/sparks.xml", zvanim::WriteParsysXml(model));
  stParsys definition;
  ASSERT_TRUE(definition.loadFromFile("fx/sparks.xml"));
  EXPECT_EQ(definition.name, QL51::str("sparks"));
  ASSERT_EQ(definition.emitters.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const zvanim::EmitterModel& m = model.emitters[i];
    const stEmitter& e = definition.emitters[i];
    EXPECT_EQ(e.name, QL51::str(m.name.c_str()));
    EXPECT_EQ(e.texture, QL51::str("spark.png"));
    // The model holds the factor as a name and the definition as a number, so the expected value
    // is written out here.
    EXPECT_EQ(e.blend.dst, 1);
    EXPECT_EQ(e.particle.count, m.count);
    EXPECT_EQ(e.particle.elinked, m.elinked);
    EXPECT_EQ(e.particle.folltray, m.folltray);
    EXPECT_EQ(e.particle.initlinkstart.scale, m.linkScale);
    EXPECT_EQ(e.particle.cycles, m.cycles);
    EXPECT_EQ(e.particle.time.fade.superior, m.fadeSuperior);
    // Colours carry no unit conversion and must survive the trip through text exactly; the lengths
    // below are multiplied by the unit and need a tolerance.
    EXPECT_EQ(e.particle.color.finish.superior.green, m.finishSuperior.green);
    EXPECT_TRUE(Close(e.particle.transform.initialspeed.translate.superior.y, m.speed.translate.superior.y * kUnit));
    EXPECT_TRUE(
        Close(e.particle.transform.acceleration.translate.inferior.y, m.acceleration.translate.inferior.y * kUnit));
    EXPECT_TRUE(Close(e.particle.transform.position.scale.superior.x, m.position.scale.superior.x * kUnit));
  }
}

TEST(ParticleFileTest, FilesThatCannotBeReadAreReportedAndReadNothing) {
  struct Case {
    const char* what;
    const char* bytes;  // null: no file
    // A piece of text that the report must contain. For broken XML it is just the path, which
    // leaves the wording of the parse error free.
    const char* line;
  } cases[] = {
      {"no file", nullptr, "particle file fx/bad.xml not found"},
      {"malformed XML", "<parsys><emitter name='e'></parsys>", "fx/bad.xml"},
      {"cut short in a name", "<parsys name='f", "fx/bad.xml"},
      {"another root", "<Parsys><emitter name='e'/></Parsys>", "has no \"parsys\" element"},
      {"not XML", "\x01\x02\xff", "fx/bad.xml"},
  };
  for (const Case& c : cases) {
    zvtest::MemoryFiles files;
    // Without this the path stays absent, which is the "no file" row.
    if (c.bytes) files.Add("fx/bad.xml", c.bytes);
    zvtest::DebugCapture capture;
    stParsys definition;
    EXPECT_FALSE(definition.loadFromFile("fx/bad.xml")) << c.what;
    // The malformed row opens an emitter before it breaks, so this also checks that no partial
    // result is left behind.
    EXPECT_TRUE(definition.emitters.empty()) << c.what;
    // Exactly one line per failed load: silence fails, and so does reporting the same failure
    // twice.
    EXPECT_EQ(capture.Lines().size(), 1u) << c.what << "\n" << capture.Text();
    EXPECT_TRUE(capture.Contains(c.line)) << c.what << "\n" << capture.Text();
  }
}

}  // namespace
