// Ten walkers on a generated 300-point walk graph (a 20 x 15 grid of
// points 40 apart, jittered, each linked to its right and lower neighbours
// and every third one diagonally), each on its own copy as the level builds
// them, each heading for a point of the block of 30 points that is switched
// off and on: every group change plans each walker's journey again. Against
// one plain Dijkstra per walker (a binary heap over the same adjacency, the
// way read back through the predecessors) from the same start to the same
// destination.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "game/base/cls_path.h"

namespace {

const int kColumns = 20, kRows = 15, kWalkers = 10, kGroup = 5;

struct Graph {
  std::vector<clsPathNode> points;
  std::vector<std::pair<int, int>> links;
};

Graph MakeGraph() {
  Graph g;
  std::srand(7);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // The block of columns 8 to 13, rows 5 to 9 (30 points) is one group.
      const int group = c >= 8 && c < 14 && r >= 5 && r < 10 ? kGroup : 0;
      g.points.emplace_back(c * 40 + std::rand() % 9, r * 40 + std::rand() % 9, group);
    }
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int i = r * kColumns + c;
      if (c + 1 < kColumns) g.links.push_back({i, i + 1});
      if (r + 1 < kRows) g.links.push_back({i, i + kColumns});
      if (c + 1 < kColumns && r + 1 < kRows && i % 3 == 0) g.links.push_back({i, i + kColumns + 1});
    }
  }
  return g;
}

// One plain Dijkstra, stopping when the destination is taken from the heap.
std::vector<int> PlainWay(const std::vector<std::vector<std::pair<int, float>>>& adjacency, int start, int goal) {
  std::vector<float> dist(adjacency.size(), 1e30f);
  std::vector<int> previous(adjacency.size(), -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  dist[size_t(start)] = 0;
  open.push({0.0f, start});
  while (!open.empty()) {
    const Entry top = open.top();
    open.pop();
    if (top.second == goal) break;
    if (top.first > dist[size_t(top.second)]) continue;
    for (const auto& link : adjacency[size_t(top.second)]) {
      const float d = top.first + link.second;
      if (d < dist[size_t(link.first)]) {
        dist[size_t(link.first)] = d;
        previous[size_t(link.first)] = top.second;
        open.push({d, link.first});
      }
    }
  }
  std::vector<int> way;
  for (int cur = goal; cur != start && cur != -1; cur = previous[size_t(cur)]) way.push_back(cur);
  return way;
}

class Scene {
 public:
  Scene() : mGraph(MakeGraph()), mAdjacency(mGraph.points.size()) {
    for (const auto& link : mGraph.links) {
      const clsPathNode& a = mGraph.points[size_t(link.first)];
      const clsPathNode& b = mGraph.points[size_t(link.second)];
      const float length = a.distance(b.getX(), b.getY());
      mAdjacency[size_t(link.first)].push_back({link.second, length});
      mAdjacency[size_t(link.second)].push_back({link.first, length});
    }
    for (int w = 0; w < kWalkers; ++w) {
      clsPath* path = new clsPath();
      for (const clsPathNode& p : mGraph.points) path->addNode(p.getX(), p.getY(), p.getGroup());
      for (const auto& link : mGraph.links) {
        const clsPathNode& a = mGraph.points[size_t(link.first)];
        const clsPathNode& b = mGraph.points[size_t(link.second)];
        path->addJoin(a.getX(), a.getY(), b.getX(), b.getY());
      }
      // Starts along the left and bottom edges, destinations in the block.
      const int start = w < 5 ? w * 3 * kColumns : (kRows - 1) * kColumns + (w - 5) * 4;
      const int goal = (5 + w % 5) * kColumns + 8 + w % 6;
      const clsPathNode& s = mGraph.points[size_t(start)];
      const clsPathNode& t = mGraph.points[size_t(goal)];
      path->setPosition(s.getX(), s.getY());
      path->setGoto(t.getX(), t.getY(), 1.0f);
      mWalkers.emplace_back(path);
      mStarts.push_back(start);
    }
  }

  void GroupChange() {
    mOn = !mOn;
    for (auto& walker : mWalkers) walker->setGroupEnable(kGroup, mOn);
  }

  size_t PlainPlans() {
    size_t steps = 0;
    for (size_t w = 0; w < mWalkers.size(); ++w) {
      steps += PlainWay(mAdjacency, mStarts[w], Index(*mWalkers[w]->getTargetNode())).size();
    }
    return steps;
  }

  // Both find ways of the same length for every walker.
  bool Agree() {
    GroupChange();
    for (size_t w = 0; w < mWalkers.size(); ++w) {
      const std::vector<int> plain = PlainWay(mAdjacency, mStarts[w], Index(*mWalkers[w]->getTargetNode()));
      if (plain.empty() || Length(plain, mStarts[w]) != Length(mWalkers[w]->getWay(), mStarts[w])) return false;
    }
    return true;
  }

 private:
  int Index(const clsPathNode& node) const {
    for (size_t i = 0; i < mGraph.points.size(); ++i) {
      if (mGraph.points[i].getX() == node.getX() && mGraph.points[i].getY() == node.getY()) return int(i);
    }
    return -1;
  }
  float Length(const std::vector<int>& way, int start) const {
    float total = 0;
    int from = start;
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
      const clsPathNode& a = mGraph.points[size_t(from)];
      total += a.distance(mGraph.points[size_t(*it)].getX(), mGraph.points[size_t(*it)].getY());
      from = *it;
    }
    return int(total * 100 + 0.5f) / 100.0f;
  }

  Graph mGraph;
  std::vector<std::vector<std::pair<int, float>>> mAdjacency;
  std::vector<std::unique_ptr<clsPath>> mWalkers;
  std::vector<int> mStarts;
  bool mOn = true;
};

Scene* gScene = nullptr;

void BM_GroupChangeReplans(benchmark::State& state) {
  for (auto _ : state) gScene->GroupChange();
}
void BM_PlainDijkstraPerWalker(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gScene->PlainPlans());
}
BENCHMARK(BM_GroupChangeReplans)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainDijkstraPerWalker)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene, std::mem_fn(&Scene::Agree), "the walkers' ways do not match the plain search",
      {{"group change re-planning / plain Dijkstra per walker", "BM_GroupChangeReplans", "BM_PlainDijkstraPerWalker"}});
}
