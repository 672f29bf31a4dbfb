// Starts tests/support/http_recorder.py on 127.0.0.1 for one test and stops
// it again: a server that answers GETs with a reply file and records every
// request. Header-only, for tests that speak HTTP.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace zvtest {

class HttpRecorder {
 public:
  HttpRecorder() {
    const std::string script = SourceDir() + "/tests/support/http_recorder.py";
    const std::string portFile = mDir.file("port");
    mPid = fork();
    if (mPid == 0) {
      execlp("python3", "python3", script.c_str(), portFile.c_str(), Log().c_str(), Reply().c_str(), "60",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500 && mPort == 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> mPort)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~HttpRecorder() {
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }
  HttpRecorder(const HttpRecorder&) = delete;
  HttpRecorder& operator=(const HttpRecorder&) = delete;

  // "http://127.0.0.1:<port>"; the port is 0 when the server did not start.
  std::string Site() const { return "http://127.0.0.1:" + std::to_string(mPort); }
  int Port() const { return mPort; }
  void SetReply(const std::string& text) { std::ofstream(Reply()) << text; }
  // One JSON object per request, oldest first.
  std::string Requests() const { return ReadFile(Log()); }

 private:
  std::string Log() const { return mDir.file("requests.log"); }
  std::string Reply() const { return mDir.file("reply.txt"); }

  TempDir mDir;
  pid_t mPid = -1;
  int mPort = 0;
};

}  // namespace zvtest
