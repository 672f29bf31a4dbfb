#pragma once
// A cutscene object that plays a catalogued sound through the framework's
// sound manager: "play" starts it (looping when asked), stopping the voice it
// started before; "stop", the next "play" and the object's end stop it.

#include <boost/shared_ptr.hpp>

#include "razu5/cutscene/swt_object_cs.h"

namespace QL51 {
class TSoundInstance;
}

class swtSoundCS : public swtObjectCS {
 public:
  explicit swtSoundCS(swtIObjectCS* listener) : swtObjectCS(listener) {}
  ~swtSoundCS() override;

  // The sound's catalogue name is the record's resource.
  bool setData(const stObject* record) override;
  void play(const QL51::str& name, bool loop);
  void stop();
  bool setAction(const stAction* action) override;
  bool update(unsigned int) override { return true; }
  void draw() override {}
  bool hitTest(QL51::TPoint) override { return false; }

  bool isPlaying() const { return playing; }
  // The voice of the current play; empty without a sound manager or when
  // the catalogue has no such sound.
  const boost::shared_ptr<QL51::TSoundInstance>& getVoice() const { return voice; }

 private:
  QL51::str soundName;
  bool playing = false;
  boost::shared_ptr<QL51::TSoundInstance> voice;
};
