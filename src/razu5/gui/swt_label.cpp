/*
 * Turns a label into shown text: "#Play" gives "Play", and without an application a key comes back
 * unchanged.
 */
#include "razu5/gui/swt_label.h"

#include "razu5/application/swt_application.h"

swtString swtLabelText(const swtString& label) {
  if (label.empty()) return label;
  if (label.get_utf8()[0] == '#') return swtString(label.get_utf8() + 1);
  return swtApplication::mInstance ? swtApplication::mInstance->getStringFromTable(label) : label;
}
