// Documents that lie about their own contents: counts beyond their text,
// indices beyond their sources, missing offsets, matrices that are not
// sixteen numbers, skins and channels that do not add up. Each is read
// without a read outside an array (the sanitizers watch) and says what it
// left out or cut in one diagnostic line.
#include <gtest/gtest.h>

#include <string>

#include "core/model/skeletal_animation.h"
#include "dae_fixture.h"

namespace {

using zvtest::FloatSource;
using zvtest::GeometryDocument;

// The four corners of a unit square. Valid indices are therefore 0 to 3, which is why the faulty
// rows below use 4 or more, or a negative one.
const std::string kPositions = FloatSource("p", "0 0 0 1 0 0 1 1 0 0 1 0", 4);
const std::string kVertex = "<input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>";
const std::string kIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

// The count is written as given and not derived from the indices, so a row can make the two
// disagree.
std::string Triangles(const std::string& inputs, const std::string& p, const std::string& count = "1") {
  return "<triangles count=\"" + count + "\">" + inputs + "<p>" + p + "</p></triangles>";
}

// One triangle skinned to the joints "a b" with the given skin parts.
std::string SkinDoc(const std::string& binds, int bindCount, const std::string& weights,
                    const std::string& vertexWeights, bool joints = true) {
  // The geometry is sound in itself; faults come in through the arguments. When the skin is
  // refused the plain mesh remains, which makes one member, and when it is accepted there are two.
  // Without the joints element the sources are still declared, but nothing says which of them
  // holds the joints and which the inverse binds.
  return "<COLLADA><library_geometries><geometry id=\"g\"><mesh>" + kPositions +
         "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>" + Triangles(kVertex, "0 1 2") +
         "</mesh></geometry></library_geometries><library_controllers><controller id=\"c\"><skin source=\"#g\">"
         "<source id=\"j\"><Name_array id=\"j-a\" count=\"2\">a b</Name_array><technique_common><accessor "
         "source=\"#j-a\" count=\"2\"><param name=\"J\" type=\"name\"/></accessor></technique_common></source>" +
         FloatSource("ib", binds, bindCount, "<param name=\"T\" type=\"float4x4\"/>", 16) +
         FloatSource("w", weights, 2, "<param name=\"W\" type=\"float\"/>", 1) +
         (joints ? "<joints><input semantic=\"JOINT\" source=\"#j\"/><input semantic=\"INV_BIND_MATRIX\" "
                   "source=\"#ib\"/></joints>"
                 : "") +
         vertexWeights +
         "</skin></controller></library_controllers><library_visual_scenes><visual_scene id=\"S\"><node id=\"a\">"
         "<node id=\"b\"/><instance_controller url=\"#c\"><skeleton>#a</skeleton></instance_controller></node>"
         "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#S\"/></scene></COLLADA>";
}

// The count of 4 matches the four positions. In v the numbers go in pairs, a joint index and then
// a weight index, and vcount says how many pairs each vertex takes. With "1 1 1 1" and "0 0 1 0 0
// 0 1 1", vertex 1 follows joint 1 with weight 0 and vertex 3 follows joint 1 with weight 1.
std::string Weights(const std::string& vcount, const std::string& v) {
  return "<vertex_weights count=\"4\"><input semantic=\"JOINT\" source=\"#j\" offset=\"0\"/><input semantic=\"WEIGHT\" "
         "source=\"#w\" offset=\"1\"/><vcount>" +
         vcount + "</vcount><v>" + v + "</v></vertex_weights>";
}

// One channel of Bone with the given times and keys.
std::string ChannelDoc(const std::string& times, int timeCount, const std::string& keys, int keyCount) {
  // The two counts are passed separately, so a channel can be given more key times than matrices.
  return "<COLLADA><library_animations><animation>" +
         FloatSource("t", times, timeCount, "<param name=\"T\" type=\"float\"/>", 1) +
         FloatSource("k", keys, keyCount, "<param name=\"M\" type=\"float4x4\"/>", 16) +
         "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#t\"/><input semantic=\"OUTPUT\" source=\"#k\"/>"
         "</sampler><channel source=\"#s\" target=\"Bone/transform\"/></animation></library_animations></COLLADA>";
}

// The text with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Changes the first match only and returns the text as it was when there is none. A pattern that
  // no longer fits what the source builder writes thus leaves a sound document, and the row fails
  // for want of its diagnostic.
  const size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Adds a key count to the fixture, to measure how much animation a document ends up holding.
class DaeFaultsTest : public zvtest::DaeFixture {
 protected:
  // The keys the document's animations hold, as played.
  static size_t HeldKeys(QL51::TContainerFile& container) {
    // Counts the keys after reading and resampling, which can be more than the document wrote.
    size_t keys = 0;
    for (const auto& animation : Members<QL51::TSkeletalAnimation>(container.GetAnimations())) {
      keys += animation->GetKeyCount();
    }
    return keys;
  }
};

// Each row is a whole document with one lie in it. The reader must keep what is still usable, drop
// the rest and name what it dropped.
TEST_F(DaeFaultsTest, LyingDocumentsAreReadSafelyAndSayWhatTheyLeftOut) {
  // A cut is a warning and a refusal an error. Where a triangle count of 1000000000 meets five
  // indices, the need is 3000000000, past the range of a signed 32-bit int, so the product must be
  // formed in a wider type; of the five held, 3 are read, one whole triangle. Where an accessor
  // asks for 5 elements of an array of 3, it is cut to 3, and index 4 then names nothing, so the
  // mesh goes too.
  const struct {
    const char* name;
    // Some texts are made sound and then altered by a replacement. In the accessor row the array
    // holds nine numbers, so the first count of 3 in the source is the accessor's, and the nine
    // characters replaced are exactly that attribute.
    std::string text;
    // The number after "fault" is the row's place in the table, from 0. A row put in the middle
    // shifts the number in every line after it, so new rows are easiest to add at the end.
    const char* line;
    // A refused skin leaves 1, the plain mesh. Weights that sum to 0 leave 2, because the skin is
    // kept: vertices 0 and 1 both take weight 0, which is 0, while vertices 2 and 3 take 0.5. In
    // the row with the short v, vertices 0 and 1 use up two of the three pairs, so the three asked
    // for by vertex 2 cannot be read and the whole skin goes.
    int meshes;  // members kept: static and skinned meshes
  } cases[] = {
      {"a float array shorter than its count",
       GeometryDocument("<source id=\"p\"><float_array id=\"p-a\" count=\"30\">0 0 0 1 0 0 1 1 0</float_array>"
                        "<technique_common><accessor source=\"#p-a\" count=\"3\" stride=\"3\"><param name=\"X\" "
                        "type=\"float3\"/></accessor></technique_common></source>",
                        Triangles(kVertex, "0 1 2")),
       "Warning: Collada File models/fault0: float array p-a declares 30 numbers and holds 9", 1},
      {"an accessor beyond its array",
       GeometryDocument(FloatSource("p", "0 0 0 1 0 0 1 1 0", 3).replace(
                            FloatSource("p", "0 0 0 1 0 0 1 1 0", 3).find("count=\"3\""), 9, "count=\"5\""),
                        Triangles(kVertex, "0 1 4")),
       "Warning: Collada File models/fault1: source p asks for 5 elements, its array holds 3", 0},
      {"an accessor of count 0",
       GeometryDocument("<source id=\"p\"><float_array id=\"p-a\" count=\"3\">0 0 0</float_array><technique_common>"
                        "<accessor source=\"#p-a\" count=\"0\" stride=\"3\"/></technique_common></source>",
                        Triangles(kVertex, "0 0 0")),
       "ERROR: Collada File models/fault2: source p has no elements; left out", 0},
      {"a primitive without inputs", GeometryDocument(kPositions, Triangles("", "0 1 2")),
       "ERROR: Collada File models/fault3: triangles of geometry g: it has no inputs; left out", 0},
      {"a primitive without VERTEX",
       GeometryDocument(kPositions, Triangles("<input semantic=\"NORMAL\" source=\"#p\" offset=\"0\"/>", "0 1 2")),
       "ERROR: Collada File models/fault4: triangles of geometry g: it has no VERTEX input; left out", 0},
      {"an input without an offset",
       GeometryDocument(kPositions, Triangles("<input semantic=\"VERTEX\" source=\"#v\"/>", "0 1 2")),
       "ERROR: Collada File models/fault5: triangles of geometry g: its input VERTEX has no offset; left out", 0},
      {"a count of 0", GeometryDocument(kPositions, Triangles(kVertex, "0 1 2", "0")),
       "ERROR: Collada File models/fault6: triangles of geometry g: its count is missing or not above 0; left out", 0},
      {"a count beyond the indices", GeometryDocument(kPositions, Triangles(kVertex, "0 1 2 0 2", "1000000000")),
       "Warning: Collada File models/fault7: triangles of geometry g: its count asks for 3000000000 indices and it "
       "holds 5; 3 read",
       1},
      {"an index beyond its source", GeometryDocument(kPositions, Triangles(kVertex, "0 1 7")),
       "ERROR: Collada File models/fault8: triangles of geometry g: its index 7 names no element of a source of 4; "
       "left out",
       0},
      {"a negative index", GeometryDocument(kPositions, Triangles(kVertex, "0 -1 2")),
       "ERROR: Collada File models/fault9: triangles of geometry g: its index -1 names no element of a source of 4; "
       "left out",
       0},
      {"inverse binds of stride 12",
       Replaced(SkinDoc("1 0 0 0 0 1 0 0 0 0 1 0 1 0 0 0 0 1 0 0 0 0 1 0", 2, "1 0.5",
                        Weights("1 1 1 1", "0 0 1 0 0 0 1 1")),
                "stride=\"16\"", "stride=\"12\""),
       "ERROR: Collada File models/fault10: inverse binds of controller c: matrices must be sixteen named numbers, "
       "not 16 of 12; left out",
       1},
      {"fewer inverse binds than joints", SkinDoc(kIdentity, 1, "1 0.5", Weights("1 1 1 1", "0 0 1 0 0 0 1 1")),
       "ERROR: Collada File models/fault11: skin of controller c: it has 1 inverse binds for 2 joints; left out", 1},
      {"a joint index beyond the joints",
       SkinDoc(kIdentity + " " + kIdentity, 2, "1 0.5", Weights("1 1 1 1", "0 0 9 0 0 0 1 1")),
       "ERROR: Collada File models/fault12: skin of controller c: vertex 1 names joint 9 of 2; left out", 1},
      {"a weight index beyond the weights",
       SkinDoc(kIdentity + " " + kIdentity, 2, "1 0.5", Weights("1 1 1 1", "0 0 1 5 0 0 1 1")),
       "ERROR: Collada File models/fault13: skin of controller c: vertex 1 names weight 5 of 2; left out", 1},
      {"weights that sum to 0",
       SkinDoc(kIdentity + " " + kIdentity, 2, "0 0.5", Weights("1 1 1 1", "0 0 1 0 0 1 1 1")),
       "Warning: Collada File models/fault14: controller c: 2 vertices have weights that sum to no positive number; "
       "they keep their unposed place",
       2},
      {"a v shorter than its vcount",
       SkinDoc(kIdentity + " " + kIdentity, 2, "1 0.5", Weights("1 1 3 1", "0 0 1 0 0 0")),
       "ERROR: Collada File models/fault15: skin of controller c: its v ends before the 3 influences of vertex 2; "
       "left out",
       1},
      {"no vertex_weights", SkinDoc(kIdentity + " " + kIdentity, 2, "1 0.5", ""),
       "ERROR: Collada File models/fault16: skin of controller c: it has no vertex_weights; left out", 1},
      {"no joints", SkinDoc(kIdentity + " " + kIdentity, 2, "1 0.5", Weights("1 1 1 1", "0 0 1 0 0 0 1 1"), false),
       "ERROR: Collada File models/fault17: skin of controller c: it has no joints; left out", 1},
      {"a time source of count 0",
       Replaced(ChannelDoc("0", 1, kIdentity, 1), "count=\"1\" stride=\"1\"", "count=\"0\""),
       "ERROR: Collada File models/fault18: source t has no elements; left out", 0},
      {"fewer matrices than key times", ChannelDoc("0 1 2", 3, kIdentity + " " + kIdentity, 2),
       "ERROR: Collada File models/fault19: channel of Bone has 3 key times and 2 matrices; left out", 0},
      {"key times whose array is empty", Replaced(ChannelDoc("", 2, kIdentity, 1), "count=\"2\">", "count=\"0\">"),
       "ERROR: Collada File models/fault20: channel of Bone has no key times; left out", 0},
  };
  int number = 0;
  for (const auto& c : cases) {
    const auto container = LoadText("fault" + std::to_string(number++) + ".dae", c.text);
    // A container comes back even when everything in it was left out; the faults show in its
    // members and in the written lines.
    ASSERT_TRUE(container) << c.name;
    // The line break is part of the search, so the message must end where the row says and a
    // longer one does not pass.
    EXPECT_NE(lines.find(std::string(c.line) + "\n"), std::string::npos) << c.name << ":\n" << lines;
    EXPECT_EQ(container->GetMeshes().Size(), c.meshes) << c.name << ":\n" << lines;
    // Holds for the channel rows too: a library whose one channel is refused leaves no animation
    // behind.
    EXPECT_EQ(container->GetAnimations().Size(), 0) << c.name;
  }
}

// Libraries whose channels all read the same two sources: each library
// alone is worth a fine resampling (a key a microsecond after the first,
// the last at 1000 s), but the document has only three keys of its own.
// And channels that share one large source: each reads all its keys.
TEST_F(DaeFaultsTest, AnimationKeysAreBoundedByTheDocumentNotByEachLibraryOrChannel) {
  // The same text goes into every library and names its sources by id, so each use reads the same
  // times and matrices.
  const std::string sampler =
      "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#t\"/><input semantic=\"OUTPUT\" source=\"#k\"/>"
      "</sampler>";
  const int libraries = 4;
  std::string shared = "<COLLADA>";
  for (int l = 0; l < libraries; ++l) {
    shared += "<library_animations><animation>";
    // Only the first library declares the sources. The others refer to them across libraries,
    // which adds channels without adding keys to the document.
    if (l == 0) {
      shared += FloatSource("t", "0 0.000001 1000", 3, "<param name=\"T\" type=\"float\"/>", 1) +
                FloatSource("k", kIdentity + " " + kIdentity + " " + kIdentity, 3,
                            "<param name=\"M\" type=\"float4x4\"/>", 16);
    }
    // Each library moves a bone of its own, Bone0 to Bone3.
    shared += sampler + "<channel source=\"#s\" target=\"Bone" + std::to_string(l) +
              "/transform\"/></animation></library_animations>";
  }
  shared += "</COLLADA>";
  const auto fine = LoadText("shared.dae", shared);
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->GetAnimations().Size(), libraries);
  // Three keys for each of four channels make 12, the number held if nothing were resampled.
  const size_t own = 3 * libraries;
  // More than 12 shows that resampling did take place, so the bound below is put to use.
  EXPECT_GT(HeldKeys(*fine), own);
  // At most 64 times the keys read, here 768. Even steps of a microsecond over 1000 s would need
  // about a thousand million for each channel.
  EXPECT_LE(HeldKeys(*fine), 64 * own);
  // Resampling more coarsely than the key times suggest is not a fault and writes nothing.
  EXPECT_EQ(lines, "");

