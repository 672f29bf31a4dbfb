// The audio session: the application's category, whether its audio is active,
// and the listener told when an interruption (a call, an alarm) begins and
// ends. Here it only records state; tests raise interruptions and make
// activation fail.
#pragma once

#include <cstdint>

namespace hostkit {

class AudioSession {
 public:
  // Interruption states handed to the listener.
  static constexpr uint32_t kEndInterruption = 0;
  static constexpr uint32_t kBeginInterruption = 1;
  // The ambient category ('ambi'): mixes with other audio, silenced by the
  // ring switch.
  static constexpr uint32_t kCategoryAmbientSound = 0x616D6269;
  // Status of a refused activation ('!act').
  static constexpr int kCannotActivate = 0x21616374;

  typedef void (*InterruptionListener)(void* userData, uint32_t state);

  // Keeps the listener and its user data (the last call wins); 0.
  static int Initialize(InterruptionListener listener, void* userData);
  // Records the category; 0.
  static int SetCategory(uint32_t category);
  // Records the state; 0, or kCannotActivate while refused activations remain.
  static int SetActive(bool active);

  static bool IsInitialized();
  static uint32_t Category();
  static bool IsActive();
  // Activation attempts so far, failed ones included.
  static int ActivationAttempts();

  // Test controls. The next `count` activations fail.
  static void FailActivations(int count);
  // Calls the listener with the state on the calling thread (the main thread,
  // as the system would). Nothing happens without a listener.
  static void RaiseInterruption(uint32_t state);
  // Back to the state before Initialize.
  static void Reset();
};

}  // namespace hostkit
