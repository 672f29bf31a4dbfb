// The three animated-texture file forms: the walking figure written from one
// model reads back the same from each, the XML keyframe and timeline rules,
// the ".anm" versions and its script chunk, the choice of file and reader,
// and one table of damaged files, each refused with a diagnostic line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "anim/anim_writers.h"
#include "core/anim/animation_files.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/memory_files.h"
#include "zv/platform.h"

using QL51::T2dKeyFrame;
using QL51::TAnimatedTextureData;
using QL51::TKeyFramedAnimation;

namespace {

// Parses animation files held in memory, with the engine services they need in place. The switch
// for the chunked ".anm" form is process-wide, so it is turned off on both sides of a test and a
// test that reads ".anm" turns it on itself.
class AnimationFilesTest : public testing::Test {
 protected:
  void SetUp() override { SetOldScript(false); }
  void TearDown() override { SetOldScript(false); }

  static void SetOldScript(bool on) {
    QL51::TPlatform::SetConfig("animreadoldscript", on ? "1" : "0");
    // Must follow the config write: the next parse then looks the setting up again instead of
    // using a remembered value.
    QL51::zvForgetAnimReadOldScript();
  }
  // Reads the memory file through the reader its name chooses.
  bool Parse(const std::string& name, TAnimatedTextureData& data) {
    // The asset name is the parser's only hint of what to read: it selects the file, the reader
    // and the name shown in diagnostics. The empty weak pointer means that no texture owns the
    // data.
    data.mAssetName = name.c_str();
    return QL51::zvParseAnimation(data, boost::weak_ptr<QL51::TAnimatedTexture>());
  }

