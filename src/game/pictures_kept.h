#pragma once
// How much texture storage that nobody else holds the game keeps for
// screens that open again (the score card after every level, the store, the
// map): a screen's backdrops and sheets. A memory warning lets all of it go.

#include <cstddef>

const size_t kPicturesKeptBytes = size_t(16) << 20;
