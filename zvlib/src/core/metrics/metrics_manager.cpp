/*
 * Keeps a queue of metric records in memory, mirrors it to a file on request and posts it in
 * batches over HTTP. Records enter at the back; Flush saves them, Post only asks for a transfer,
 * and repeated Idle calls start it, watch it and remove what was sent. While mFileMatches is set,
 * the file holds exactly the first mFileRecords records of the queue, which lets Flush append the
 * new ones instead of rewriting everything. A change to the front of the queue must clear that
 * flag.
 */
#include "zv/metrics_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/metrics/metrics_manager_lua.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/lua_table.h"
#include "zv/platform.h"

namespace QL51 {

namespace {

// The maker's metrics service, when "metricsurl" names no other.
const char kDefaultMetricsUrl[] = "https://metrics.zorvanite.com/services/record_metric.php";
const char kEngineVersion[] = "5, 1, 3, 0";

void AppendRecord(std::string& bytes, const str& record) {
  const unsigned long length = static_cast<unsigned long>(record.bytes());
  // The length goes out as four bytes, lowest first, the order ReadString expects: 300 becomes 2C
  // 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((length >> shift) & 0xFF);
  bytes.append(record.get_utf8(), length);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than it was offered, so the loop goes on from where the last call
    // stopped.
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Makes a rename or a new file in the folder as durable as its contents.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b" gives "a", "/b" gives "/", and a bare "b" gives the current folder.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // Failure is ignored here: the rename has already happened, and only its durability is at stake.
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

TMetricsManager::TMetricsManager(const str& queueFile)
    : mClient(new TSimpleHttp()),
      mQueueFile(queueFile),
      mDirty(false),
      mPostRequested(false),
      mPostInFlight(false),
      mBatchCount(0),
      mFileMatches(false),
      mFileRecords(0) {
  RegisterMetricsManagerLua(this);
  Load();
}

TMetricsManager::~TMetricsManager() {
  // Saves records not yet flushed; with nothing changed since the last flush this does nothing.
  Flush();
  UnregisterMetricsManagerLua();
}

TMetricsManager* TMetricsManager::GetInstance() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetMetricsManager() : nullptr;
}

// Reads one length-prefixed record into a buffer that is reused between calls and grows as needed.
// The caller owns the buffer and frees it after the last call, also when this returns false.
bool TMetricsManager::ReadString(TFile& file, unsigned long fileSize, char** buffer, unsigned long* length,
                                 unsigned long* capacity) {
  unsigned char prefix[4];
  if (file.Read(prefix, sizeof prefix) != sizeof prefix) return false;
  *length = static_cast<unsigned long>(prefix[0]) | static_cast<unsigned long>(prefix[1]) << 8 |
            static_cast<unsigned long>(prefix[2]) << 16 | static_cast<unsigned long>(prefix[3]) << 24;
  const long position = file.Tell();
  // Checked before allocating, so a damaged length cannot ask for more memory than the file has
  // bytes.
  if (position < 0 || static_cast<unsigned long>(position) + *length > fileSize) return false;
  // A quarter is added to spare later allocations: a record of 1000 bytes gets room for 1250. The
  // old contents are not needed, so the buffer is freed rather than resized.
  if (*length > *capacity) {
    std::free(*buffer);
    *capacity = *length * 5 / 4;
    *buffer = static_cast<char*>(std::malloc(*capacity));
    if (!*buffer) {
      *capacity = 0;
      return false;
    }
  }
  return *length == 0 || file.Read(*buffer, *length) == *length;
}

void TMetricsManager::Load() {
  TFile file;
  if (!file.Open(mQueueFile, eFileModeRead)) {
    // No file is an empty queue, which a first flush may simply write.
    mFileMatches = !TFile::Exists(mQueueFile);
    return;
  }
  const unsigned long size = file.Size();
  char* buffer = nullptr;
  unsigned long length = 0;
  unsigned long capacity = 0;
  bool whole = true;
  while (file.Tell() >= 0 && static_cast<unsigned long>(file.Tell()) < size) {
    if (!ReadString(file, size, &buffer, &length, &capacity)) {
      whole = false;
      break;
    }
    mQueue.push_back(length ? str(buffer, length) : str());
  }
  std::free(buffer);
  // After a damaged tail the flag stays false, so the next changed flush rewrites the file instead
  // of appending behind the damage.
  mFileMatches = whole;
  mFileRecords = mQueue.size();
  if (!whole) {
    zvWriteWarning(str::getFormatted("metrics queue %s is damaged after %d records; the rest is dropped",
                                     mQueueFile, static_cast<int>(mQueue.size())));
  }
}

void TMetricsManager::Record(str name, TLuaTable* table) {
  const str json = table ? table->JsonStringify() : str();
  PushBack(str::getFormatted("{ id:\"%s\", time=%d, name=\"%s\", %s}", "click",
                             static_cast<int>(std::time(nullptr)), name, json));
}

void TMetricsManager::PushBack(const str& record) {
  mQueue.push_back(record);
  mDirty = true;
}

str TMetricsManager::PopFront() {
  // An empty result may mean an empty queue or an empty record; the two look alike to the caller.
  if (mQueue.empty()) return str();
  const str record = mQueue.front();
  mQueue.pop_front();
  mDirty = true;
  // The file still begins with the record removed.
  mFileMatches = false;
  return record;
}

// Adds only the records the file lacks: with 3 in the file and 5 queued, those at index 3 and 4.
// The file is not created here, so a missing one fails and Flush turns to ReplaceFile.
bool TMetricsManager::AppendToFile(const std::string& path) {
  std::string bytes;
  for (size_t i = mFileRecords; i < mQueue.size(); ++i) AppendRecord(bytes, mQueue[i]);
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even when the write
  // failed.
  return close(fd) == 0 && written;
}

// Writes the whole queue to a temporary file and renames it over the old one, so the path holds
// either the old queue or the new one, not a half-written mix.
bool TMetricsManager::ReplaceFile(const std::string& path) {
  std::string bytes;
  for (const str& record : mQueue) AppendRecord(bytes, record);
  const std::string temporary = path + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  // The contents must reach the disk before the rename; otherwise a crash could leave the new name
  // on an incomplete file.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

void TMetricsManager::Flush() {
  if (!mDirty) return;
  const std::string path = TFile::TranslateResource(mQueueFile, false).get_utf8();
  if (path.empty()) {
    zvWriteError(str::getFormatted("metrics queue %s names no file; the queue is not saved", mQueueFile));
    return;
  }
  if (mQueue.empty()) {
    // An empty queue is stored as no file at all, which Load reads back as empty.
    unlink(path.c_str());
    mFileMatches = true;
    mFileRecords = 0;
    mDirty = false;
    return;
  }
  // Appending keeps what the file held whatever happens to this write; a
  // record cut short by a crash ends the next load there, after the records
  // of the earlier flushes.
  const bool appended = mFileMatches && mFileRecords > 0 && mFileRecords <= mQueue.size() && AppendToFile(path);
  // A failed append may have left part of a record behind; replacing the whole file clears that
  // away.
  if (!appended && !ReplaceFile(path)) {
    // The previous file stays as it was; the next flush tries again.
    zvWriteError(str::getFormatted("metrics queue %s could not be written", mQueueFile));
    mFileMatches = false;
    return;
  }
  mFileMatches = true;
  mFileRecords = mQueue.size();
  mDirty = false;
}

void TMetricsManager::Post() { mPostRequested = true; }

// Builds the message from the front of the queue without removing anything. The number of records
// taken stays in mBatchCount, so that Idle can later remove just those.
str TMetricsManager::CreateMessage() {
  const unsigned long limit = std::strtoul(TPlatform::GetConfig("metricslimit", "1024").get_utf8(), nullptr, 10);
  str events;
  mBatchCount = 0;
  for (const str& record : mQueue) {
    if (mBatchCount >= limit) break;
    if (mBatchCount > 0) events += ", ";
    events += record;
    ++mBatchCount;
  }
  return str::getFormatted(
      "{ header:{model:\"%s\", systemName:\"%s\", systemVersion:\"%s\", name:\"%s\", gameVersion:\"%s\", "
      "sdkVersion:\"%s\", metricsId:\"%s\", user_id:\"%s\" },events:[%s]}",
      TPlatform::GetConfig("device.model", "unknown"), TPlatform::GetConfig("device.systemName", "unknown"),
      TPlatform::GetConfig("device.systemVersion", "unknown"), TPlatform::GetConfig("device.name", "unknown"),
      TPlatform::GetConfig("version", ""), kEngineVersion,
      TPlatform::GetConfig("metricsid", TPlatform::GetConfig("computerid", "")), TPlatform::GetConfig("user_id", ""),
      events);
}

// Needs to be called repeatedly, as each call moves the transfer on by at most one step. A Post
// made during a transfer stays pending, because the method returns before reading the request
// flag.
void TMetricsManager::Idle() {
  if (mPostInFlight) {
    const int status = mClient->GetStatus();
    if (status == TSimpleHttp::kRunning) return;
    if (status == TSimpleHttp::kFinished) {
      const char* contents = mClient->GetContents();
      const int bytes = mClient->GetBytesReceived();
      const str reply = contents && bytes > 0 ? str(contents, static_cast<unsigned long>(bytes)) : str();
      zvWriteDbg(str::getFormatted("TMetricsManager::Idle(reply=\"%s\")", reply));
      // Records added during the transfer went to the back, so the batch is still at the front.
      // The removal reaches the file only at the next Flush.
      for (unsigned i = 0; i < mBatchCount && !mQueue.empty(); ++i) PopFront();
    }
    // A transfer that ended any other way leaves its records queued; they go out again only after
    // another Post.
    mPostInFlight = false;
  }
  if (!mPostRequested) return;
  mPostRequested = false;
  if (mQueue.empty()) return;
  mPostInFlight = true;
  const str message = CreateMessage();
  const str url = TPlatform::GetConfig("metricsurl", kDefaultMetricsUrl);
  // The message names the device: only its size goes to the debug output.
  zvWriteDbg(str::getFormatted("TMetricsManager::Idle(url=\"%s\", records=%d, bytes=%d)", url,
                               static_cast<int>(mBatchCount), message.bytes()));
  mClient->Post(url.get_utf8(), nullptr, message.get_utf8(), static_cast<unsigned long>(message.bytes()));
}

}  // namespace QL51
