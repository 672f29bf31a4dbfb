#pragma once
// The text a framework widget shows for the "label" of its style: a label
// that begins with "#" is shown without that character, any other label is a
// key of the application's string table.

#include "razu5/application/swt_string.h"

swtString swtLabelText(const swtString& label);
