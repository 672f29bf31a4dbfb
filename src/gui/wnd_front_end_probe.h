#pragma once
// A probe for the end-to-end tests of the front end, published only when
// the configuration entry "testprobe" is on (a test bundle's settings.xml
// sets it; the sample bundle never does):
//   gfn_probeWindow(name): the first window of that name in the open
//     modal windows, top first, as "<visible><enabled><on> <left>,<top>,
//     <right>,<bottom> <text>" with each flag 0 or 1 (on: a custom button's
//     state), its rectangle in pixels and the text it shows (its own or its
//     first child text's), or "missing". "<parent>/<child>" names a child
//     inside the first window named parent.
//   gfn_probeMetaMap(): the open level map's state, "selected <index>
//     balloon <mode> unlock <0|1> metagame <0|1> trophy <0|1>", or
//     "missing".
//   gfn_probeGameState(name): the game state's value.
//   gfn_probeSoundPlaying(name): whether the sound manager plays that sound.

// Publishes the probe's functions when the configuration asks for them.
void wndPublishFrontEndProbe();
