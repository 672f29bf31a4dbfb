// Layered animation files: the writer's description read back through both
// readers as the same records and drawn as the same frames, the readers'
// rules on paths, list references and flags, and damaged files of both
// forms (cut short at every byte, lying counts and lengths, bad magic,
// malformed XML) giving a diagnostic line, empty data and no picture.
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"
#include "razu5/layered_animation_fixture.h"
#include "support/debug_capture.h"

namespace {

using zvtest::DebugCapture;

// Every record of the data, one per line.
std::string Describe(const swtAnimationData& data) {
  // Turning the records into text lets two loads be compared with one string comparison, and a
  // failing test can print the whole of what was read.
  std::ostringstream out;
  for (const swtAnimationData::ASSETLIST* list : data.assetLists()) {
    // The current group is looked up by the list's pointer, so the map has to be keyed by the very
    // lists that the data holds.
    out << "list " << list->name.get_utf8() << " current " << data.currentGroups().at(list) << "\n";
    for (const swtTextureGroup* g : list->textureGroups) {
      out << " group " << g->getName().get_utf8() << " texture " << g->getTextureName().get_utf8() << "\n";
      for (int i = 0; i < g->textureCount(); ++i) {
        out << "  image " << g->textureName(i).get_utf8() << " " << g->textureWidth(i) << "x" << g->textureHeight(i)
            << " centre " << g->textureCenterX(i) << "," << g->textureCenterY(i) << "\n";
      }
    }
  }
  for (const swtAnimationData::ANIMATION* a : data.animations()) {
    // The index comes from the name map and not from the loop, so this line also checks that names
    // lead to the right position.
    out << "animation " << a->name.get_utf8() << " " << a->width << "x" << a->height << " fps " << a->fps << " frames "
        << a->frames << " index " << data.animationIndex().at(a->name.get_utf8()) << "\n";
    for (const swtAnimationData::LAYER* l : a->layers) {
      out << " layer " << l->name.get_utf8() << " visible " << l->visible << " mask " << l->mask << "\n";
      for (const swtAnimationData::FRAME* f : l->frames) {
        out << "  frame " << f->num << " interpolate " << f->interpolate << "\n";
        for (const swtAnimationData::FRAMEASSET* s : f->assets) {
          // The list's name is reached through the asset's pointer, which shows that the reference
          // was resolved. The flips print as two digits, horizontal field fx first: "01" means
          // that only fy is set.
          out << "   asset " << s->assetList->name.get_utf8() << "#" << s->assetId << " at " << s->x << "," << s->y
              << " pivot " << s->cx << "," << s->cy << " scale " << s->sx << "," << s->sy << " angle " << s->angle
              << " alpha " << s->alpha << " flips " << s->fx << s->fy << "\n";
        }
      }
    }
  }
  return out.str();
}

// The sample with a few more values set, so that every field is checked.
zvanim::LayeredAnimModel RichClapper() {
  zvanim::LayeredAnimModel model = zvanim::ClapperModel();
  // Layer 0 of the first animation is the arm, and its second frame record is the one numbered 6.
  // The values differ from one another and from the defaults, so swapped or skipped fields show in
  // the description.
  zvanim::LayeredFrameAsset& arm = model.animations[0].layers[0].frames[1].assets[0];
  arm.fy = true;
  arm.alpha = 128;
  arm.sx = 1.5f;
  arm.cx = 2.25f;
  zvanim::LayeredFrameAsset& slate = model.animations[0].layers[1].frames[0].assets[0];
  slate.fx = true;
  slate.sy = 0.75f;
  slate.cy = -3;
  // Hides the slate in the second animation only, so a reader that ignored the flag would be
  // noticed.
  model.animations[1].layers[1].visible = false;
  return model;
}

class LayeredAnimationFileTest : public zvtest::LayeredAnimationTest {};

TEST_F(LayeredAnimationFileTest, BothFormsReadBackAsTheWritersRecords) {
  const zvanim::LayeredAnimModel model = RichClapper();
  const std::string ani = WriteXmlForm(model, "clapper");
  const std::string anibin = WriteBinaryForm(model, "gpx/characters/clapper.anibin");
  // Opened after both files are written, so it holds only what the readers report; a sound file
  // must give no line at all.
  DebugCapture capture;
  swtAnimationData fromXml(ani.c_str());
  swtAnimationData fromBinary(anibin.c_str());
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
  EXPECT_EQ(fromXml.getFileName(), swtString(ani.c_str()));
  EXPECT_EQ(fromBinary.getFileName(), swtString(anibin.c_str()));
  const std::string described = Describe(fromXml);
  // Agreement alone would also hold if both readers made the same mistake, so the checks below
  // compare parts of the text with the values set in the model.
  EXPECT_EQ(described, Describe(fromBinary));
  // And the records are the description's.
  EXPECT_NE(described.find("list clapper current 0\n group day texture clapper_day\n"
                           "  image slate 48x32 centre 24,16\n  image arm 48x8 centre 0,4\n"),
            std::string::npos)
      << described;
  EXPECT_NE(described.find("animation clap 48x48 fps 24 frames 12 index 0\n layer arm visible 1 mask 1\n"),
            std::string::npos)
      << described;
  // These are the arm's altered values: pivot 2.25 from cx, scale 1.5 from sx, alpha 128, and
  // flips 01 from fy alone.
  EXPECT_NE(described.find("  frame 6 interpolate 1\n   asset clapper#1 at -24,-16 pivot 2.25,0 scale 1.5,1 "
                           "angle 0 alpha 128 flips 01\n"),
            std::string::npos)
      << described;
  // The slate has the opposite flip, 10, and a negative pivot, which shows that the sign survives
  // in both forms.
  EXPECT_NE(described.find("asset clapper#0 at 0,0 pivot 0,-3 scale 1,0.75 angle 0 alpha 255 flips 10"),
            std::string::npos)
      << described;
  EXPECT_NE(described.find("animation rest 48x48 fps 24 frames 1 index 1"), std::string::npos) << described;
  EXPECT_NE(described.find(" layer slate visible 0 mask 0"), std::string::npos) << described;
}

TEST_F(LayeredAnimationFileTest, BothFormsDrawTheSameFrames) {
  const zvanim::LayeredAnimModel model = RichClapper();
  swtAnimation xml(WriteXmlForm(model, "clapper").c_str());
  swtAnimation binary(WriteBinaryForm(model, "gpx/characters/clapper.anibin").c_str());
  // Both players get the same position and group, so any difference between their pictures must
  // come from the files.
  for (swtAnimation* player : {&xml, &binary}) {
    player->setPosition(64, 64);
    player->setCurrentGroup("clap", 1);
  }
  for (int animation = 0; animation < 2; ++animation) {
    // The animation is selected before frameCount is asked, as the two differ in length: clap has
    // 12 frames and rest has 1.
    xml.setCurrentAnimation(animation);
    binary.setCurrentAnimation(animation);
    for (int frame = 0; frame < xml.frameCount(); ++frame) {
      xml.setCurrentFrame(frame);
      binary.setCurrentFrame(frame);
      const std::vector<uint32_t> a = Render(xml);
      const std::vector<uint32_t> b = Render(binary);
      // Two blank pictures would be equal too, so each frame must first have drawn more than 100
      // pixels.
      EXPECT_GT(Drawn(a), 100) << animation << "/" << frame;
      // Comparing inside ASSERT_TRUE makes a failure name the animation and frame instead of
      // printing two whole pixel vectors.
      ASSERT_TRUE(a == b) << "animation " << animation << " frame " << frame;
    }
  }
  // The night slate shows below the arm's hinge.
  xml.setCurrentAnimation(0);
  EXPECT_EQ(At(Render(xml), 70, 74), 0xFF707080u);
}

TEST_F(LayeredAnimationFileTest, PathsListReferencesAndFlagsReadAsTheFormatSays) {
  const zvanim::LayeredAnimModel model = zvanim::ClapperModel();
  const std::string ani = WriteXmlForm(model, "clapper");
  std::string xml = zvanim::WriteLayeredAni(model);
  // A null damage means that the path is loaded without writing a file for it first. The last
  // field is the exact number of diagnostic lines expected, so a case that should be silent uses
  // 0.
  struct Case {
    const char* what;
    std::string path;
    std::function<void(std::string&)> damage;
    std::function<bool(const swtAnimationData&)> holds;
    size_t lines;
  };
  // The first two cases expect no diagnostic: a path with an unmatched extension is passed over
  // quietly, whereas a missing .anibin file is reported.
  const Case cases[] = {
      {"another extension reads nothing", "user:anim/clapper_day.png", nullptr,
       [](const swtAnimationData& d) { return d.animations().empty() && d.assetLists().empty(); }, 0},
      {"the extension is matched exactly", "user:anim/clapper.ANI", nullptr,
       [](const swtAnimationData& d) { return d.animations().empty(); }, 0},
      {"a frame asset naming a list read later is dropped", "user:anim/late.ani",
       [](std::string& text) {
         // Cuts out the whole assets block; 10 is the length of "</assets>" plus its line break.
         const size_t assets = text.find("  <assets>"), end = text.find("</assets>\n") + 10;
         const std::string block = text.substr(assets, end - assets);
         text.erase(assets, end - assets);
         // The search runs after the erase, so the position fits the shortened text. The block
         // lands behind the animations, whose frame assets then name a list not yet read.
         text.insert(text.find("</animations>"), block);
       },
       [](const swtAnimationData& d) {
         // The list and both animations are still read. Only the reference made too early is lost,
         // and one line reports it.
         return d.assetLists().size() == 1 && d.animations().size() == 2 &&
                d.animations()[0]->layers[0]->frames[0]->assets.empty();
       },
       1},
      {"a flag written True is false", "user:anim/capital.ani",
       [](std::string& text) { text.replace(text.find("visible=\"true\""), 14, "visible=\"True\""); },
       [](const swtAnimationData& d) {
         // Only the first layer's flag was changed. The second still reads true, which shows that
         // the spelling and not the attribute made the difference.
         return !d.animations()[0]->layers[0]->visible && d.animations()[0]->layers[1]->visible;
       },
       0},
      {"unknown elements are skipped and missing numbers read 0", "user:anim/extra.ani",
       [](std::string& text) {
         // Goes in before the first animation, so the bare one takes index 0 and clap moves from 0
         // to 1.
         text.insert(text.find("  <animation"), "  <comment text='x'/><animation name='bare'><layer/></animation>\n");
       },
       [](const swtAnimationData& d) {
         const swtAnimationData::ANIMATION* bare = d.animations()[0];
         return d.animations().size() == 3 && bare->name == "bare" && bare->fps == 0 && bare->layers.size() == 1 &&
                !bare->layers[0]->visible && d.animationIndex().at("clap") == 1;
       },
       0},
  };
  for (const Case& c : cases) {
    if (c.damage) {
      // Each case changes its own copy, so one case's damage does not carry over into the next.
      std::string text = xml;
      c.damage(text);
      // Put takes the path within the user folder, so the five characters of "user:" are cut:
      // "user:anim/late.ani" becomes "anim/late.ani".
      Put(c.path.substr(5), text);
    }
    DebugCapture capture;
    swtAnimationData data(c.path.c_str());
    EXPECT_TRUE(c.holds(data)) << c.what << "\n" << Describe(data);
    EXPECT_EQ(capture.Lines().size(), c.lines) << c.what << "\n" << capture.Text();
  }
  EXPECT_FALSE(ani.empty());
}

TEST_F(LayeredAnimationFileTest, ABinaryFileWhoseMagicDiffersInAnyByteIsEmpty) {
  const std::string bytes = zvanim::WriteLayeredAnibin(zvanim::ClapperModel());
  // Bytes 0 to 3 hold the length of the magic and bytes 4 to 10 the magic itself, its closing NUL
  // included.
  for (size_t at = 4; at < 11; ++at) {
    std::string damaged = bytes;
    // Flipping this one bit always changes the byte, and on a letter it changes only the case, so
    // a comparison that ignored case would fail here.
    damaged[at] = char(damaged[at] ^ 0x20);
    mFiles.Add("gpx/characters/magic.anibin", damaged);
    DebugCapture capture;
    swtAnimationData data("gpx/characters/magic.anibin");
    EXPECT_TRUE(data.animations().empty() && data.assetLists().empty()) << "byte " << at;
    EXPECT_EQ(capture.Count("is not an ANIBIN file"), 1u) << "byte " << at << "\n" << capture.Text();
  }
}

TEST_F(LayeredAnimationFileTest, DamagedFilesAreReportedReadAsNothingAndDrawNothing) {
  const zvanim::LayeredAnimModel model = zvanim::ClapperModel();
  // The sheets are made available, so an empty picture further down is due to the damaged file and
  // not to missing images.
  CatalogueSheets(model);
  const std::string bytes = zvanim::WriteLayeredAnibin(model);
  // A file cut short anywhere.
  for (size_t size = 0; size < bytes.size(); ++size) {
    // Tries every length from 0 up to one byte short of the whole file.
    mFiles.Add("gpx/characters/cut.anibin", bytes.substr(0, size));
    DebugCapture capture;
    swtAnimationData data("gpx/characters/cut.anibin");
    // Reading is all or nothing: even a cut in the last record, after the lists were complete,
    // must leave no lists behind.
    ASSERT_TRUE(data.animations().empty() && data.assetLists().empty()) << "cut at " << size;
    ASSERT_EQ(capture.Lines().size(), 1u) << "cut at " << size << "\n" << capture.Text();
  }

  // Returns a copy with four bytes overwritten at the given offset, so the cases stay independent.
  // The offset must leave room for four bytes within the file.
  auto patched = [&](size_t at, int32_t value) {
    std::string damaged = bytes;
    std::memcpy(&damaged[at], &value, 4);
    return damaged;
  };
  // Four bytes of length and seven of magic put the list count at 11. The first list's name length
  // follows at 15, and the group count at 15 + 4 + 8 = 27.
  const size_t lists = 11;                 // after the magic's length and bytes
  const size_t listName = lists + 4;       // the first list's name length
  const size_t groups = listName + 4 + 8;  // "clapper" and its NUL
  // Finds the first animation's name by its length 5, which counts the NUL, and steps back four
  // bytes to the animation count. The size 8 is given because the text holds zero bytes, and the
  // literal is split because "c" is a hex digit that the last escape would otherwise swallow.
  const size_t animations = bytes.find(std::string("\x05\x00\x00\x00"
                                                   "clap",
                                                   8)) -
                            4;
  // The last field is a part of the expected diagnostic that quotes the bad value. For the width,
  // the offset passes the count (4), the name's length (4) and "clap" with its NUL (5).
  struct Case {
    const char* what;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"a list count beyond the file", patched(lists, 0x7FFFFFFF), "2147483647 asset lists"},
      {"a negative list count", patched(lists, -1), "-1 asset lists"},
      {"a string longer than the file", patched(listName, 5000), "a string of 5000 bytes"},
      {"a negative string length", patched(listName, -8), "a string of -8 bytes"},
      {"a group count beyond the file", patched(groups, 100000), "100000 texture groups"},
      {"an animation count beyond the file", patched(animations, 1 << 20), "1048576 animations"},
      {"a width no picture has", patched(animations + 4 + 4 + 5, 1 << 30), "a length of 1073741824"},
  };
  for (const Case& c : cases) {
    mFiles.Add("gpx/characters/lying.anibin", c.bytes);
    DebugCapture capture;
    swtAnimation player("gpx/characters/lying.anibin");
    player.setPosition(64, 64);
    // Playing and advancing a player that has no animations must be harmless; it stays at -1,
    // meaning none is selected.
    player.play(true);
    player.update(100);
    EXPECT_EQ(player.getCurrentAnimation(), -1) << c.what;
    EXPECT_EQ(Drawn(Render(player)), 0) << c.what;
    EXPECT_EQ(capture.Lines().size(), 1u) << c.what << "\n" << capture.Text();
    EXPECT_EQ(capture.Count("gpx/characters/lying.anibin is damaged"), 1u) << c.what << "\n" << capture.Text();
    EXPECT_EQ(capture.Count(c.line), 1u) << c.what << "\n" << capture.Text();
  }

