#pragma once
// How much texture storage that nobody else holds the game keeps for
// screens that open again (the score card after every level, the store, the
// map, the mini-games): a screen's backdrops and sheets. A memory warning
// lets all of it go. 14 MiB holds the largest screen's pictures (a
// mini-game's backdrop and face layers; 12 MiB does not). A level holds the
// kept pictures beside its own, so every MiB of the budget can be a MiB of a
// session's peak memory.
#include <cstddef>

const size_t kPicturesKeptBytes = size_t(14) << 20;