  // Members are built in this order before SetUp runs and destroyed in reverse, so the services
  // outlive the memory files.
  zvtest::EngineServices mServices;
  zvtest::MemoryFiles mFiles;
};

void ExpectSameFrames(const TAnimatedTextureData& a, const TAnimatedTextureData& b, const char* what) {
  SCOPED_TRACE(what);
  // Guards the indexing below. A failed ASSERT leaves this helper but not the calling test, which
  // goes on to its next check.
  ASSERT_EQ(a.mFrames.size(), b.mFrames.size());
  EXPECT_EQ(a.mAnimName, b.mAnimName);
  EXPECT_EQ(a.mImageName, b.mImageName);
  EXPECT_EQ(a.mImageWidth, b.mImageWidth);
  EXPECT_EQ(a.mMaxFrameWidth, b.mMaxFrameWidth);
  for (size_t i = 0; i < a.mFrames.size(); ++i) {
    const auto& f = a.mFrames[i];
    const auto& g = b.mFrames[i];
    EXPECT_EQ(f.mName, g.mName) << i;
    EXPECT_EQ(std::vector<int>({f.mX, f.mY, f.mW, f.mH, f.mRegX, f.mRegY}),
              std::vector<int>({g.mX, g.mY, g.mW, g.mH, g.mRegX, g.mRegY}))
        << i;
    EXPECT_EQ(f.mAlpha, g.mAlpha) << i;
    // Compares whether a transform is present, not its six values.
    EXPECT_EQ(f.HasTransform(), g.HasTransform()) << i;
    ASSERT_EQ(f.mAnchors.size(), g.mAnchors.size()) << i;
    for (size_t k = 0; k < f.mAnchors.size(); ++k) {
      EXPECT_EQ(f.mAnchors[k].mName, g.mAnchors[k].mName);
      EXPECT_EQ(f.mAnchors[k].mX, g.mAnchors[k].mX);
      EXPECT_EQ(f.mAnchors[k].mY, g.mAnchors[k].mY);
    }
  }
}

// Renders a timeline as its name, default frame time and one (time,frame,action,name,argument)
// group per keyframe, so a whole timeline compares as one string. "walk 125: (-2,0,0,step,)" is a
// keyframe named step that shows frame 0 and has no argument. Null strings print as empty, since
// appending a null pointer to a std::string is undefined.
std::string DescribeTimeline(const TKeyFramedAnimation& t) {
  std::string out = std::string(t.GetName().get_utf8()) + " " + std::to_string(t.GetDefaultFrameTime()) + ":";
  for (const T2dKeyFrame& k : t.GetKeyFrames()) {
    out += " (" + std::to_string(k.mTime) + "," + std::to_string(k.mFrame) + "," + std::to_string(k.mAction) +
           "," + (k.mName.get_utf8() ? k.mName.get_utf8() : "") + "," +
           (k.mArgument.get_utf8() ? k.mArgument.get_utf8() : "") + ")";
  }
  return out;
}

std::string DescribeTimelines(const TAnimatedTextureData& data) {
  std::string out;
  // The expected strings depend on the container's order, which goes by name: in k.xml the unnamed
  // timeline comes first in the file, yet it prints as "main" after "b".
  for (const auto& entry : data.mTimelines) out += DescribeTimeline(*entry.second) + "\n";
  return out;
}

TEST_F(AnimationFilesTest, TheWalkingFigureReadsTheSameFromEveryForm) {
  SetOldScript(true);
  const zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  mFiles.Add("walk.xml", zvanim::WriteXml(model));
  mFiles.Add("walk.ani", zvanim::WriteAni(model));
  mFiles.Add("walk.anm", zvanim::WriteAnm(model, 2));
  TAnimatedTextureData xml, ani, anm;
  ASSERT_TRUE(Parse("walk.xml", xml));
  ASSERT_TRUE(Parse("walk.ani", ani));
  ASSERT_TRUE(Parse("walk.anm", anm));
  ExpectSameFrames(xml, ani, "xml and ani");
  ExpectSameFrames(xml, anm, "xml and anm");
  EXPECT_EQ(DescribeTimelines(xml), DescribeTimelines(ani));
  // Time -2 marks a keyframe that takes the timeline's default time and -1 one that pauses. The
  // last walk keyframe is a jump whose target was resolved to index 0, kept together with its name
  // as "0;step".
  EXPECT_EQ(DescribeTimelines(xml),
            "stand 0: (-1,0,0,,)\n"
            "walk 125: (-2,0,0,step,) (-2,1,0,,) (-2,2,0,,) (-2,3,0,,) (-2,0,1,,0;step)\n");
  // The chunked form has no timelines: every frame once, 50 ms each.
  EXPECT_EQ(DescribeTimelines(anm), "main 50: (-2,0,0,,) (-2,1,0,,) (-2,2,0,,) (-2,3,0,,)\n");
  // Four shown frames at 125 ms make 500 ms, given here in seconds; the closing jump adds nothing.
  EXPECT_EQ(xml.mTimelines.at("walk")->GetDuration(), 0.5f);
}

TEST_F(AnimationFilesTest, XmlKeyframesAndTimelinesFollowTheirAttributes) {
  mFiles.Add("k.xml",
             "<anim name='k'><img name='k.png' w='64' h='32'/><framelist>"
             "<frame x='0' y='0' w='8' h='8' regx='3' regy='4' xform='2 0 0 2 5 6'/>"
             "<frame x='8' y='0' w='8' h='8' alpha=''/>"
             "<frame x='16' y='0' w='8' h='9' regx='1' regy='1' xform='0.5'/></framelist>"
             "<timeline><keyframe frame='3'/><keyframe frame='3' jumpto='loop'/>"
             "<keyframe switchtotimeline='other' time='40'/><keyframe lua='x=1' time='pause'/>"
             "<keyframe comment='note' jumpto='' name='loop'/><keyframe/></timeline>"
             "<timeline name='b' frametime='70'><keyframe jumpto='7'/><keyframe jumpto='nowhere'/></timeline>"
             "</anim>");
  TAnimatedTextureData data;
  zvtest::DebugCapture capture;
  ASSERT_TRUE(Parse("k.xml", data));
  // Frame numbers in the XML count from one, so frame='3' becomes index 2. A jumpto wins over a
  // frame on the same keyframe, and "loop" becomes "4;loop" because the fifth keyframe bears that
  // name. An empty jumpto counts as absent, which lets the comment through as action 5. A numeric
  // target such as 7 is kept as written, even in a timeline of two keyframes.
  EXPECT_EQ(DescribeTimelines(data),
            "b 70: (-2,0,1,,7) (-2,0,1,,0;nowhere)\n"
            "main 0: (-2,2,0,,) (-2,0,1,,4;loop) (40,0,2,,other) (-1,0,3,,x=1) (-2,0,5,loop,note) (-2,0,4,,)\n");
  // An unknown jump name does not refuse the file: the target falls back to index 0 and a line is
  // logged.
  EXPECT_TRUE(capture.Contains("Frame name not found: nowhere"));
  ASSERT_EQ(data.mFrames.size(), 3u);
  // Registration points and transforms carry over to frames that give none.
  EXPECT_EQ(data.mFrames[1].mRegX, 3);
  EXPECT_EQ(data.mFrames[1].mTransform[4], 5.0f);
  // An empty alpha attribute reads as fully opaque, not as zero.
  EXPECT_EQ(data.mFrames[1].mAlpha, 1.0f);
  EXPECT_EQ(data.mFrames[2].mTransform[0], 0.5f);
  // A short xform replaces the inherited matrix as a whole. With one number given, the other
  // entries are zero, where carrying over would have left 2 here.
  EXPECT_EQ(data.mFrames[2].mTransform[3], 0.0f);
  EXPECT_EQ(data.mMaxFrameHeight, 9);
  EXPECT_EQ(data.mImageWidth, 64);
}

TEST_F(AnimationFilesTest, ChunkedFormsByVersionAndScript) {
  SetOldScript(true);
  zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  // A value other than the default of 1 shows which versions store alpha.
  model.frames[1].mAlpha = 0.5f;
  mFiles.Add("v1.anm", zvanim::WriteAnm(model, 1));
  mFiles.Add("v2.anm", zvanim::WriteAnm(model, 2));
  mFiles.Add("s.anm", zvanim::WriteAnm(model, 2, true));
  // Version 1 has 16 more bytes after the image size and no frame alphas.
  EXPECT_EQ(zvanim::WriteAnm(model, 1).size(), zvanim::WriteAnm(model, 0).size() + 16);
  // One 4-byte alpha per frame. With the model's four frames this also comes to 16 bytes, so
  // versions 1 and 2 have the same length here and differ in content alone.
  EXPECT_EQ(zvanim::WriteAnm(model, 2).size(), zvanim::WriteAnm(model, 0).size() + 4 * model.frames.size());
  TAnimatedTextureData v1, v2, s;
  ASSERT_TRUE(Parse("v1.anm", v1));
  ASSERT_TRUE(Parse("v2.anm", v2));
  ASSERT_TRUE(Parse("s.anm", s));
  EXPECT_EQ(v1.mFrames[1].mAlpha, 1.0f);
  EXPECT_EQ(v2.mFrames[1].mAlpha, 0.5f);
  EXPECT_EQ(v2.mTimelines.count("main"), 1u);
  // A file with a script chunk gets no generated "main" timeline; the script text is handed over
  // instead.
  EXPECT_TRUE(s.mTimelines.empty());
  EXPECT_EQ(s.mScript, "-- walking");
}

TEST_F(AnimationFilesTest, TheFileAndItsReaderFollowTheName) {
  const zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  mFiles.Add("a.ani", zvanim::WriteAni(model));
  mFiles.Add("b.xml", zvanim::WriteXml(model));
  mFiles.Add("c.anm", zvanim::WriteAnm(model, 2));
  mFiles.Add("d.animation.xml", zvanim::WriteXml(model));
  TAnimatedTextureData data;
  // The option after the question mark is not part of the file name, and the missing extension is
  // found by trying the known forms.
  EXPECT_TRUE(Parse("a?norotate", data));
  EXPECT_TRUE(Parse("b", data));
  // Without the switch the chunked form is never looked for.
  EXPECT_FALSE(Parse("c", data));
  // The same name now resolves, which also shows that the earlier failed lookup is not remembered.
  SetOldScript(true);
  EXPECT_TRUE(Parse("c", data));
  // ".ani" anywhere in the name picks the binary reader, which refuses XML.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(Parse("d.animation.xml", data));
  EXPECT_TRUE(capture.Contains("ERROR: Invalid .ani file d.animation.xml -- header (expected 0x46696e61, found"))
      << capture.Text();
}

// Bytes of a little-endian int16 or int32, for patching files.
std::string I16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// Low half first: I32(0x7FFFFFFF) gives the bytes FF FF FF 7F.
std::string I32(int v) { return I16(v & 0xFFFF) + I16((v >> 16) & 0xFFFF); }

// Each damaged file must fail to parse and leave a diagnostic. The table changes one thing at a
// time in otherwise good files, and the loop after it cuts the binary forms at every length.
TEST_F(AnimationFilesTest, DamagedFilesAreRefusedWithADiagnosticLine) {
  SetOldScript(true);
  const zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  const std::string ani = zvanim::WriteAni(model);
  const std::string anm = zvanim::WriteAnm(model, 2);
  const std::string xml = zvanim::WriteXml(model);
  // Offsets in the files the writers make for this model.
  const size_t aniFrameCount = 4 + 2 + 4 + 2 + 13 + 16 + 2 + 8 + 2;
  // The sums come to 53 for ".ani", where a 2-byte count starts, and 77 for ".anm", where a 4-byte
  // one does. They depend on the lengths of the model's strings, so changing those or the writers
  // moves both offsets.
  const size_t anmFrameCount = 4 + 4 + 4 + 4 + 4 + 4 + 13 + 4 + 16 + 4 + 8 + 4 + 4;
  zvanim::AnimModel noFrames = model;
  // Leaves a well-formed file with a count of zero, so the refusal comes from having no frames and
  // not from damaged data.
  noFrames.frames.clear();
  // A frame whose right or bottom edge lies past 32 bits.
  zvanim::AnimModel farRight = model;
  // 2147483632 plus the width of 32 is 2147483664, past the largest 32-bit value, 2147483647.
  farRight.frames[2].mX = 0x7FFFFFF0;
  zvanim::AnimModel farDown = model;
  farDown.frames[1].mY = -0x7FFFFFF0;
  // With a negative height the edge runs off the other end: -2147483632 - 32 is -2147483664, below
  // -2147483648.
  farDown.frames[1].mH = -0x20;
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
    const char* line;
  };
  // The binary patches overwrite a count or length in place and keep the remaining bytes, so the
  // file size stays right and the number alone is wrong. The extension in the name picks the
  // reader, and the last column need only be part of the logged text.
  const std::vector<Case> cases = {
      {"ani magic", "m.ani", "aniX" + ani.substr(4), "ERROR: Invalid .ani file"},
      {"ani empty", "e.ani", "", "ERROR: Invalid .ani file"},
      {"ani frame count past the data", "c.ani",
       ani.substr(0, aniFrameCount) + I16(30000) + ani.substr(aniFrameCount + 2), "ERROR: Damaged .ani file"},
      {"ani negative frame count", "n.ani", ani.substr(0, aniFrameCount) + I16(-2) + ani.substr(aniFrameCount + 2),
       "ERROR: Damaged .ani file"},
      {"ani negative name length", "l.ani", "aniF" + I16(-5) + ani.substr(6), "ERROR: Damaged .ani file"},
      {"ani name length past the data", "p.ani", "aniF" + I16(32000) + ani.substr(6), "ERROR: Damaged .ani file"},
      {"ani zero frames", "z.ani", zvanim::WriteAni(noFrames), "ERROR: Animation z.ani has no frames"},
      {"anm frame count past the data", "c.anm",
       anm.substr(0, anmFrameCount) + I32(0x7FFFFFFF) + anm.substr(anmFrameCount + 4), "ERROR: Damaged .anm file"},
      {"anm wrong tag", "t.anm", "ANIX" + anm.substr(4), "ERROR: Damaged .anm file"},
      {"anm zero frames", "z.anm", zvanim::WriteAnm(noFrames, 2), "ERROR: Animation z.anm has no frames"},
      {"xml not xml", "a.xml", "not <xml", "Animation a.xml does not contain a sequence node"},
      {"xml without img", "b.xml", "<s><framelist/></s>", "Animation b.xml does not contain an img node"},
      {"xml without framelist", "c.xml", "<s><img/></s>", "Animation c.xml does not contain a framelist node"},
      {"xml zero frames", "d.xml", "<s><img/><framelist/></s>", "Animation d.xml does not contain any frames!"},
      {"xml frame without h", "e.xml", "<s><img/><framelist><frame x='0' y='0' w='4'/></framelist></s>",
       "ERROR: Animation e.xml has a frame without a whole x, y, w or h"},
      {"xml anchor without y", "f.xml",
       "<s><img/><framelist><frame x='0' y='0' w='4' h='4'><anchor x='1'/></frame></framelist></s>",
       "ERROR: Animation f.xml has an anchor without a whole x or y"},
      {"ani frame ending past 32 bits", "r.ani", zvanim::WriteAni(farRight),
       "ERROR: Animation r.ani has a frame at (2147483632, 0) of 32 x 48 that ends beyond 32 bits"},
      {"anm frame ending past 32 bits", "r.anm", zvanim::WriteAnm(farDown, 2),
       "ERROR: Animation r.anm has a frame at (32, -2147483632) of 32 x -32 that ends beyond 32 bits"},
      {"xml frame ending past 32 bits", "r.xml", zvanim::WriteXml(farRight),
       "ERROR: Animation r.xml has a frame at (2147483632, 0) of 32 x 48 that ends beyond 32 bits"},
      {"xml img regx without regy", "g.xml", "<s><img regx='1'/><framelist><frame x='0' y='0' w='4' h='4'/></framelist></s>",
       "ERROR: Animation g.xml has an img node without a whole regx and regy"},
  };
  for (const Case& c : cases) {
    mFiles.Add(c.name, c.bytes);
    // A fresh capture and fresh data for each case keep an earlier diagnostic or half-read result
    // from deciding this one.
    zvtest::DebugCapture capture;
    TAnimatedTextureData data;
    EXPECT_FALSE(Parse(c.name, data)) << c.what;
    EXPECT_TRUE(capture.Contains(c.line)) << c.what << ":\n" << capture.Text();
  }
  // Every truncation of the binary forms is refused with a line.
  for (const std::string* whole : {&ani, &anm}) {
    const char* name = whole == &ani ? "cut.ani" : "cut.anm";
    // Runs from the empty file to the one that lacks its last byte; the whole file is left out
    // because it parses.
    for (size_t n = 0; n < whole->size(); ++n) {
      mFiles.Add(name, whole->substr(0, n));
      zvtest::DebugCapture capture;
      TAnimatedTextureData data;
      EXPECT_FALSE(Parse(name, data)) << name << " cut to " << n;
      // Exactly one line: a cut must neither fail silently nor set off a string of follow-up
      // errors.
      EXPECT_EQ(capture.Lines().size(), 1u) << name << " cut to " << n << ":\n" << capture.Text();
    }
  }
}

}  // namespace
