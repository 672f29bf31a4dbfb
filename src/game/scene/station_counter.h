#pragma once
// The digits of a station's colour chain: two frames of the animated
// texture "wardrobe_combo_number", frame 9 on the left and chain - 1 on the
// right, shown for a chain of 2 to 9.

class swtClip;

class clsStationCounter {
 public:
  clsStationCounter();
  ~clsStationCounter();
  clsStationCounter(const clsStationCounter&) = delete;
  clsStationCounter& operator=(const clsStationCounter&) = delete;

  // Draws the chain with its left digit at (x, y) and its right one at
  // (x + gap, y); nothing for a chain of 1 or less.
  void render(int chain, float x, float y, float gap);
  swtClip* getDigits() const { return mDigits; }

 private:
  swtClip* mDigits = nullptr;
};
