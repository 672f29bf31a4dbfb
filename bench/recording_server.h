// The tests' recording server (tests/support/http_recorder.py) on 127.0.0.1
// for a benchmark: it answers from the "answers.json" the benchmark wrote in
// `dir` and stops with the object. Benchmarks run from the build folder, as
// the script is found relative to the source file.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace zvbench {

class RecordingServer {
 public:
  explicit RecordingServer(const std::string& dir) {
    const std::string script =
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/support/http_recorder.py").string();
    mPid = fork();
    if (mPid == 0) {
      execlp("python3", "python3", script.c_str(), dir.c_str(), "3600", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 1000 && mPort == 0; ++i) {
      std::ifstream in(dir + "/port");
      if (!(in >> mPort)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~RecordingServer() {
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
  }
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  // 0 when the server did not start.
  int Port() const { return mPort; }
  std::string Site() const { return "http://127.0.0.1:" + std::to_string(mPort); }

 private:
  pid_t mPid = -1;
  int mPort = 0;
};

}  // namespace zvbench
