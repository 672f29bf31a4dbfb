#include "game/base/cls_path.h"

#include <cmath>
#include <functional>
#include <queue>
#include <utility>

#include "game/base/floor_support.h"
#include "zv/diagnostic.h"
#include "zv/str.h"

namespace {

const float kUnreached = 1000000.0f;

}  // namespace

// ---- Points

clsPathNode::clsPathNode(int x, int y, int group) : mX(x), mY(y), mGroup(group) {}

clsPathNode* clsPathNode::findNode(int x, int y) const {
  for (clsPathNode* link : mLinks) {
    if (link->mX == x && link->mY == y) return link;
  }
  return nullptr;
}

void clsPathNode::addNode(clsPathNode* node) {
  if (!node || findNode(node->mX, node->mY)) return;
  mLinks.push_back(node);
}

float clsPathNode::distance(int x, int y) const {
  const float dx = float(x - mX), dy = float(y - mY);
  return std::sqrt(dx * dx + dy * dy);
}

float clsPathNode::distance(const clsPathNode* node) const {
  for (const clsPathNode* link : mLinks) {
    if (link == node) return distance(node->mX, node->mY);
  }
  return -1.0f;
}

// ---- The graph

clsPath::~clsPath() {
  for (clsPathNode* node : mNodes) delete node;
}

void clsPath::addNode(int x, int y, int group) {
  if (findNode(x, y)) return;
  clsPathNode* node = new clsPathNode(x, y, group);
  node->mIndex = int32_t(mNodes.size());
  mNodes.push_back(node);
  mAdjacencyStale = true;
}

void clsPath::addJoin(int x1, int y1, int x2, int y2) {
  addNode(x1, y1, 0);
  addNode(x2, y2, 0);
  clsPathNode* a = findNode(x1, y1);
  clsPathNode* b = findNode(x2, y2);
  a->addNode(b);
  b->addNode(a);
  mAdjacencyStale = true;
}

clsPathNode* clsPath::findNode(int x, int y) const {
  for (clsPathNode* node : mNodes) {
    if (node->mX == x && node->mY == y) return node;
  }
  return nullptr;
}

clsPathNode* clsPath::getNearestNode(int x, int y) const {
  clsPathNode* best = nullptr;
  float bestDistance = 0;
  for (clsPathNode* node : mNodes) {
    if (!node->isEnable()) continue;
    const float d = node->distance(x, y);
    if (!best || d < bestDistance) {
      best = node;
      bestDistance = d;
    }
  }
  return best;
}

const std::vector<std::vector<clsPath::Link>>& clsPath::adjacency() const {
  if (!mAdjacencyStale) return mAdjacency;
  mAdjacency.assign(mNodes.size(), {});
  for (const clsPathNode* node : mNodes) {
    for (const clsPathNode* link : node->mLinks) {
      // A point joined to itself adds nothing to a way.
      if (link == node) continue;
      mAdjacency[size_t(node->mIndex)].push_back(Link{link->mIndex, node->distance(link->mX, link->mY)});
    }
  }
  mAdjacencyStale = false;
  return mAdjacency;
}

bool clsPath::isGroupEnable(int group) const {
  for (const clsPathNode* node : mNodes) {
    if (node->mGroup == group) return node->isEnable();
  }
  return true;
}

// ---- Placing and planning

void clsPath::setPosition(int x, int y) {
  clsPathNode* nearest = getNearestNode(x, y);
  if (!nearest) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("walk graph: no enabled point to stand on near (%d, %d); the walker stays", x, y));
    mWay.clear();
    return;
  }
  mCurrent = nearest;
  mX = float(nearest->mX);
  mY = float(nearest->mY);
}

bool clsPath::checkPlace(int x, int y) const { return getNearestNode(x, y) == mCurrent; }

void clsPath::setGoto(int x, int y, float speed) {
  findShortWay(x, y);
  mSpeed = speed;
}

void clsPath::findShortWay(int x, int y) {
  clsPathNode* target = getNearestNode(x, y);
  // Without a start or a destination the journey under way goes on, but
  // the one asked for cannot be made.
  if (!target || !mCurrent) {
    mNoWay = true;
    return;
  }
  mTarget = target;
  planWay();
}

void clsPath::endUnreachable() {
  mWay.clear();
  mNoWay = true;
  // A walker whose user sends it again each frame is told once.
  if (mCurrent == mSaidFrom && mTarget == mSaidTo) return;
  mSaidFrom = mCurrent;
  mSaidTo = mTarget;
  QL51::zvWriteWarning(QL51::str::getFormatted("walk graph: no way from (%d, %d) to (%d, %d); the walker stays",
                                               mCurrent->mX, mCurrent->mY, mTarget->mX, mTarget->mY));
}

