// Where a sound's PCM comes from: a data source delivers 16-bit signed
// little-endian samples, interleaved by channel, addressed by byte position.
// The factory makes the source for a sound file through the builder
// registered for its extension ("ogg", "caf").
#pragma once

#include <cstdint>
#include <map>

#include <boost/shared_ptr.hpp>

#include "zv/str.h"

namespace QL51 {

class TSoundDataSource {
 public:
  TSoundDataSource() = default;
  virtual ~TSoundDataSource();
  TSoundDataSource(const TSoundDataSource&) = delete;
  TSoundDataSource& operator=(const TSoundDataSource&) = delete;

  // Copies up to `count` bytes of PCM starting at byte `position`; returns
  // the bytes delivered (fewer at the end or after a decoding error).
  virtual unsigned Read(void* destination, unsigned position, unsigned count) = 0;
  // The whole sound's PCM size in bytes.
  virtual uint64_t GetRawLength() = 0;
  // The sample rate in Hz.
  virtual unsigned GetBitRate() = 0;
  virtual unsigned GetChannels() = 0;
  virtual double GetSeconds() = 0;
};

class TSoundDataSourceBuilder {
 public:
  // Empty on failure. `streaming` false asks for the sound held in memory.
  virtual boost::shared_ptr<TSoundDataSource> Create(const str& name, bool streaming) = 0;
  virtual ~TSoundDataSourceBuilder();
};

class TSoundDataSourceFactory {
 public:
  // Extension without the dot, lower case. The builder is not owned.
  static void Register(const str& extension, TSoundDataSourceBuilder* builder);
  static void Unregister(const str& extension);
  static bool IsRegistered(const str& extension);
  // The name itself when it is a file, else the name with the first
  // registered extension (in extension order) that is; empty when none is.
  static str FindSoundFile(const str& name);
  // The source for the name: by its extension, else by the first registered
  // extension with which the file exists. Empty when nothing fits.
  static boost::shared_ptr<TSoundDataSource> Create(const str& name, bool streaming);

 private:
  static std::map<str, TSoundDataSourceBuilder*>& Builders();
};

}  // namespace QL51
