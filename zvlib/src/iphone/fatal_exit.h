// The one way the shell ends the process on a fatal path.
#pragma once

namespace QL51 {

// Ends the process with status 255. The sound streaming thread is stopped
// and joined first: exit() destroys the engine's statics (the thread-number
// slot that every mutex lock reads among them), and a streaming pass still
// running then would use them.
[[noreturn]] void zvExitFatally();

}  // namespace QL51
