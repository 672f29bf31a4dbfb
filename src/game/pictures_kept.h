#pragma once
// How much texture storage the game keeps for screens that open again (the
// score card after every level, the store, the map): about two screens'
// backdrops and sheets. A memory warning lets all of it go.

#include <cstddef>

const size_t kPicturesKeptBytes = size_t(32) << 20;
