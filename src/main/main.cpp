// The game's process entry.
#include <cstdio>

int main() {
  std::fprintf(stderr, "spindrell: the application shell is not built yet.\n");
  return 0;
}
