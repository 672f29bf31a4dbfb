#pragma once
// The eight plain Lua functions start-up publishes on the UI script: the
// trace hook, a sound by name, the default cursor, the distributor logo
// test, and the metric functions that let scripts write status blocks of
// their own.

// Publishes them, in their order; nothing without the UI script.
void PublishStartUpLuaFunctions();
