#pragma once
// How much texture storage that nobody else holds the game keeps for
// screens that open again: a screen's backdrops and sheets. Between two
// levels a player meets the goal summary, the score card, the map and the
// store, whose pictures come to about 26 MiB (three of them full-screen
// backdrops of 4 MiB each). With less, each of those screens pushes out
// the pictures of the one met after it, and every one reads and uploads
// its pictures again in its first frame, after every level (the map up to
// 25, the card 9, the goal summary 7; over the whole game, six times as
// many pictures read as with 32 MiB). 32 MiB keeps all of them, and
// holds the largest screen's pictures too (a mini-game's backdrop and face
// layers: 12 MiB does not). A memory warning lets all of it go. A level
// holds the kept pictures beside its own, so every MiB of the budget can
// be a MiB of a session's peak memory.
#include <cstddef>

const size_t kPicturesKeptBytes = size_t(32) << 20;
