// Parsing a model container message from bytes under the format's limits,
// which are tighter than the protocol-buffer runtime's own defaults.
#pragma once

#include <cstddef>

#include "zv/str.h"

namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace QL51 {

// The largest input a parse accepts, and how many message levels may nest
// below the one parsed.
constexpr size_t kP3dMaxBytes = size_t(64) << 20;
constexpr int kP3dMaxNesting = 64;

// Clears the message and parses the whole input into it. False, with one
// diagnostic line naming the message type (and `source`, when given), when
// the input is larger than kP3dMaxBytes, is malformed or cut short inside a
// field, nests deeper than kP3dMaxNesting, stops before its end (at an
// end-group tag), or leaves a required field unset anywhere in the tree.
bool ParseP3dMessage(google::protobuf::MessageLite& message, const void* data, size_t size,
                     const str& source = str());

}  // namespace QL51
