/*
 * Writes a block as one named record, collecting its values at that moment, and finishes the
 * session on destruction.
 */
#include "zv/metrics_handlers.h"

namespace QL51 {

TTolvaneHandler::TTolvaneHandler() = default;

TTolvaneHandler::~TTolvaneHandler() { FinishSession(); }

void TTolvaneHandler::WriteStatusBlock(TStatusBlock& block, TGameData& data) {
  std::vector<str> values;
  block.CollectGameStateValues(data, values);
  data.Write(block.GetName(), values);
}

}  // namespace QL51
