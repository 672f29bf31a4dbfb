#include <algorithm>

#include "zv/diagnostic.h"
#include "zv/task.h"

namespace QL51 {

TTask::~TTask() {}

bool TTask::Ready(ETaskContext) { return true; }

TTaskList::TTaskList() : mInPass(false) {}

TTaskList::~TTaskList() { DestroyAll(); }

bool TTaskList::Holds(const std::vector<TTask*>& tasks, const TTask* task) {
  return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

void TTaskList::Forget(std::vector<TTask*>& tasks, const TTask* task) {
  tasks.erase(std::remove(tasks.begin(), tasks.end(), task), tasks.end());
}

void TTaskList::AdoptTask(TTask* task) { mTasks.push_back(task); }

bool TTaskList::OrphanTask(TTask* task) {
  const std::list<TTask*>::iterator it = std::find(mTasks.begin(), mTasks.end(), task);
  if (it == mTasks.end()) return false;
  if (mInPass) {
    // Erasing now could remove the node the pass goes on with.
    if (!Holds(mOrphanPending, task)) mOrphanPending.push_back(task);
  } else {
    mTasks.erase(it);
  }
  return true;
}

void TTaskList::DoAll(TTask::ETaskContext context) {
  if (mInPass) {
    zvWriteError("TTaskList::DoAll entered again from one of its own tasks; pass refused.");
    return;
  }
  mInPass = true;
  std::list<TTask*>::iterator it = mTasks.begin();
  while (it != mTasks.end()) {
    // Taken before the task runs, so that the task may delete itself.
    const std::list<TTask*>::iterator next = std::next(it);
    TTask* task = *it;
    if ((mOrphanPending.empty() || !Holds(mOrphanPending, task)) && task->Ready(context) &&
        !task->DoTask()) {
      mTasks.erase(it);
      // Forgotten everywhere, so it is not deleted twice and a new task that
      // reuses its address is not taken for it when the pass ends.
      Forget(mDeletePending, task);
      Forget(mOrphanPending, task);
      delete task;
    }
    it = next;
  }
  mInPass = false;

  if (!mOrphanPending.empty()) {
    std::vector<TTask*> orphans;
    orphans.swap(mOrphanPending);
    for (TTask* task : orphans) OrphanTask(task);
  }
  if (!mDeletePending.empty()) {
    std::vector<TTask*> doomed;
    doomed.swap(mDeletePending);
    for (TTask* task : doomed) delete task;
  }
}

void TTaskList::DestroyAll() {
  if (mInPass) {
    // A task already orphaned in this pass belongs to its caller again and is
    // left alone.
    for (TTask* task : mTasks) {
      if (Holds(mOrphanPending, task)) continue;
      mOrphanPending.push_back(task);
      mDeletePending.push_back(task);
    }
    return;
  }
  // Taken out first: a destructor may come back to this list.
  std::list<TTask*> tasks;
  tasks.swap(mTasks);
  std::vector<TTask*> orphans;
  orphans.swap(mOrphanPending);
  std::vector<TTask*> doomed;
  doomed.swap(mDeletePending);
  for (TTask* task : tasks) {
    if (!Holds(orphans, task) && !Holds(doomed, task)) delete task;
  }
  for (TTask* task : doomed) delete task;
}

}  // namespace QL51
