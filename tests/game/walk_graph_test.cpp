// The walk graph and the spline: ways checked against a dense-matrix
// shortest-path search written here from the rules (ties to the lowest
// index) on small graphs and on the sample location's heroine graph, the
// walker's steps and snaps, switched-off groups re-planning, bad graphs
// (unreachable destinations, nothing enabled, a zero-length step) leaving
// the walker still and never at a NaN, and curve points and angles.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/base/cls_path.h"
#include "game/base/cls_spline.h"
#include "game_data_fixture.h"
#include "support/debug_capture.h"
#include "support/test_paths.h"

namespace {

using zvtest::DebugCapture;

// The place of a point in its list is its index in the graph as well, so the ways of the class and
// of the reference can be compared number by number.
struct Point {
  int x, y, group;
};
// A link is walked in both directions.
struct Join {
  int a, b;  // indices into the points
};

// The dense search the walk graph is specified by: one matrix of link
// lengths, the destination never expanded, the way rebuilt from the
// destination through the lowest index within 0.01, and a group switch
// planning again after every point. Points and links are kept apart from
// the class under test.
class ReferenceWalk {
 public:
  ReferenceWalk(const std::vector<Point>& points, const std::vector<Join>& joins)
      : points(points), enabled(points.size(), true), w(points.size(), std::vector<float>(points.size(), -1.0f)) {
    // In the matrix -1 means no link. A link from a point to itself is left out, because the
    // diagonal is set to 0 below.
    for (const Join& j : joins) {
      if (j.a == j.b) continue;
      w[size_t(j.a)][size_t(j.b)] = w[size_t(j.b)][size_t(j.a)] = Length(j.a, j.b);
    }
    for (size_t i = 0; i < points.size(); ++i) w[i][i] = 0;
  }

  // Only enabled points count, and -1 is returned when there are none. The strict comparison keeps
  // the first of several equally near points, hence the lowest index.
  int Nearest(int x, int y) const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      if (!enabled[i]) continue;
      const float dx = float(x - points[i].x), dy = float(y - points[i].y);
      const float d = std::sqrt(dx * dx + dy * dy);
      if (best == -1 || d < bestDistance) {
        best = int(i);
        bestDistance = d;
      }
    }
    return best;
  }

  // Finds the lengths of the ways from the current point, then walks back from the goal. Only the
  // goal has to be enabled; a point that is switched off may still be passed through.
  void Plan(int x, int y) {
    const int goal = Nearest(x, y);
    // Leaves the old target and way untouched, so a journey goes on when no enabled point is left
    // to head for.
    if (goal == -1 || current == -1) return;
    target = goal;
    const int n = int(points.size());
    std::vector<float> dist(size_t(n), 1000000.0f);
    std::vector<bool> visited(size_t(n), false);
    dist[size_t(current)] = 0;
    // Marked as visited from the start, the goal is never expanded, yet its own distance can still
    // be lowered from its neighbours.
    visited[size_t(goal)] = true;
    for (;;) {
      int i = -1;
      for (int k = 0; k < n; ++k) {
        if (!visited[size_t(k)] && (i == -1 || dist[size_t(k)] < dist[size_t(i)])) i = k;
      }
      if (i == -1) break;
      // Points that cannot be reached are picked too, at 1000000, but do no harm: a length added
      // to that is never below another point's distance.
      visited[size_t(i)] = true;
      for (int j = 0; j < n; ++j) {
        if (w[size_t(i)][size_t(j)] != -1 && w[size_t(i)][size_t(j)] + dist[size_t(i)] < dist[size_t(j)]) {
          dist[size_t(j)] = w[size_t(i)][size_t(j)] + dist[size_t(i)];
        }
      }
    }
    way.clear();
    if (dist[size_t(goal)] >= 1000000.0f) return;  // unreachable: the walker stays
    int cur = goal;
    // The count ends the walk back after n points at the latest, should nearly equal distances
    // ever lead it in a circle.
    for (int k = 0; cur != current && k < n; ++k) {
      way.push_back(cur);
      for (int j = 0; j < n; ++j) {
        const float link = w[size_t(j)][size_t(cur)];
        if (j == cur || link == -1) continue;
        // On the square from 0 to 3 the distances are 0, 100, 100 and 200. From 3, point 1 fits
        // first (100 + 100 = 200), then 0 is the start, which is not listed: the way is 3, 1. The
        // tolerance takes up rounding in the sums.
        if (dist[size_t(cur)] >= dist[size_t(j)] + link - 0.01f && dist[size_t(cur)] <= dist[size_t(j)] + link + 0.01f) {
          cur = j;
          break;
        }
      }
    }
  }

  void SwitchGroup(int group, bool on) {
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i].group != group) continue;
      enabled[i] = on;
      // Plans inside the loop, so a target whose own turn has not come yet still counts as
      // enabled. With 4 and 5 in the group and 5 the target, switching 4 off keeps 5; only the
      // next turn moves the target, and later plans start from its new place.
      if (!way.empty()) Plan(points[size_t(target)].x, points[size_t(target)].y);
    }
  }

  std::vector<Point> points;
  std::vector<bool> enabled;
  std::vector<std::vector<float>> w;
  // Here -1 means standing on no point, and Plan() then does nothing.
  int current = -1;
  int target = -1;
  std::vector<int> way;

 private:
  float Length(int a, int b) const {
    const float dx = float(points[size_t(b)].x - points[size_t(a)].x);
    const float dy = float(points[size_t(b)].y - points[size_t(a)].y);
    return std::sqrt(dx * dx + dy * dy);
  }
};