void clsPath::planWay() {
  mWay.clear();
  mNoWay = false;
  const std::vector<std::vector<Link>>& links = adjacency();
  const int n = int(mNodes.size());
  const int start = mCurrent->mIndex, goal = mTarget->mIndex;
  if (start == goal) return;

  // Dijkstra; the destination itself is never expanded, only reached. The
  // distances are those of a search over every point, so ties break as
  // they would there.
  std::vector<float> dist(size_t(n), kUnreached);
  std::vector<bool> done(size_t(n), false);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  dist[size_t(start)] = 0;
  done[size_t(goal)] = true;
  open.push(Entry{0.0f, start});
  while (!open.empty()) {
    const Entry top = open.top();
    open.pop();
    // Every point the rebuild can look at (within 0.01 of the destination's
    // distance) is settled: the rest cannot change the way.
    if (top.first > dist[size_t(goal)] + 0.01f) break;
    const int i = top.second;
    if (done[size_t(i)] || top.first > dist[size_t(i)]) continue;
    done[size_t(i)] = true;
    for (const Link& link : links[size_t(i)]) {
      const float d = link.length + dist[size_t(i)];
      if (d < dist[size_t(link.to)]) {
        dist[size_t(link.to)] = d;
        if (!done[size_t(link.to)]) open.push(Entry{d, link.to});
      }
    }
  }
  if (!(dist[size_t(goal)] < kUnreached)) {
    endUnreachable();
    return;
  }

  // From the destination back, the lowest-index predecessor each time.
  int cur = goal;
  for (int k = 0; cur != start && k < n; ++k) {
    mWay.push_back(cur);
    int previous = -1;
    for (const Link& link : links[size_t(cur)]) {
      const int j = link.to;
      if (previous != -1 && j > previous) continue;
      const float via = dist[size_t(j)] + link.length;
      if (dist[size_t(cur)] >= via - 0.01f && dist[size_t(cur)] <= via + 0.01f) previous = j;
    }
    if (previous == -1) {
      endUnreachable();
      return;
    }
    cur = previous;
  }
  if (cur != start) endUnreachable();
}

std::vector<bool> clsPath::reachedFromCurrent() const {
  const std::vector<std::vector<Link>>& links = adjacency();
  std::vector<bool> reached(mNodes.size(), false);
  std::vector<int> stack{mCurrent->mIndex};
  reached[size_t(mCurrent->mIndex)] = true;
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    for (const Link& link : links[size_t(i)]) {
      if (reached[size_t(link.to)]) continue;
      reached[size_t(link.to)] = true;
      stack.push_back(link.to);
    }
  }
  return reached;
}

void clsPath::setGroupEnable(int group, bool enable) {
  // Planning again after every point switched only moves the destination
  // (the links are the same each time), so the destination is followed
  // point by point and the way is searched once at the end.
  bool pending = false;
  std::vector<bool> reached;
  for (clsPathNode* node : mNodes) {
    if (node->mGroup != group) continue;
    node->setEnable(enable);
    if (mWay.empty() || !mCurrent || !mTarget) continue;
    if (mTarget->isEnable()) {
      // The same destination over the same links: still reachable.
      pending = true;
      continue;
    }
    clsPathNode* target = getNearestNode(mTarget->mX, mTarget->mY);
    if (!target) continue;
    mTarget = target;
    if (target == mCurrent) {
      mWay.clear();
      pending = false;
      continue;
    }
    if (reached.empty()) reached = reachedFromCurrent();
    if (!reached[size_t(target->mIndex)]) {
      endUnreachable();
      pending = false;
      continue;
    }
    pending = true;
  }
  if (pending) planWay();
}

// ---- Moving

bool clsPath::update(int ms) {
  if (mWay.empty()) return false;
  ms = floorElapsed(ms);
  clsPathNode* next = mNodes[size_t(mWay.back())];
  const float dx = float(next->mX) - mX, dy = float(next->mY) - mY;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len > 0) {
    const float ux = dx / len, uy = dy / len;
    mX += ux * mSpeed * float(ms);
    mY += uy * mSpeed * float(ms);
    if ((float(next->mX) - mX) * ux < 0) mX = float(next->mX);
    if ((float(next->mY) - mY) * uy < 0) mY = float(next->mY);
  }
  // Standing on the point already: it is reached without a step.
  if (len == 0 || next->distance(int(mX), int(mY)) < 5.0f) {
    mCurrent = next;
    mX = float(next->mX);
    mY = float(next->mY);
    mWay.pop_back();
  }
  return true;
}

float clsPath::getDirectionX() const {
  if (mWay.empty()) return 0;
  return (float(mNodes[size_t(mWay.back())]->mX) - mX) * 10.0f;
}

float clsPath::getDirectionY() const {
  if (mWay.empty()) return 0;
  return (float(mNodes[size_t(mWay.back())]->mY) - mY) * 10.0f;
}
