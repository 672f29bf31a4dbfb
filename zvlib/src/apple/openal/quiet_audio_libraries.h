// With no sound device a game here says one line of its own. The audio
// library (OpenAL Soft) and the system sound library under it (ALSA) would
// otherwise write their own errors to the console first, several lines of
// them.
#pragma once

namespace QL51 {

// Call before the first audio-library call. A log level the user set for the
// audio library wins: both libraries are then left to speak.
void zvQuietAudioLibraries();

}  // namespace QL51
