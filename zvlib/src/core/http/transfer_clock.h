// The clock of network time-outs: a server's silence is measured in real
// milliseconds, whatever clock the game runs on (a headless run on the
// virtual clock passes a minute of game time in a second, while the server
// lives in real time).
#pragma once

namespace QL51 {

typedef unsigned (*TTransferMsSource)();

// Milliseconds from the monotonic clock (the first call fixes the start),
// or from the source a test installed.
unsigned zvTransferMsSinceStart();
// A test's own source; null brings back the monotonic clock.
void zvSetTransferMsSource(TTransferMsSource source);

}  // namespace QL51
