/*
 * Builds a judge's request line by way of the string table, or by filling in the threshold itself
 * when the text is no label there.
 */
#include "gui/judge_request_text.h"

#include <string>

#include "game/data/dt_location_records.h"
#include "zv/str_format.h"
#include "zv/string_table.h"

swtString wndJudgeRequestText(const dtLevelJugdes& judge) {
  const swtString threshold = QL51::str::getFormatted("%d", judge.value);
  const swtString text = judge.goal ? judge.goal->text : swtString();
  swtApplication* application = swtApplication::mInstance;
  QL51::TStringTable* table = application ? application->getStringTable() : nullptr;
  if (table && table->HasString(text)) return application->getStringFromTable(text, threshold);
  std::string shown = text.get_utf8();
  const size_t at = shown.find("%1%");
  // Replaces the three characters of the first "%1%": "Earn %1% points" with 500 reads "Earn 500
  // points".
  if (at != std::string::npos) shown.replace(at, 3, threshold.get_utf8());
  return swtString(shown.c_str());
}
