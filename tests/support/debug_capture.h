// Captures every debug line the engine writes while the object lives, for
// tests that check the system's diagnostic lines.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "zv/diagnostic.h"

namespace zvtest {

class DebugCapture {
 public:
  DebugCapture() {
    previous_ = QL51::zvSetDbgSink([this](const char* line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~DebugCapture() { QL51::zvSetDbgSink(std::move(previous_)); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // Number of captured lines containing the text.
  size_t Count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  bool Contains(const std::string& text) const { return Count(text) > 0; }
  // Every captured line joined with line ends, for failure messages.
  std::string Text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    for (const auto& l : lines_) all += l + "\n";
    return all;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  QL51::DbgSink previous_;
};

}  // namespace zvtest
