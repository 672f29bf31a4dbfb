/*
 * Runs task lists through passes and checks which tasks ran, in what order, and which were
 * deleted. The list tests share one pattern: a journal outlives tasks that write to it when they
 * run and when they are destroyed, and lambdas given to those tasks change the list in the middle
 * of a pass. The timing tests replace the platform's millisecond source with a global that the
 * test sets before each pass, so due times are exact. A step that returns false asks the list to
 * delete its task, while an orphaned task belongs to the caller again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apple/platform_time.h"
#include "support/debug_capture.h"
#include "zv/clock.h"
#include "zv/task.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace task_test {

using QL51::TAnimTask;
using QL51::TClock;
using QL51::TTask;
using QL51::TTaskList;

// Records what ran and what was deleted, by task name.
struct Journal {
  std::vector<std::string> ran;
  // Counts rather than flags, so a second deletion would show. A name that is absent was never
  // deleted; reading one with [] would insert a zero and spoil comparisons of the whole map.
  std::map<std::string, int> deleted;
};

// A task whose behaviour is the given step; by default it returns true and so stays in the list.
// The destructor writes to the journal, which therefore has to be declared before the list and
// outlive every task.
class StepTask : public TTask {
 public:
  StepTask(Journal& journal, std::string name, std::function<bool()> step = [] { return true; })
      : mJournal(journal), mName(std::move(name)), mStep(std::move(step)) {}
  ~StepTask() override { ++mJournal.deleted[mName]; }
  bool Ready(ETaskContext context) override { return mReady && context == kTaskUpdate; }
  bool DoTask() override {
    mJournal.ran.push_back(mName);
    return mStep();
  }
  bool mReady = true;

 private:
  Journal& mJournal;
  std::string mName;
  std::function<bool()> mStep;
};

typedef std::vector<std::string> Names;

TEST(TaskList, RunsReadyTasksAndDeletesThoseThatEnd) {
  Journal journal;
  TTaskList list;
  list.AdoptTask(new StepTask(journal, "a", [] { return false; }));
  StepTask* waiting = new StepTask(journal, "b");
  waiting->mReady = false;
  list.AdoptTask(waiting);
  list.AdoptTask(new StepTask(journal, "c"));

  list.DoAll(TTask::kTaskUpdate);
  EXPECT_EQ(journal.ran, (Names{"a", "c"}));
  EXPECT_EQ(journal.deleted["a"], 1);

  // Neither "b" nor "c" is ready in this context, so the journal must not grow here; the next
  // expectation would show an extra "c".
  list.DoAll(TTask::kTaskDraw);  // none of these runs while drawing
  waiting->mReady = true;
  list.DoAll(TTask::kTaskUpdate);
  EXPECT_EQ(journal.ran, (Names{"a", "c", "b", "c"}));

  list.DestroyAll();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(journal.deleted, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
}

// A task taken out before its turn is not run, and one that takes itself out finishes its step
// undeleted. Both steps return OrphanTask's own result, so the empty deletion map also shows that
// it returned true for "later": false would have had "orphaner" deleted.
TEST(TaskList, OrphaningDuringAPassSkipsAndReleasesWithoutDeleting) {
  Journal journal;
  TTaskList list;
  StepTask* later = new StepTask(journal, "later");
  // Declared ahead of its task because the step captures the variable by reference; it is set by
  // the time the pass calls the step.
  StepTask* self = nullptr;
  list.AdoptTask(new StepTask(journal, "orphaner", [&] { return list.OrphanTask(later); }));
  self = new StepTask(journal, "self", [&] { return list.OrphanTask(self); });
  list.AdoptTask(self);
  list.AdoptTask(later);

  list.DoAll(TTask::kTaskUpdate);
  EXPECT_EQ(journal.ran, (Names{"orphaner", "self"}));
  EXPECT_TRUE(journal.deleted.empty());
  EXPECT_FALSE(list.OrphanTask(later));  // already out
  EXPECT_FALSE(list.OrphanTask(self));

  delete later;
  delete self;
  EXPECT_EQ(journal.deleted, (std::map<std::string, int>{{"later", 1}, {"self", 1}}));
}

// The destroyer is still inside its own step when it empties the list, so deleting it on the spot
// would destroy the function being run. It is also listed for deletion twice, by DestroyAll and by
// returning false, yet must be counted once.
TEST(TaskList, DestroyAllDuringAPassDeletesEachTaskOnceAtTheEnd) {
  Journal journal;
  TTaskList list;
  list.AdoptTask(new StepTask(journal, "first"));
  list.AdoptTask(new StepTask(journal, "destroyer", [&] {
    list.DestroyAll();
    return false;  // also asks for its own deletion
  }));
  list.AdoptTask(new StepTask(journal, "skipped"));

  list.DoAll(TTask::kTaskUpdate);
  EXPECT_EQ(journal.ran, (Names{"first", "destroyer"}));
  EXPECT_EQ(journal.deleted,
            (std::map<std::string, int>{{"destroyer", 1}, {"first", 1}, {"skipped", 1}}));
  EXPECT_TRUE(list.empty());
  list.DoAll(TTask::kTaskUpdate);  // the pending lists were emptied too
}

TEST(TaskList, DestroyAllLeavesATaskOrphanedEarlierInThePass) {
  Journal journal;
  TTaskList list;
  StepTask* kept = new StepTask(journal, "kept");
  list.AdoptTask(new StepTask(journal, "orphaner", [&] { return list.OrphanTask(kept); }));
  list.AdoptTask(kept);
  list.AdoptTask(new StepTask(journal, "destroyer", [&] {
    list.DestroyAll();
    return true;
  }));

  list.DoAll(TTask::kTaskUpdate);
  // "destroyer" returned true and is deleted all the same, since DestroyAll overrides a step's
  // wish to stay. "kept" has no entry because it left the list first.
  EXPECT_EQ(journal.deleted, (std::map<std::string, int>{{"destroyer", 1}, {"orphaner", 1}}));
  delete kept;  // the orphaning caller's again
}

// Whether a new task runs in the same pass depends on where the pass stands: "a" adopts while "b"
// still follows, so "fromA" is reached after "b".
TEST(TaskList, TasksAdoptedDuringAPass) {
  Journal journal;
  {
    TTaskList list;
    list.AdoptTask(new StepTask(journal, "a", [&] {
      list.AdoptTask(new StepTask(journal, "fromA", [] { return false; }));
      return false;
    }));
    list.AdoptTask(new StepTask(journal, "b", [] { return false; }));
    list.DoAll(TTask::kTaskUpdate);
    EXPECT_EQ(journal.ran, (Names{"a", "b", "fromA"}));
  }
  journal.ran.clear();
  {
    // Appended while the last task runs: it waits for the next pass.
    TTaskList list;
    list.AdoptTask(new StepTask(journal, "last", [&] {
      list.AdoptTask(new StepTask(journal, "fromLast", [] { return false; }));
      return false;
    }));
    list.DoAll(TTask::kTaskUpdate);
    EXPECT_EQ(journal.ran, (Names{"last"}));
    list.DoAll(TTask::kTaskUpdate);
    EXPECT_EQ(journal.ran, (Names{"last", "fromLast"}));
  }
}

// The inner call must log an error and run nothing; otherwise "reenter" would call itself without
// end. The outer pass still completes.
TEST(TaskList, ANestedPassIsRefused) {
  Journal journal;
  TTaskList list;
  list.AdoptTask(new StepTask(journal, "reenter", [&] {
    list.DoAll(TTask::kTaskUpdate);
    return true;
  }));
  zvtest::DebugCapture capture;
  list.DoAll(TTask::kTaskUpdate);
  EXPECT_NE(capture.Text().find("ERROR: TTaskList::DoAll"), std::string::npos);
  EXPECT_EQ(journal.ran, (Names{"reenter"}));
}

unsigned sTaskNow = 0;
unsigned FakeTaskNow() { return sTaskNow; }

// Counts its runs and asks to be deleted at run number mLastRun: with 2, the first Animate returns
// true and the second false. The default is too high to be reached here. Deletions are counted
// through a pointer because the object is gone when the test looks.
class CountingAnim : public TAnimTask {
 public:
  explicit CountingAnim(boost::shared_ptr<TClock> clock = boost::shared_ptr<TClock>(),
                        int* deleted = nullptr)
      : TAnimTask(clock), mDeleted(deleted) {}
  ~CountingAnim() override {
    if (mDeleted) ++*mDeleted;
  }
  bool Animate() override {
    ++mRuns;
    return mRuns < mLastRun;
  }
  int mRuns = 0;
  int mLastRun = 1 << 30;
  int* mDeleted;
};

class AnimTaskTest : public testing::Test {
 protected:
  void SetUp() override {
    sTaskNow = 0;
    QL51::zvSetMsSinceStartSource(&FakeTaskNow);
  }
  void TearDown() override { QL51::zvSetMsSinceStartSource(nullptr); }

  // Runs one update pass and returns how often Animate ran in it.
  int Pass(TTaskList& list, CountingAnim* task) {
    // The task is read again after the pass, so this is only for tasks that the pass does not
    // delete.
    const int before = task->mRuns;
    list.DoAll(TTask::kTaskUpdate);
    return task->mRuns - before;
  }
};

struct RepeatCase {
  const char* name;
  TAnimTask::ERepeatType type;
  unsigned delay;
  // Platform time of each pass and the Animate calls expected in it.
  std::vector<std::pair<unsigned, int>> passes;
  // Milliseconds past the due time at the last pass, negative while the task still waits.
  int untilReadyAfter;
};

// Each case starts at time 0, so the first due time equals the delay. For "fixed", runs at 350 use
// up the due times 100, 200 and 300; the next is 400, and 350 - 400 gives -50. For "from run", the
// run at 350 moves the due time to 450. With the backlog dropped, one run at 1600 leaves the next
// due at 1700 instead of working through the missed ones.
TEST_F(AnimTaskTest, RepeatTypes) {
  const RepeatCase cases[] = {
      // SetDelay(d, 0) keeps no period, but the first run still waits for d.
      {"none", TAnimTask::kRepeatNone, 100, {{50, 0}, {100, 1}, {100, 1}, {130, 1}}, 30},
      {"from run", TAnimTask::kRepeatFromRun, 100, {{99, 0}, {350, 1}, {350, 0}, {449, 0}, {450, 1}}, -100},
      // 250 ms late: one step per pass, catching up over the next passes.
      {"fixed", TAnimTask::kRepeatFixed, 100, {{350, 1}, {350, 1}, {350, 1}, {350, 0}}, -50},
      {"fixed, backlog dropped", TAnimTask::kRepeatFixed, 100, {{1600, 1}, {1600, 0}}, -100},
      // 450 ms overdue: every due time up to now in one pass.
      {"catch up", TAnimTask::kRepeatCatchUp, 100, {{550, 5}, {550, 0}, {600, 1}}, -100},
      {"catch up, backlog dropped", TAnimTask::kRepeatCatchUp, 100, {{1600, 1}, {1600, 0}}, -100},
      {"catch up without period", TAnimTask::kRepeatCatchUp, 0, {{0, 1}, {0, 1}}, 0},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    sTaskNow = 0;
    TTaskList list;
    CountingAnim* task = new CountingAnim;
    list.AdoptTask(task);
    task->SetDelay(c.delay, c.type);
    for (const auto& pass : c.passes) {
      sTaskNow = pass.first;
      EXPECT_EQ(Pass(list, task), pass.second) << "at " << pass.first;
    }
    EXPECT_EQ(task->GetTimeUntilReady(), c.untilReadyAfter);
  }
}

TEST_F(AnimTaskTest, NewTaskIsDueAtOnceAndEndsWhenAnimateSaysSo) {
  int deleted = 0;
  TTaskList list;
  CountingAnim* task = new CountingAnim(boost::shared_ptr<TClock>(), &deleted);
  task->mLastRun = 2;
  list.AdoptTask(task);
  EXPECT_EQ(task->GetTimeUntilReady(), 0);
  // Due already, but an animation runs only in update passes.
  EXPECT_FALSE(task->Ready(TTask::kTaskDraw));
  list.DoAll(TTask::kTaskUpdate);
  list.DoAll(TTask::kTaskUpdate);
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(list.empty());
}

// A paused task reports -1 and stays idle however much time passes. SetDelay wakes it and counts
// from the current time: 5000 + 200 makes it due at 5200.
TEST_F(AnimTaskTest, PausedTaskWaitsForSetDelay) {
  TTaskList list;
  CountingAnim* task = new CountingAnim;
  list.AdoptTask(task);
  task->Pause();
  sTaskNow = 5000;
  EXPECT_FALSE(task->Ready(TTask::kTaskUpdate));
  EXPECT_EQ(task->GetTimeUntilReady(), -1);
  EXPECT_EQ(Pass(list, task), 0);

  task->SetDelay(200, TAnimTask::kRepeatFixed);
  EXPECT_EQ(task->GetTimeUntilReady(), -200);
  sTaskNow = 5200;
  EXPECT_EQ(Pass(list, task), 1);
}

TEST_F(AnimTaskTest, PausedClockHoldsPeriodicTasksButNotUnperiodicOnes) {
  boost::shared_ptr<TClock> clock = TClock::Create();
  clock->Start();
  TTaskList list;
  CountingAnim* periodic = new CountingAnim(clock);
  CountingAnim* every = new CountingAnim(clock);
  list.AdoptTask(periodic);
  list.AdoptTask(every);
  periodic->SetDelay(100, TAnimTask::kRepeatFixed);
  every->SetDelay(0, TAnimTask::kRepeatNone);

  sTaskNow = 250;
  clock->Pause();  // frozen at 250
  for (int i = 0; i < 5; ++i) {
    sTaskNow += 1000;
    list.DoAll(TTask::kTaskUpdate);
  }
  // The passes go on while the clock stands still, so the backlog up to 250 is worked off one run
  // per pass and then stops.
  EXPECT_EQ(periodic->mRuns, 2);  // due at 100 and 200, then 300 > 250
  EXPECT_EQ(every->mRuns, 5);

  clock->Start();
  // The clock resumes from 250 without the 5000 ms spent paused, so 50 ms more bring it to 300,
  // exactly the third due time.
  sTaskNow += 50;
  list.DoAll(TTask::kTaskUpdate);
  EXPECT_EQ(periodic->mRuns, 3);
}

TEST_F(AnimTaskTest, SetClockKeepsTheRemainingWait) {
  boost::shared_ptr<TClock> clock = TClock::Create();
  clock->Start();
  sTaskNow = 1000;  // the clock reads 1000, platform time 1000
  // On the stack and never adopted, since a list would delete it.
  CountingAnim task;
  task.SetDelay(100, TAnimTask::kRepeatFixed);  // due at platform 1100

  boost::shared_ptr<TClock> other = TClock::Create();
  other->Start();  // reads 0
  // The due time is carried over as a remaining wait: 100 ms are left, so on the new clock, which
  // reads 0, the task is due at 100, still platform time 1100. Keeping the old number would have
  // delayed it by 1000 ms.
  task.SetClock(other);
  EXPECT_EQ(task.GetClock(), other);
  EXPECT_EQ(task.GetTimeUntilReady(), -100);
  sTaskNow = 1099;
  EXPECT_FALSE(task.Ready(TTask::kTaskUpdate));
  sTaskNow = 1100;
  EXPECT_TRUE(task.Ready(TTask::kTaskUpdate));

  task.Pause();
  // Changing the clock must not wake a paused task.
  task.SetClock(clock);
  EXPECT_EQ(task.GetTimeUntilReady(), -1);
}

}  // namespace task_test