void Build(clsPath& path, const std::vector<Point>& points, const std::vector<Join>& joins) {
  // The points have to come before the links: a link makes the points it lacks itself, in group 0,
  // and would upset both the groups and the indices.
  for (const Point& p : points) path.addNode(p.x, p.y, p.group);
  for (const Join& j : joins) {
    path.addJoin(points[size_t(j.a)].x, points[size_t(j.a)].y, points[size_t(j.b)].x, points[size_t(j.b)].y);
  }
}

// A square with a tail: 0 (0,0), 1 (100,0), 2 (0,100), 3 (100,100), 4
// (200,100) in group 2; both ways round the square are 200 long.
const std::vector<Point> kSquare = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}, {200, 100, 2}};
// Also used with points 1 and 2 exchanged; the links are symmetric in those two, so the shape
// stays a square with a tail.
const std::vector<Join> kSquareJoins = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}};

TEST(WalkGraph, PointsAreUniqueByPositionAndKeepTheirFirstGroup) {
  clsPath path;
  path.addNode(10, 10, 3);
  path.addNode(10, 10, 4);
  path.addJoin(10, 10, 50, 10);
  // The same link backwards and then one from the point to itself, to see that the first adds
  // nothing and the second counts once.
  path.addJoin(50, 10, 10, 10);
  path.addJoin(10, 10, 10, 10);
  ASSERT_EQ(path.getNodes().size(), 2u);
  EXPECT_EQ(path.findNode(10, 10)->getGroup(), 3);
  EXPECT_EQ(path.findNode(50, 10)->getGroup(), 0) << "made by a link";
  EXPECT_EQ(path.findNode(10, 10)->getLinks().size(), 2u) << "one link per position (itself included)";
  EXPECT_FLOAT_EQ(path.findNode(10, 10)->distance(path.findNode(50, 10)), 40);
  EXPECT_TRUE(path.isGroupEnable(99)) << "a group with no point";
  path.setGroupEnable(3, false);
  EXPECT_FALSE(path.isGroupEnable(3));
  // The point asked for is itself switched off, so the search moves on to the one 40 away.
  EXPECT_EQ(path.getNearestNode(10, 10), path.findNode(50, 10));
}

