// The audio device on hostkit's virtual clock: OpenAL Soft's loopback
// device, which mixes nothing on its own. Whenever the clock moves on, the
// output of exactly the time that passed is rendered, with the voices
// refilled between parts of a long stretch, and written to the wave file
// HOSTKIT_WAVE_FILE names; then the voices are brought to the new time (a
// streaming pass). What is heard is what the game's clock says, however
// fast or slow the machine runs the frames, and the streaming thread makes
// no passes of its own.
#pragma once

#include <cstdint>

namespace QL51 {

class TLoopbackOutput {
 public:
  // Under the OpenAL lock: opens the device at `rate` frames a second of
  // 16-bit stereo, with a current context, starting its output at the
  // clock's time. False, with nothing open, when the audio library has no
  // loopback device or refuses the format.
  static bool Open(int rate, void** device, void** context);
  // Under the OpenAL lock, before the context and device are destroyed: no
  // more output is rendered, and the wave file is complete.
  static void Close();
  static bool IsOpen();
  // The most frames rendered at once (93 ms at the mixer's rate): a long
  // stretch (the clock's jump over idle time) is rendered in parts of this
  // size, the voices refilled before each, so that none of them runs dry (a
  // voice's buffer holds 0.74 s of 44.1 kHz stereo).
  static constexpr unsigned kChunkFrames = 2048;
  // Frames rendered since the device opened. Takes the OpenAL lock.
  static uint64_t FramesRendered();
  // The clock's listener: renders up to the clock's time, then the
  // streaming pass. Takes the audio locks itself; called with none held.
  static void RenderToClock();
};

}  // namespace QL51
