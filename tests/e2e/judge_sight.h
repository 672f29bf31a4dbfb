// The score card's judges as a player sees them in a frame of the card:
// where the card script seats them and the colours of the judges' art by
// which a vote shows, the card held up and the face.
#pragma once

#include <string>

#include "e2e/frame_search.h"

namespace e2e {

// Where the card script seats the judges (pixels): the first's middle, the
// step between them.
constexpr int kJudgeX = 200, kJudgeY = 563, kJudgeDx = 140;
// The art's colours (tools/anim/art_judges.cpp): the cards, the tear, the
// teeth of a smile, the chair's velvet, the kitty's fur, the alien's skin.
constexpr unsigned kGoodCard = 0x2FA84A, kBadCard = 0xD03030, kTear = 0x5AA8E8, kTeeth = 0xFFFFFF;
constexpr unsigned kVelvet = 0x9C2434, kFur = 0xE8A050, kAlienSkin = 0x78C850;

// What judge i shows: "yes" (a green card and a smile), "no" (a red card
// and a tear), or what else is there ("card?" for neither card, "face?" for
// a card whose face does not agree).
inline std::string JudgeVote(const FramePixels& frame, int i) {
  const int x = kJudgeX + i * kJudgeDx;
  // The card in the raised hand, right of the head; the face's mouth and
  // right cheek.
  const int good = frame.Count(x + 20, kJudgeY - 58, x + 50, kJudgeY - 30, kGoodCard);
  const int bad = frame.Count(x + 20, kJudgeY - 58, x + 50, kJudgeY - 30, kBadCard);
  const bool smile = frame.Count(x - 8, kJudgeY - 35, x + 8, kJudgeY - 25, kTeeth) >= 4;
  const bool tear = frame.Count(x, kJudgeY - 40, x + 14, kJudgeY - 25, kTear) >= 4;
  if (good > 150 && bad < 20) return smile && !tear ? "yes" : "face?";
  if (bad > 150 && good < 20) return tear && !smile ? "no" : "face?";
  return "card?";
}

}  // namespace e2e
