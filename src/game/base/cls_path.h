#pragma once
// The walk graph of a character that walks about the studio: points with
// two-way links laid out by the level, groups of points that can be switched
// off, and the walker's journey over it. A journey goes from the point the
// walker stands on to the enabled point nearest the place asked for, along
// the shortest way, at a constant speed, one point at a time.
//
// Among equally short ways the way is rebuilt from the destination taking,
// at each step, the linked point of lowest index whose distance agrees
// within 0.01. Enabled flags only steer the choice of the start and the
// destination; a way may pass through switched-off points.

#include <cstdint>
#include <vector>

class clsPathNode {
 public:
  clsPathNode(int x, int y, int group);
  virtual ~clsPathNode() = default;

  // The first linked point at exactly (x, y), or null.
  clsPathNode* findNode(int x, int y) const;
  // One link per position: a point already linked there is not added.
  void addNode(clsPathNode* node);
  void setEnable(bool enable) { mEnabled = enable; }
  bool isEnable() const { return mEnabled; }
  float distance(int x, int y) const;
  // The link's length, -1 when the point is not linked from this one.
  float distance(const clsPathNode* node) const;

  int getX() const { return mX; }
  int getY() const { return mY; }
  int getGroup() const { return mGroup; }
  const std::vector<clsPathNode*>& getLinks() const { return mLinks; }

 private:
  int32_t mX;
  int32_t mY;
  bool mEnabled = true;
  int32_t mGroup;
  std::vector<clsPathNode*> mLinks;
  // The point's place among its path's points.
  int32_t mIndex = -1;
  friend class clsPath;
};

class clsPath {
 public:
  clsPath() = default;
  virtual ~clsPath();
  clsPath(const clsPath&) = delete;
  clsPath& operator=(const clsPath&) = delete;

  // Nothing when a point stands there already (it keeps its group).
  void addNode(int x, int y, int group);
  // Links the points at both ends both ways, making a missing one in
  // group 0.
  void addJoin(int x1, int y1, int x2, int y2);
  clsPathNode* findNode(int x, int y) const;
  // The enabled point nearest to (x, y), the earlier one on a tie; null
  // when no point is enabled.
  clsPathNode* getNearestNode(int x, int y) const;
  // Snaps the walker to the enabled point nearest to (x, y). With no
  // enabled point the walker stays where it is and its journey ends.
  void setPosition(int x, int y);
  // Whether the walker already stands at that place's point.
  bool checkPlace(int x, int y) const;
  void setSpeed(float speed) { mSpeed = speed; }
  void setGoto(int x, int y, float speed);
  void findShortWay(int x, int y);
  // The last journey asked for could not be planned: no link leads to its
  // destination, or the walker stands on no point. The walker then stays
  // where it is, which its user must not take for arrival. A diagnostic
  // line names each such journey once.
  bool hasNoWay() const { return mNoWay; }
  // Moves along the way by speed x ms: true when it moved, false when the
  // way is empty (arrived).
  bool update(int ms);
  float getDirectionX() const;
  float getDirectionY() const;
  // Plans a journey under way again after each point switched, so that it
  // heads for the enabled point nearest the old destination.
  void setGroupEnable(int group, bool enable);
  // The first point of the group's flag; true for a group with no point.
  bool isGroupEnable(int group) const;

  float getX() const { return mX; }
  float getY() const { return mY; }
  float getSpeed() const { return mSpeed; }
  // Indices into the points, the destination first, the next point last.
  const std::vector<int>& getWay() const { return mWay; }
  const std::vector<clsPathNode*>& getNodes() const { return mNodes; }
  clsPathNode* getCurrentNode() const { return mCurrent; }
  clsPathNode* getTargetNode() const { return mTarget; }

 private:
  struct Link {
    int to;
    float length;
  };
  // The links by point index, made again after the graph changed.
  const std::vector<std::vector<Link>>& adjacency() const;
  // The way from the current point to the target point.
  void planWay();
  // Which points the current point reaches through links.
  std::vector<bool> reachedFromCurrent() const;
  // A destination no link leads to: the journey ends where the walker is.
  void endUnreachable();

  float mX = 0;
  float mY = 0;
  std::vector<int> mWay;
  float mSpeed = 1.0f;
  std::vector<clsPathNode*> mNodes;
  clsPathNode* mCurrent = nullptr;
  clsPathNode* mTarget = nullptr;
  bool mNoWay = false;
  // The last unreachable journey a line was written about.
  const clsPathNode* mSaidFrom = nullptr;
  const clsPathNode* mSaidTo = nullptr;

  mutable bool mAdjacencyStale = true;
  mutable std::vector<std::vector<Link>> mAdjacency;
};
