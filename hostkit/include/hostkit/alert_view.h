// The system's alert: a title, a message and one button, drawn over whatever
// the application shows (its frames, the ads over them) until the user taps
// the button; the card fits the screen with its button whatever the texts
// (lines that do not fit are left out, the cut marked). The application
// goes on meanwhile, but the alert holds its input: touches that begin
// while it shows, and typing, go to the alert or nowhere, and a finger the
// application had down is cancelled to it. Alerts shown while one is up
// wait their turn, oldest first. Each alert shown is recorded and written
// as one line ("alert: ..."), and its answer as another ("alert answered:
// ..."). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "hostkit/geometry.h"

namespace hostkit {

class AlertView {
 public:
  struct Record {
    std::string title;
    std::string message;
    std::string button;
  };

  AlertView(std::string title, std::string message, std::string button);

  // Records the alert, writes its line and puts it on screen (after those
  // still waiting for their answer).
  void Show();

  // The alerts shown, oldest first.
  static const std::vector<Record>& Shown();
  // The alert on screen, the oldest one not answered yet; null when none.
  static const Record* OnScreen();
  // Where the button of the alert on screen lies in a drawable of that size,
  // in pixels from its top left; an empty rectangle when no alert shows.
  static Rect ButtonFrame(Size drawable);
  // Forgets the alerts shown and takes those on screen away unanswered.
  static void ClearShown();

 private:
  Record mRecord;
};

}  // namespace hostkit
