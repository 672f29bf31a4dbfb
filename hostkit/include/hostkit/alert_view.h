// The system's alert: a title, a message and one button over whatever the
// application shows, until the user dismisses it; the application goes on
// meanwhile. No dialog of the desktop's would leave the program running, so
// a shown alert is recorded and written to the debug output as one line
// ("alert: ..."), where tests and the person at the console read it. Main
// thread only.
#pragma once

#include <string>
#include <vector>

namespace hostkit {

class AlertView {
 public:
  struct Record {
    std::string title;
    std::string message;
    std::string button;
  };

  AlertView(std::string title, std::string message, std::string button);

  // Records the alert and writes its line.
  void Show();

  // The alerts shown, oldest first.
  static const std::vector<Record>& Shown();
  static void ClearShown();

 private:
  Record mRecord;
};

}  // namespace hostkit