  // 1,000 keys read by 1,100 channels: the channels beyond 2^20 keys in all
  // are left out, each with a line.
  std::string times, keys;
  // Keys one second apart, all with the same matrix, since only their number matters here.
  for (int k = 0; k < 1000; ++k) {
    times += std::to_string(k) + " ";
    keys += kIdentity + " ";
  }
  std::string many = "<COLLADA><library_animations><animation>" +
                     FloatSource("t", times, 1000, "<param name=\"T\" type=\"float\"/>", 1) +
                     FloatSource("k", keys, 1000, "<param name=\"M\" type=\"float4x4\"/>", 16) + sampler;
  // 1,100 channels of 1,000 keys ask for 1,100,000, more than the 1,048,576 allowed, although the
  // document itself holds just 1,000.
  for (int c = 0; c < 1100; ++c) many += "<channel source=\"#s\" target=\"B" + std::to_string(c) + "/transform\"/>";
  many += "</animation></library_animations></COLLADA>";
  const auto capped = LoadText("many.dae", many);
  ASSERT_TRUE(capped);
  // The library still gives its animation: channels past the bound are dropped one by one, not the
  // whole set.
  ASSERT_EQ(capped->GetAnimations().Size(), 1);
  EXPECT_LE(HeldKeys(*capped), size_t(1) << 20);
  // 1,048 channels hold 1,048,000 keys. The next would bring 1,049,000, and the 576 still free are
  // not filled with part of a channel.
  EXPECT_EQ(boost::dynamic_pointer_cast<QL51::TSkeletalAnimation>(capped->GetAnimation("animation"))->GetChannels().size(),
            1048u);
  // Names count from B0, so B1048 is the 1,049th channel and the first one refused. The output
  // shown on failure is cut to 400 characters because 52 channels write such a line.
  EXPECT_NE(lines.find("ERROR: Collada File models/many: channel of B1048: the document's channels would hold more "
                       "than 1048576 keys; left out\n"),
            std::string::npos)
      << lines.substr(0, 400);
}

}  // namespace
