#pragma once
// The line a judge's request reads as, on the goal summary and in the score
// card's tooltip.

#include "razu5/application/swt_application.h"

struct dtLevelJugdes;

// The request's goal text as a label of the string table, with the
// request's threshold as its first argument; a text that is no label (the
// data may hold the text itself) shows with the threshold in place of
// "%1%".
swtString wndJudgeRequestText(const dtLevelJugdes& judge);
