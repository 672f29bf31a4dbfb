// What the cutscene tests share: cutscene files written into the user folder
// from small pieces of XML, marker objects whose visibility shows which key
// frames fired, and a player that notes every key its timeline fires.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/texture_fixture.h"
#include "razu5/cutscene/swt_cutscene.h"

namespace zvtest {

// A key frame at `time` holding the actions; "afterstop" when asked.
inline std::string Key(unsigned time, const std::string& actions, bool afterstop = false) {
  return "<keyframe time=\"" + std::to_string(time) + "\"" + (afterstop ? " afterstop=\"true\"" : "") + ">" +
         actions + "</keyframe>";
}

// One action; params as name, value pairs.
inline std::string Action(const std::string& object, const std::string& property, const std::string& function,
                          const std::vector<std::pair<std::string, std::string>>& params = {}) {
  std::string out = "<action object=\"" + object + "\" property=\"" + property + "\" function=\"" + function + "\">";
  for (const auto& p : params) out += "<param name=\"" + p.first + "\" value=\"" + p.second + "\"/>";
  return out + "</action>";
}

inline std::string Show(const std::string& object) { return Action(object, "visible", "set"); }
inline std::string System(const std::string& function) { return Action("system", "", function); }

// A sprite object without a texture: its visibility is the mark.
inline std::string Marker(const std::string& name, const std::string& type = "sprite") {
  return "<object name=\"" + name + "\" type=\"" + type + "\" resource=\"\"/>";
}

inline std::string CutsceneXml(const std::string& body, const std::string& fps = "1") {
  return "<?xml version=\"1.0\"?><Cutscene name=\"test\" fps=\"" + fps + "\">" + body + "</Cutscene>";
}

// Notes each key its timeline fires with the time it fired at.
class RecordingCutscene : public swtCutscene {
 public:
  void timeLineKey(swtTimeLine* line, unsigned int index) override {
    fired.push_back(std::make_pair(index, line->getTime()));
    swtCutscene::timeLineKey(line, index);
  }
  std::vector<std::pair<unsigned, unsigned>> fired;
};

class CutsceneTest : public TextureTest {
 protected:
  // Writes the text as "user:cs/<name>" and loads it into a new player.
  std::unique_ptr<RecordingCutscene> Load(const std::string& xml, const std::string& name = "test.xml") {
    mkdir(UserPath("cs").c_str(), 0755);
    std::unique_ptr<RecordingCutscene> player(new RecordingCutscene());
    EXPECT_TRUE(player->loadFromFile(Put("cs/" + name, xml).c_str())) << xml;
    return player;
  }
  // Reset, started and updated by 0 ms, as its users drive it.
  std::unique_ptr<RecordingCutscene> Play(const std::string& xml) {
    std::unique_ptr<RecordingCutscene> player = Load(xml);
    player->reset();
    player->start();
    player->update(0);
    return player;
  }
  static bool Visible(swtCutscene& player, const char* name) {
    swtObjectCS* object = player.getObjectFromName(name);
    return object && object->isVisible();
  }
  // The markers shown, in their file order, as "a b c".
  static std::string Shown(swtCutscene& player) {
    std::string out;
    for (swtObjectCS* object : player.getObjects()) {
      if (object->isVisible()) out += (out.empty() ? "" : " ") + std::string(object->getName().get_utf8());
    }
    return out;
  }
};

}  // namespace zvtest
