/*
 * Turns a ParsysModel into the text of a parsys document, and supplies a sample model with the dot
 * texture it draws. The small helpers return finished lines at the indent they are given, larger
 * elements being built from smaller ones, and WriteParsysXml joins them emitter by emitter.
 * Nothing here touches the disk: the model only names its texture, so a caller has to store
 * SparkSheet's pixels under that name itself.
 */
#include "anim/particle_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "anim/anim_writers.h"

namespace zvanim {

namespace {

// The element name goes in unescaped, here and in the helpers below, so it must be a plain
// literal; only the numbers are formatted.
std::string Xyz(const char* element, const ParticleVec& v, const std::string& indent) {
  return indent + "<" + element + " x=\"" + XmlFloat(v.x) + "\" y=\"" + XmlFloat(v.y) + "\" z=\"" + XmlFloat(v.z) +
         "\"/>\n";
}

std::string Range(const char* element, const ParticleRange& r, const std::string& indent) {
  return indent + "<" + element + ">\n" + Xyz("inferior", r.inferior, indent + "  ") +
         Xyz("superior", r.superior, indent + "  ") + indent + "</" + element + ">\n";
}

std::string Motion(const char* element, const ParticleMotion& m, const std::string& indent) {
  const std::string in = indent + "  ";
  return indent + "<" + element + ">\n" + Range("center", m.center, in) + Range("rotate", m.rotate, in) +
         Range("translate", m.translate, in) + Range("scale", m.scale, in) + indent + "</" + element + ">\n";
}

std::string Colour(const char* element, const ParticleColour& c, const std::string& indent) {
  return indent + "<" + element + " red=\"" + XmlFloat(c.red) + "\" green=\"" + XmlFloat(c.green) + "\" blue=\"" +
         XmlFloat(c.blue) + "\" alpha=\"" + XmlFloat(c.alpha) + "\"/>\n";
}

std::string Times(const char* element, int inferior, int superior, const std::string& indent) {
  return indent + "<" + element + " inferior=\"" + std::to_string(inferior) + "\" superior=\"" +
         std::to_string(superior) + "\"/>\n";
}

}  // namespace

// Strings from the model pass through XmlEscape, so a name with a quote or an ampersand still
// gives well-formed attributes. A model without emitters gives a parsys holding only its
// projection.
std::string WriteParsysXml(const ParsysModel& model) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<parsys name=\"" + XmlEscape(model.name) + "\">\n";
  out += "  <projection type=\"" + XmlEscape(model.projection) +
         "\" left=\"0\" top=\"0\" right=\"640\" bottom=\"480\" znear=\"0\" zfar=\"-100\"/>\n";
  for (const EmitterModel& e : model.emitters) {
    out += "  <emitter name=\"" + XmlEscape(e.name) + "\" texture=\"" + XmlEscape(e.texture) + "\">\n";
    out += "    <blend equ=\"" + XmlEscape(e.equ) + "\" src=\"" + XmlEscape(e.src) + "\" dst=\"" + XmlEscape(e.dst) +
           "\"/>\n";
    out += Xyz("translate", e.translate, "    ") + Xyz("rotate", e.rotate, "    ") + Xyz("center", e.center, "    ") +
           Xyz("scale", e.scale, "    ");
    out += "    <particles count=\"" + std::to_string(e.count) + "\" folltray=\"" + XmlBool(e.folltray) +
           "\" elinked=\"" + XmlBool(e.elinked) + "\" cycles=\"" + std::to_string(e.cycles) + "\">\n";
    out += "      <initlinkstart center=\"" + XmlBool(e.linkCenter) + "\" rotate=\"" + XmlBool(e.linkRotate) +
           "\" translate=\"" + XmlBool(e.linkTranslate) + "\" scale=\"" + XmlBool(e.linkScale) + "\"/>\n";
    out += "      <color>\n        <start>\n" + Colour("inferior", e.startInferior, "          ") +
           Colour("superior", e.startSuperior, "          ") + "        </start>\n        <finish>\n" +
           Colour("inferior", e.finishInferior, "          ") + Colour("superior", e.finishSuperior, "          ") +
           "        </finish>\n      </color>\n";
    out += "      <time>\n" + Times("wait", e.waitInferior, e.waitSuperior, "        ") +
           Times("life", e.lifeInferior, e.lifeSuperior, "        ") +
           Times("fade", e.fadeInferior, e.fadeSuperior, "        ") + "      </time>\n";
    out += "      <transform>\n" + Motion("position", e.position, "        ") +
           Motion("initialspeed", e.speed, "        ") + Motion("acceleration", e.acceleration, "        ") +
           "      </transform>\n";
    out += "    </particles>\n  </emitter>\n";
  }
  out += "</parsys>\n";
  return out;
}

// Fields not set here keep the defaults of EmitterModel, such as the unit scale, the "add"
// equation and zero cycles.
ParsysModel SparksModel() {
  ParsysModel model;
  model.name = "sparks";
  EmitterModel e;
  e.name = "sparks";
  e.texture = "spark.png";
  // With the default src of "srcalpha" this adds each spark's colour, weighted by its alpha, to
  // what lies behind, so overlapping sparks brighten.
  e.dst = "one";
  e.count = 40;
  e.startInferior = {1.0f, 0.7f, 0.2f, 1.0f};
  e.startSuperior = {1.0f, 0.9f, 0.4f, 1.0f};
  e.finishInferior = {1.0f, 0.3f, 0.0f, 0.6f};
  e.finishSuperior = {1.0f, 0.5f, 0.1f, 0.8f};
  e.waitInferior = 0;
  e.waitSuperior = 600;
  e.lifeInferior = 500;
  e.lifeSuperior = 900;
  e.fadeInferior = e.fadeSuperior = 300;
  e.position.translate = {{-10, 0, 0}, {10, 0, 0}};
  e.position.scale = {{12, 12, 1}, {20, 20, 1}};
  // The file's y points up; the loader turns it to the screen's.
  e.speed.translate = {{-40, 80, 0}, {40, 160, 0}};
  // Equal bounds leave no spread. The pull is weak enough that the slowest spark still rises after
  // the longest life: 80 - 60 x 0.9 = 26 units per second.
  e.acceleration.translate = {{0, -60, 0}, {0, -60, 0}};
  model.emitters.push_back(e);
  return model;
}

std::vector<uint32_t> SparkSheet(int side) {
  // The sides are widened before they are multiplied, so the product is not formed in int. A side
  // of 0 gives an empty sheet; a negative one is not allowed.
  std::vector<uint32_t> sheet(size_t(side) * size_t(side));
  const float r = float(side) / 2;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Distance is taken from the pixel's centre, in radii. For side 16 the radius is 8: pixel
      // (7, 7) has d of about 0.088 and alpha 253, while corner (0, 0) has d of about 1.33, which
      // the clamp below turns into alpha 0.
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
      const uint32_t a = uint32_t(std::lround(255.0f * std::max(0.0f, 1.0f - d * d)));
      // The colour stays white even where alpha is 0, so blending between neighbouring pixels
      // brings no dark rim.
      sheet[size_t(y) * size_t(side) + size_t(x)] = a << 24 | 0xFFFFFFu;
    }
  }
  return sheet;
}

}  // namespace zvanim
