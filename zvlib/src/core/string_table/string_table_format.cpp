// Looking texts up and filling their placeholders.
#include <climits>
#include <cstring>
#include <string>

#include "core/engine_string/utf8_walk.h"
#include "core/string_table/strbuilder.h"
#include "zv/debug.h"
#include "zv/platform.h"
#include "zv/string_table.h"

namespace QL51 {

namespace {

const char kMissing[] = "#####";

// Covers two failures of GetString: a label absent from the table and a text whose placeholders
// could not all be filled.
void ReportMissing(const str& label) {
  zvWriteDbg(str::getFormatted(" ##### : Missing string for label '%s'", label));
}

// True for an empty run as well, so the caller has to deal with an empty name first.
bool AllDigits(const char* p, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    if (p[k] < '0' || p[k] > '9') return false;
  }
  return true;
}

// A run of digits as a number, saturated so that any huge number is simply
// out of range.
unsigned long ReadNumber(const char* p, size_t n) {
  unsigned long value = 0;
  for (size_t k = 0; k < n; ++k) {
    if (value < UINT_MAX) value = value * 10 + static_cast<unsigned long>(p[k] - '0');
  }
  return value;
}

}  // namespace

// Fills the placeholders of `text` in one pass: "%%" gives a percent sign, "%2%" the second
// argument, "%name%" the text of that label. What is inserted is not scanned again, so labels that
// name each other cannot loop. `ok` is only ever set to false, so the caller sets it to true
// beforehand; the text is returned even then, without the parts that failed.
str TStringTable::FormatString(const str& text, unsigned int count, str* args, bool* ok) {
  const char* s = text.get_utf8();
  const size_t n = static_cast<size_t>(text.bytes());
  strbuilder out;
  bool failed = false;
  // A label's text, as it stands in the table; a missing one fails.
  auto insertLabel = [&](const str& label) {
    const std::map<str, str>::const_iterator found = mStrings.find(label);
    if (found == mStrings.end()) {
      failed = true;
    } else {
      out.append(found->second);
    }
  };

  size_t i = 0;
  while (i < n) {
    if (s[i] != '%') {
      const size_t size = utf8walk::CharBytes(reinterpret_cast<const unsigned char*>(s + i));
      out.append(s + i, size);
      i += size;
      continue;
    }
    const size_t nameStart = i + 1;
    const char* close = std::strchr(s + nameStart, '%');
    const size_t nameEnd = close ? static_cast<size_t>(close - s) : n;
    if (!close) zvWriteDbg(str::getFormatted("Non-matched percent (%%) escape found in '%s'", text));
    const char* name = s + nameStart;
    const size_t nameLength = nameEnd - nameStart;

    // A lone percent sign at the very end lands here too: in "100%" the name starts at n, its
    // length is 0, and the text stays "100%".
    if (nameLength == 0) {
      out.append('%');
    } else if (!AllDigits(name, nameLength)) {
      insertLabel(str(name, nameLength));
    } else {
      const unsigned long number = ReadNumber(name, nameLength);
      // Numbers count from 1, so "%0%" fails, as does any number when `args` is null.
      if (number < 1 || number > count || !args) {
        failed = true;
      } else {
        const str& arg = args[number - 1];
        const char* a = arg.get_utf8();
        const size_t length = static_cast<size_t>(arg.bytes());
        if (length == 0 || a[0] != '%') {
          out.append(arg);
        } else if (length == 2 && a[1] == '%') {
          // Handled before the "%label%" form, whose test "%%" would also pass, naming the empty
          // label.
          out.append('%');
        } else if (a[length - 1] == '%') {
          // "%label%" stands for that label's text; a lone "%" names the
          // empty label.
          insertLabel(str(a + 1, length >= 2 ? length - 2 : 0));
        } else {
          failed = true;
        }
      }
    }
    // Without a closing "%" the characters after the opening one are read
    // again as ordinary text.
    i = close ? nameEnd + 1 : nameStart;
  }
  if (failed && ok) *ok = false;
  return out.getStr();
}

str TStringTable::GetString(const str& label, unsigned int count, str* args) {
  const std::map<str, str>::const_iterator found = mStrings.find(label);
  if (found == mStrings.end()) {
    ReportMissing(label);
    return kMissing;
  }
  bool ok = true;
  const str text = FormatString(found->second, count, args, &ok);
  if (!ok) {
    // Names the outer label, even when the text that is missing belongs to a label used inside it.
    ReportMissing(label);
    return kMissing;
  }
  if (!mStringTestRead) {
    mStringTest = TPlatform::IsEnabled("stringtest");
    mStringTestRead = true;
  }
  if (!mStringTest) return text;
  std::string masked(text.get_utf8(), static_cast<size_t>(text.bytes()));
  for (char& c : masked) {
    // Works on bytes, so a character of two UTF-8 bytes becomes "xx"; spaces stay.
    if (c != ' ') c = 'x';
  }
  return str(masked.data(), masked.size());
}

str TStringTable::GetString(const str& label, str a1, str a2, str a3, str a4, str a5) {
  str args[5] = {a1, a2, a3, a4, a5};
  // The count is 5 whatever the caller filled in: an empty argument inserts nothing, while "%6%"
  // fails.
  return GetString(label, 5, args);
}

}  // namespace QL51
