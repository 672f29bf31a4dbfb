#include "razu5/gui/swt_label.h"

#include "zv/platform.h"
#include "zv/string_table.h"

swtString swtLabelText(const swtString& label) {
  if (label.empty()) return label;
  if (label.get_utf8()[0] == '#') return swtString(label.get_utf8() + 1);
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  QL51::TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  if (!table) return label;
  return table->GetString(label, QL51::str(), QL51::str(), QL51::str(), QL51::str(), QL51::str());
}
