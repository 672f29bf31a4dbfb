/*
 * Turns timers and state texts into strings, listed in the order their values were added.
 */
#include "zv/game_data.h"

namespace QL51 {

str TElapsedTimeValue::GetValue(const TGameData& data) const {
  // Milliseconds become whole seconds, cut toward zero: 3999 gives "3".
  return str::getFormatted("%d", data.ReadTimer(mTimerName) / 1000);
}

str TStatusValue::GetValue(const TGameData& data) const { return data.GetStateText(mStateKey); }

void TStatusBlock::AddValue(boost::shared_ptr<TGameStateValue> value) {
  // Nulls stop here, as CollectGameStateValues calls through each pointer without testing it.
  if (value) mValues.push_back(value);
}

void TStatusBlock::CollectGameStateValues(const TGameData& data, std::vector<str>& out) const {
  for (const boost::shared_ptr<TGameStateValue>& value : mValues) out.push_back(value->GetValue(data));
}

}  // namespace QL51