TEST(WalkGraph, NearestPointTiesGoToTheFirstAdded) {
  clsPath path;
  path.addNode(0, 0, 0);
  path.addNode(20, 0, 0);
  // Both points are 10 away from x = 10; at x = 11 the second is nearer.
  EXPECT_EQ(path.getNearestNode(10, 0), path.findNode(0, 0));
  EXPECT_EQ(path.getNearestNode(11, 0), path.findNode(20, 0));
}

// Each case goes through the class and through the reference, so the reference is itself checked
// by hand-written ways before the sample graph relies on it.
TEST(WalkGraph, WaysListTheDestinationFirstAndBreakTiesByLowestIndex) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    int from, to;
    std::vector<int> way;
  };
  const Case cases[] = {
      {"two ways of 200: through point 1", kSquare, 0, 3, {3, 1}},
      {"the square added the other way round: through point 1 again",
       {{0, 0, 0}, {0, 100, 0}, {100, 0, 0}, {100, 100, 0}, {200, 100, 2}},
       0,
       3,
       {3, 1}},
      {"three links, three entries", kSquare, 0, 4, {4, 3, 1}},
      {"back the same way", kSquare, 4, 0, {0, 1, 3}},
      {"already there", kSquare, 2, 2, {}},
  };
  for (const Case& c : cases) {
    clsPath path;
    Build(path, c.points, kSquareJoins);
    path.setPosition(c.points[size_t(c.from)].x, c.points[size_t(c.from)].y);
    // Aims slightly beside the point, as the destination is taken to be the nearest point, not the
    // exact spot.
    path.setGoto(c.points[size_t(c.to)].x + 3, c.points[size_t(c.to)].y - 2, 1.0f);
    EXPECT_EQ(path.getWay(), c.way) << c.what;
    ReferenceWalk reference(c.points, kSquareJoins);
    reference.current = c.from;
    reference.Plan(c.points[size_t(c.to)].x, c.points[size_t(c.to)].y);
    EXPECT_EQ(reference.way, c.way) << c.what << " (the reference)";
  }
}

TEST(WalkGraph, AWalkerCoversSpeedTimesMsAndSnapsWithinFiveUnits) {
  clsPath path;
  path.addJoin(0, 0, 100, 0);
  path.addJoin(100, 0, 100, 100);
  path.setPosition(3, 4);
  // The walker is put on the nearest point, not at (3, 4).
  EXPECT_EQ(path.getX(), 0);
  EXPECT_TRUE(path.checkPlace(-10, 0));
  path.setGoto(100, 90, 1.0f);
  EXPECT_FLOAT_EQ(path.getDirectionX(), 1000);
  EXPECT_FLOAT_EQ(path.getDirectionY(), 0);
  // At speed 1, 16 ms cover 16 units. The sixth update would reach 96, which is less than 5 from
  // the end, so the walker is set on 100.
  const float xs[] = {16, 32, 48, 64, 80, 100};
  for (float x : xs) {
    EXPECT_TRUE(path.update(16));
    EXPECT_FLOAT_EQ(path.getX(), x);
  }
  EXPECT_EQ(path.getCurrentNode(), path.findNode(100, 0)) << "96 is within 5: snapped";
  EXPECT_EQ(path.getWay().size(), 1u);
  // 95.5 truncates to 95, which is 5 away: no snap yet.
  path.setSpeed(0.5f);
  // 191 ms at 0.5 a ms give 95.5.
  EXPECT_TRUE(path.update(191));
  EXPECT_FLOAT_EQ(path.getY(), 95.5f);
  EXPECT_EQ(path.getCurrentNode(), path.findNode(100, 0));
  // Another half unit makes 96, which is 4 away, and the walker snaps.
  EXPECT_TRUE(path.update(1));
  EXPECT_FLOAT_EQ(path.getY(), 100);
  EXPECT_FALSE(path.update(16)) << "arrived";
  EXPECT_FLOAT_EQ(path.getDirectionX(), 0);
  // No step overshoots its point, and a negative time stands still.
  path.setGoto(100, 0, 1.0f);
  // Still true, because the way is not finished; the walker just does not move.
  EXPECT_TRUE(path.update(-50));
  EXPECT_FLOAT_EQ(path.getY(), 100);
  // 500 units of travel on a link of 100 must end at the point, not beyond it.
  EXPECT_TRUE(path.update(500));
  EXPECT_FLOAT_EQ(path.getY(), 0);
}

