// The queue of metric records that the UI's Lua scripts fill: kept in its
// file between runs and posted in batches to the metrics server. Made by the
// bootstrapper on its queue file, idled once per frame step, owned by the
// platform data. Main thread only.
//
// The queue file holds the records one after another, each a 4-byte
// little-endian length and that many bytes of UTF-8 text. A flush never
// leaves less than the previous flush had written: new records are
// appended, anything else replaces the file as a whole.
#pragma once

#include <deque>
#include <memory>

#include "zv/simple_http.h"
#include "zv/str.h"

namespace QL51 {

class TFile;
class TLuaTable;

class TMetricsManager {
 public:
  // Loads the records the file holds and publishes "RecordMetric",
  // "FlushMetrics" and "PostMetrics" in the UI's Lua state.
  explicit TMetricsManager(const str& queueFile);
  // Flushes, then ends a post in flight.
  ~TMetricsManager();
  TMetricsManager(const TMetricsManager&) = delete;
  TMetricsManager& operator=(const TMetricsManager&) = delete;

  // The platform's metrics manager; null before the bootstrapper made it.
  static TMetricsManager* GetInstance();

  // Queues the record { id:"click", time=<seconds>, name="<name>", <table as JSON>}.
  void Record(str name, TLuaTable* table);
  void PushBack(const str& record);
  // Removes and returns the oldest record; the empty text when none is left.
  str PopFront();
  // Writes the queue file when the queue changed since the last flush; an
  // empty queue deletes it.
  void Flush();
  // Asks for a post at the next Idle.
  void Post();
  // The frame's work: takes the outcome of the post in flight (a finished
  // one removes its batch; a failed one keeps it) and starts a requested one.
  void Idle();
  // The message of the next post: the device header and at most
  // "metricslimit" records; remembers how many it holds.
  str CreateMessage();

  // Reads one record at the file's position: false when the length or the
  // text is cut short or runs past `fileSize`. The buffer grows as needed.
  static bool ReadString(TFile& file, unsigned long fileSize, char** buffer, unsigned long* length,
                         unsigned long* capacity);

  const str& GetQueueFile() const { return mQueueFile; }
  const std::deque<str>& GetQueue() const { return mQueue; }
  bool IsPostInFlight() const { return mPostInFlight; }

 private:
  void Load();
  bool AppendToFile(const std::string& path);
  bool ReplaceFile(const std::string& path);

  std::deque<str> mQueue;
  std::unique_ptr<TSimpleHttp> mClient;
  str mQueueFile;
  bool mDirty;
  bool mPostRequested;
  bool mPostInFlight;
  unsigned mBatchCount;
  // The file holds exactly the first mFileRecords records of the queue, so
  // a flush may append; otherwise it is rewritten.
  bool mFileMatches;
  size_t mFileRecords;
};

}  // namespace QL51
