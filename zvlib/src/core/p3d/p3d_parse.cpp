/*
 * Runs its checks in order, and the first one that fails sets the problem for the single
 * diagnostic line. After a failure the message may hold part of the input, so callers must not use
 * it.
 */
#include "core/p3d/p3d_parse.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message_lite.h>

#include <string>

#include "zv/diagnostic.h"

namespace QL51 {

bool ParseP3dMessage(google::protobuf::MessageLite& message, const void* data, size_t size, const str& source) {
  message.Clear();
  const char* problem = nullptr;
  // Tested before the casts to int below, which a size of up to 64 MiB fits.
  if (size > kP3dMaxBytes) {
    problem = "is larger than 64 MiB";
  } else {
    google::protobuf::io::CodedInputStream input(static_cast<const uint8_t*>(data), static_cast<int>(size));
    input.SetTotalBytesLimit(static_cast<int>(kP3dMaxBytes));
    input.SetRecursionLimit(kP3dMaxNesting);
    // The partial merge lets missing required fields pass, so that IsInitialized can report them
    // separately.
    if (!message.MergePartialFromCodedStream(&input)) {
      problem = "is malformed, cut short or nested more than 64 levels deep";
    } else if (!input.ConsumedEntireMessage()) {
      problem = "ends before its input does";
    } else if (!message.IsInitialized()) {
      // The lite runtime cannot name the fields that are missing.
      problem = "lacks a required field";
    }
  }
  if (!problem) return true;
  std::string line = source.empty() ? std::string() : std::string(source.get_utf8()) + ": ";
  line += "the " + message.GetTypeName() + " message " + problem;
  zvWriteError(line.c_str());
  return false;
}

}  // namespace QL51
