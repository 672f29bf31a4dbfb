#pragma once
// A cutscene object that shows a localised text in one of the cutscene's
// text styles, at once or typed out character by character. The markup's
// line-break tag "<br>" is revealed whole while typing.

#include <boost/shared_ptr.hpp>
#include <vector>

#include "razu5/cutscene/swt_object_cs.h"

namespace QL51 {
class TTextSprite;
}
class swtTextCS;

class swtITextCS {
 public:
  virtual ~swtITextCS() = default;
  virtual void textFxFinishWrite(swtTextCS*) {}
};

class swtTextCS : public swtObjectCS {
 public:
  typedef void (swtITextCS::*WriteHandler)(swtTextCS*);

  // Hidden, empty, in a 200 x 300 box, "Arial", line height 12, black.
  explicit swtTextCS(swtIObjectCS* listener);
  ~swtTextCS() override;

  void setTextStyleList(const std::vector<stTextStyle>* styles);
  stTextStyle* getTextStyleFronName(const QL51::str& name);
  // Applies the style named by the record's resource, if there is one.
  bool setData(const stObject* record) override;
  // Box, font (from the locale's folder), colour, line height, alignment.
  void setTextStyle(const stTextStyle* style);
  // Shows the label's localised text at once.
  void setText(const QL51::str& label);
  // Types the (already localised) text at `speed` characters per second.
  void textTo(const QL51::str& text, int speed);
  void setCenter(QL51::TVec3 center);
  bool setAction(const stAction* action) override;
  bool update(unsigned int ms) override;
  void draw() override;
  bool hitTest(QL51::TPoint) override { return false; }

  void setWriteHandler(WriteHandler handler) { onWrite = handler; }
  bool isTyping() const { return typing; }
  // The text the sprite shows now.
  const QL51::str& getShownText() const { return shown; }
  const stTextStyle& getCurrentStyle() const { return style; }
  QL51::TVec3 getCenter() const { return center; }
  QL51::TTextSprite& getSprite() { return *sprite; }

 private:
  void show(const QL51::str& text);

  std::vector<stTextStyle> styles;
  stTextStyle style;
  QL51::str fullText;
  QL51::str shown;
  float charactersShown = 0;
  // Characters per millisecond.
  float typingSpeed = 0;
  QL51::TVec3 center;
  boost::shared_ptr<QL51::TTextSprite> sprite;
  bool typing = false;
  WriteHandler onWrite = nullptr;
  swtITextCS* textListener;
};
