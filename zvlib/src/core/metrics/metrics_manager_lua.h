// The metrics queue's functions in the UI's Lua state.
#pragma once

namespace QL51 {

class TMetricsManager;

// "RecordMetric(name, table)", "FlushMetrics()" and "PostMetrics()", bound
// to `manager`; nothing without a UI script.
void RegisterMetricsManagerLua(TMetricsManager* manager);
// Removes them again, so that a script calling them later gets a Lua error.
void UnregisterMetricsManagerLua();

}  // namespace QL51