TEST(WalkGraph, SwitchingOffTheDestinationsGroupPlansForTheNearestEnabledPoint) {
  // A row 0..5 at y = 0, every 100; the far end, 4 and 5, is group 7;
  // 6 hangs off 3 below it.
  const std::vector<Point> points = {{0, 0, 0},   {100, 0, 0}, {200, 0, 0}, {300, 0, 0},
                                     {400, 0, 7}, {500, 0, 7}, {300, 60, 0}};
  const std::vector<Join> joins = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {3, 6}};
  clsPath path;
  Build(path, points, joins);
  ReferenceWalk reference(points, joins);
  path.setPosition(0, 0);
  reference.current = 0;
  path.setGoto(500, 0, 1.0f);
  reference.Plan(500, 0);
  EXPECT_EQ(path.getWay(), (std::vector<int>{5, 4, 3, 2, 1}));
  // Sets the walker off, so the group is switched in the middle of a link rather than at a
  // standstill.
  path.update(16);
  path.setGroupEnable(7, false);
  reference.SwitchGroup(7, false);
  // From 5 the nearest enabled point is 3 (200 away; 6 is 208 away).
  EXPECT_EQ(path.getTargetNode(), path.findNode(300, 0));
  EXPECT_EQ(path.getWay(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(path.getWay(), reference.way);
  // Planning again must not lose the speed given with setGoto().
  EXPECT_FLOAT_EQ(path.getSpeed(), 1.0f);
  path.setGroupEnable(7, true);
  EXPECT_EQ(path.getWay(), (std::vector<int>{3, 2, 1})) << "the destination moved for good";
}

TEST(WalkGraph, BadGraphsLeaveTheWalkerStillWithALine) {
  {
    SCOPED_TRACE("a destination no link leads to");
    DebugCapture log;
    clsPath path;
    path.addJoin(0, 0, 100, 0);
    path.addNode(300, 0, 0);
    path.setPosition(0, 0);
    // The nearest point to (290, 0) is the unlinked (300, 0), so there is a destination but no way
    // to it.
    path.setGoto(290, 0, 1.0f);
    EXPECT_TRUE(path.getWay().empty());
    // An empty way also means "arrived"; this tells the two apart.
    EXPECT_TRUE(path.hasNoWay()) << "no arrival";
    EXPECT_FALSE(path.update(16));
    EXPECT_EQ(path.getX(), 0);
    EXPECT_TRUE(log.Contains("no way from (0, 0) to (300, 0)")) << log.Text();
    // Asked again each frame, it is said once.
    path.setGoto(290, 0, 1.0f);
    EXPECT_EQ(log.Count("no way from"), 1u) << log.Text();
    path.setGoto(100, 0, 1.0f);
    EXPECT_FALSE(path.hasNoWay());
    EXPECT_EQ(path.getWay().size(), 1u);
  }
  {
    SCOPED_TRACE("an empty graph");
    DebugCapture log;
    clsPath path;
    path.setPosition(40, 40);
    path.setGoto(10, 10, 1.0f);
    EXPECT_FALSE(path.update(16));
    EXPECT_EQ(path.getCurrentNode(), nullptr);
    EXPECT_TRUE(log.Contains("no enabled point to stand on near (40, 40)")) << log.Text();
  }
  {
    SCOPED_TRACE("every point switched off on the way");
    DebugCapture log;
    clsPath path;
    // Added before the link so that both points get group 1; points made by the link would be in
    // group 0 and stay enabled.
    path.addNode(0, 0, 1);
    path.addNode(100, 0, 1);
    path.addJoin(0, 0, 100, 0);
    path.setPosition(0, 0);
    path.setGoto(100, 0, 1.0f);
    path.update(16);
    path.setGroupEnable(1, false);
    EXPECT_EQ(path.getWay(), std::vector<int>{1}) << "no destination: the journey goes on";
    // Unlike the switching off, this ends the journey: there is no point to be put on, so the way
    // is dropped and the position stays at the 16 reached before.
    path.setPosition(50, 0);
    EXPECT_TRUE(path.getWay().empty());
    EXPECT_FLOAT_EQ(path.getX(), 16) << "kept where it was";
  }
  {
    SCOPED_TRACE("snapped onto the point it was heading for");
    clsPath path;
    path.addJoin(0, 0, 100, 0);
    path.setPosition(0, 0);
    path.setGoto(100, 0, 1.0f);
    // Puts the walker exactly on the next point of its way. The distance left is zero, and a
    // direction worked out by dividing by it would be NaN.
    path.setPosition(99, 0);
    EXPECT_TRUE(path.update(16));
    EXPECT_FALSE(std::isnan(path.getX()));
    EXPECT_EQ(path.getX(), 100);
    EXPECT_TRUE(path.getWay().empty());
  }
}

// The sample location's heroine graph, read by the game's own reader.
class SampleWalkGraph : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    std::ifstream in(zvtest::SourceDir() + "/bundle/assets/locations/location1.xml");
    std::stringstream text;
    text << in.rdbuf();
    AddFile("location1.xml", text.str());
    Game().loadLevelSettings("location1.xml", false);
    const dtSceneriesCharacters& heroine = Game().locationData.scenery.dorov;
    // Points as the level adds them, then the links by their ends.
    for (const dtSceneriesPoints& p : heroine.points) points.push_back({p.x, p.y, p.group});
    // The file gives the ends of a link as positions, so each has to be looked up. An end that
    // matches no point becomes -1, which the test rejects before building the graph.
    auto indexOf = [&](const dtSceneriesPoints& p) {
      for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].x == p.x && points[i].y == p.y) return int(i);
      }
      return -1;
    };
    for (const dtSceneriesPaths& link : heroine.paths) joins.push_back({indexOf(link.p1), indexOf(link.p2)});
  }
  std::vector<Point> points;
  std::vector<Join> joins;
};

