#include "hostkit/alert_view.h"

#include <deque>
#include <utility>

#include "alert_drawing.h"
#include "alert_input.h"
#include "hostkit/screen.h"
#include "log.h"

namespace hostkit {

namespace {

std::vector<AlertView::Record>& ShownAlerts() {
  static std::vector<AlertView::Record> shown;
  return shown;
}

// The alerts not answered yet; the first is on screen.
std::deque<AlertView::Record>& Waiting() {
  static std::deque<AlertView::Record> waiting;
  return waiting;
}

// The finger that went down on the button of the alert on screen, 0 for none.
uint32_t gButtonFinger = 0;

std::vector<Screen::OverlayRect> AlertOverTheGame(Size drawable) {
  if (Waiting().empty()) return {};
  return PaintAlert(Waiting().front(), drawable, gButtonFinger != 0);
}

bool Inside(const Rect& r, Point p) {
  return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width &&
         p.y < r.origin.y + r.size.height;
}

void AnswerTheAlertOnScreen() {
  const AlertView::Record answered = Waiting().front();
  Waiting().pop_front();
  LogLine("alert answered: \"" + answered.title + "\" [" + answered.button + "]");
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::string button)
    : mRecord{std::move(title), std::move(message), std::move(button)} {}

void AlertView::Show() {
  ShownAlerts().push_back(mRecord);
  Waiting().push_back(mRecord);
  Screen::Main().SetSystemOverlaySource(&AlertOverTheGame);
  LogLine("alert: \"" + mRecord.title + "\": " + mRecord.message + " [" + mRecord.button + "]");
}

const std::vector<AlertView::Record>& AlertView::Shown() { return ShownAlerts(); }

const AlertView::Record* AlertView::OnScreen() { return Waiting().empty() ? nullptr : &Waiting().front(); }

Rect AlertView::ButtonFrame(Size drawable) {
  return Waiting().empty() ? Rect() : AlertButtonFrame(Waiting().front(), drawable);
}

void AlertView::ClearShown() {
  ShownAlerts().clear();
  Waiting().clear();
  gButtonFinger = 0;
}

bool AlertHoldsInput() { return !Waiting().empty(); }

// As the system's alerts do: the button answers to a finger that went down
// on it and is lifted on it; anywhere else a touch does nothing.
void AlertTouches(TouchPhase phase, const std::vector<Touch>& touches) {
  for (const Touch& touch : touches) {
    if (Waiting().empty()) return;
    const bool onButton = Inside(AlertButtonFrame(Waiting().front(), Screen::Main().DrawableSize()),
                                 touch.PixelLocation());
    if (phase == TouchPhase::kBegan && onButton && gButtonFinger == 0) gButtonFinger = touch.Id();
    if ((phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled) && touch.Id() == gButtonFinger) {
      gButtonFinger = 0;
      if (phase == TouchPhase::kEnded && onButton) AnswerTheAlertOnScreen();
    }
  }
}

}  // namespace hostkit
