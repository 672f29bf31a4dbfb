#include "hostkit/alert_view.h"

#include <utility>

#include "log.h"

namespace hostkit {

namespace {

std::vector<AlertView::Record>& ShownAlerts() {
  static std::vector<AlertView::Record> shown;
  return shown;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::string button)
    : mRecord{std::move(title), std::move(message), std::move(button)} {}

void AlertView::Show() {
  ShownAlerts().push_back(mRecord);
  LogLine("alert: \"" + mRecord.title + "\": " + mRecord.message + " [" + mRecord.button + "]");
}

const std::vector<AlertView::Record>& AlertView::Shown() { return ShownAlerts(); }

void AlertView::ClearShown() { ShownAlerts().clear(); }

}  // namespace hostkit