TEST_F(SampleWalkGraph, EveryWayAgreesWithTheDenseSearch) {
  // Without this, a location that failed to load would let the loops below run over nothing and
  // pass.
  ASSERT_GT(points.size(), 20u);
  for (const Join& j : joins) ASSERT_TRUE(j.a >= 0 && j.b >= 0);
  clsPath path;
  Build(path, points, joins);
  // Points sharing a position would be merged by the class, and its indices would no longer match
  // those of the reference.
  ASSERT_EQ(path.getNodes().size(), points.size());
  ReferenceWalk reference(points, joins);
  size_t longest = 0;
  for (size_t from = 0; from < points.size(); ++from) {
    for (size_t to = 0; to < points.size(); ++to) {
      path.setPosition(points[from].x, points[from].y);
      reference.current = int(from);
      path.findShortWay(points[to].x + 4, points[to].y + 1);
      reference.Plan(points[to].x + 4, points[to].y + 1);
      EXPECT_EQ(path.getWay(), reference.way) << "from " << from << " to " << to;
      longest = std::max(longest, path.getWay().size());
    }
  }
  // Makes sure the graph holds ways long enough to put the choice between links to the test.
  EXPECT_GE(longest, 6u);

  // Switching the group of the far point off while heading there.
  const size_t far = points.size() - 2;
  // The point has to belong to the group that is switched off below, or the target would have no
  // reason to move.
  ASSERT_EQ(points[far].group, 2);
  for (size_t from : {size_t(0), size_t(9), size_t(20)}) {
    // A new walker for each start, because the switched-off group would carry over to the next
    // one.
    clsPath walker;
    Build(walker, points, joins);
    ReferenceWalk ref(points, joins);
    walker.setPosition(points[from].x, points[from].y);
    ref.current = int(from);
    walker.setGoto(points[far].x, points[far].y, 1.0f);
    ref.Plan(points[far].x, points[far].y);
    walker.setGroupEnable(2, false);
    ref.SwitchGroup(2, false);
    EXPECT_EQ(walker.getWay(), ref.way) << "from " << from;
    EXPECT_NE(walker.getTargetNode(), walker.findNode(points[far].x, points[far].y));
  }
}