  // XML that cannot be used.
  const char* broken[] = {"<animations><animation name='a'></animations>", "<animations name='a",
                          "<animation name='a' fps='10' frames='2'/>", "\xff\xfe<animations/>", ""};
  // In turn: a tag left open, text that ends inside an attribute, a root that is not the
  // animations element, bytes that do not begin as readable XML, and an empty file.
  for (const char* text : broken) {
    Put("anim/broken.ani", text);
    DebugCapture capture;
    swtAnimation player("user:anim/broken.ani");
    player.setPosition(64, 64);
    EXPECT_EQ(player.getCurrentAnimation(), -1) << text;
    EXPECT_EQ(Drawn(Render(player)), 0) << text;
    // One line for each bad text, the empty one included, so no failure goes unreported and none
    // is reported twice.
    EXPECT_EQ(capture.Lines().size(), 1u) << text << "\n" << capture.Text();
  }
  DebugCapture capture;
  // A missing file has a message of its own, different from that for a damaged one.
  swtAnimationData missing("user:anim/nowhere.anibin");
  EXPECT_EQ(capture.Count("user:anim/nowhere.anibin cannot be read"), 1u) << capture.Text();
}

TEST_F(LayeredAnimationFileTest, LongStringsAndUnknownListsInABinaryFile) {
  // Names far beyond 500 bytes are read whole; a frame asset of a list the
  // file does not have is dropped, as the XML form drops it.
  zvanim::LayeredAnimModel model = zvanim::ClapperModel();
  const std::string longName(1200, 'c');
  model.animations[1].name = longName;
  // Points the slate's asset in the first animation at a list name that the model does not define.
  model.animations[0].layers[1].frames[0].assets[0].list = "elsewhere";
  const std::string file = WriteBinaryForm(model, "gpx/characters/long.anibin");
  DebugCapture capture;
  swtAnimationData data(file.c_str());
  // Stops the test on failure, since the next lines index the second animation.
  ASSERT_EQ(data.animations().size(), 2u) << capture.Text();
  EXPECT_EQ(data.animations()[1]->name, swtString(longName.c_str()));
  // The map's key must be the whole name as well; a shortened key would not be found.
  EXPECT_EQ(data.animationIndex().at(longName), 1);
  // The frame itself stays and only its asset is dropped, so the rest of the file is still usable.
  EXPECT_TRUE(data.animations()[0]->layers[1]->frames[0]->assets.empty());
  EXPECT_EQ(capture.Count("1 frame assets name an unknown asset list"), 1u) << capture.Text();
}

}  // namespace
