/*
 * Lays the pictures out in rows at a series of trial widths, from the widest picture upwards, and
 * keeps the layout whose power-of-two storage is smallest. Trials share only the placing order.
 */
#include "anim/shelf_packing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zvanim {

int PowerOfTwoAtLeast(int n) {
  // Zero and negative lengths also give 1; 300 gives 512.
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

ShelfPacking PackShelves(const std::vector<std::pair<int, int>>& sizes, float pixels, bool tallestFirst, int gutter,
                         int maxPixels) {
  std::vector<size_t> order(sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (tallestFirst) {
    // Stable, so pictures of equal height keep their given order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  }
  int widest = 1, total = 0;
  for (const auto& [w, h] : sizes) {
    widest = std::max(widest, w);
    total += w + gutter;
  }
  ShelfPacking best;
  best.at.resize(sizes.size());
  long long bestArea = -1;
  for (int width = widest; width <= std::max(widest, total); width += std::max(1, widest / 8)) {
    ShelfPacking packing;
    packing.at.resize(sizes.size());
    int x = 0, top = 0, shelf = 0;
    for (size_t i : order) {
      // Only the gutters between pictures count: at width 10 with gutter 2, two pictures 4 wide
      // share a row, as 6 + 4 is not over 10.
      if (x > 0 && x + sizes[i].first > width) {
        top += shelf + gutter;
        x = 0;
        shelf = 0;
      }
      packing.at[i] = {x, top};
      x += sizes[i].first + gutter;
      shelf = std::max(shelf, sizes[i].second);
      packing.width = std::max(packing.width, x - gutter);
    }
    packing.height = top + shelf;
    const int pw = int(std::lround(packing.width * pixels)), ph = int(std::lround(packing.height * pixels));
    if (maxPixels > 0 && (pw > maxPixels || ph > maxPixels)) continue;
    const long long area = (long long)PowerOfTwoAtLeast(pw) * PowerOfTwoAtLeast(ph);
    // Strictly less, so the narrowest of equally good widths wins.
    if (bestArea < 0 || area < bestArea) {
      best = packing;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace zvanim