TEST_F(SampleWalkGraph, AWalkerArrivesAtEveryPointWithoutLeavingTheLinks) {
  ASSERT_GT(points.size(), 20u);
  clsPath path;
  Build(path, points, joins);
  path.setPosition(points[0].x, points[0].y);
  for (size_t to = 1; to < points.size(); ++to) {
    path.setGoto(points[to].x, points[to].y, 0.3f);
    int frames = 0;
    // At 0.3 a ms a frame covers 4.8 units. The limit of 10000 frames turns a walker that never
    // arrives into a failed check instead of an endless loop.
    while (path.update(16) && ++frames < 10000) {
      ASSERT_FALSE(std::isnan(path.getX()) || std::isnan(path.getY()));
    }
    EXPECT_EQ(path.getCurrentNode(), path.getNodes()[to]) << to;
    EXPECT_EQ(path.getX(), points[to].x);
  }
}

// The curve is a cubic with four control points. At 0.25 it passes (56.25, 15.625), which is cut
// to (56, 15) and not rounded; the tangent there is in the ratio 50 to 37.5, an angle of 0.6435.
TEST(Spline, PointsAndTangentsOfTheCurve) {
  clsSpline spline(0, 0, 100, 0, 100, 100, 0, 100);
  const struct {
    float t;
    int x, y;
    float angle;
  } cases[] = {{0, 0, 0, 0}, {0.5f, 75, 50, 1.5707964f}, {1, 0, 100, 3.1415927f}, {0.25f, 56, 15, 0.6435011f}};
  for (const auto& c : cases) {
    const clsSpline::Point p = spline.getPosition(c.t);
    EXPECT_EQ(p.x, c.x) << c.t;
    EXPECT_EQ(p.y, c.y) << c.t;
    EXPECT_NEAR(spline.getAngle(c.t), c.angle, 1e-5) << c.t;
  }
  spline.update(1000);
  // 1000 ms advance the curve by 0.4. The next 2000 would give 1.2 and are held at 1, and going
  // back by 5000 is held at 0.
  EXPECT_FLOAT_EQ(spline.getT(), 0.4f);
  spline.update(2000);
  EXPECT_FLOAT_EQ(spline.getT(), 1.0f);
  EXPECT_EQ(spline.getPosition().y, 100);
  spline.update(-5000);
  EXPECT_FLOAT_EQ(spline.getT(), 0.0f);
  spline.setPosition(3);
  EXPECT_FLOAT_EQ(spline.getT(), 1.0f);
  // A NaN fails ordinary range comparisons, so it needs handling of its own; it counts as the
  // start of the curve.
  spline.setPosition(std::nanf(""));
  EXPECT_FLOAT_EQ(spline.getT(), 0.0f);
  spline.setPosition(0.5f);
  // The copy has to take the position on the curve along with the control points: 0.5 gives x = 75
  // again.
  clsSpline copy = spline;
  EXPECT_EQ(copy.getPosition().x, 75);
}

}  // namespace
