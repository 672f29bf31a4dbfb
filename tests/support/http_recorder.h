// Starts tests/support/http_recorder.py on 127.0.0.1 for one test and stops
// it again: a real server that records every request with its headers and
// answers as the test scripted (by default a GET gets the reply text, any
// other method "ok"). Header-only, for tests that speak HTTP.
#pragma once

#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace zvtest {

// What the server answers for one path.
struct HttpAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // A file whose bytes are the body (for large bodies).
  std::string bodyFile;
  // A body sent in pieces, each once its gate is open (no gate: at once).
  struct Chunk {
    std::string data;
    std::string gate;
  };
  std::vector<Chunk> chunks;

  static HttpAnswer Redirect(int status, const std::string& location) {
    HttpAnswer answer;
    answer.status = status;
    answer.headers.emplace_back("Location", location);
    return answer;
  }
};

struct HttpRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (any letter case); `found` says whether
  // there was one.
  std::string Header(const std::string& name, bool* found = nullptr) const {
    for (const auto& header : headers) {
      if (strcasecmp(header.first.c_str(), name.c_str()) == 0) {
        if (found) *found = true;
        return header.second;
      }
    }
    if (found) *found = false;
    return "";
  }
};

class HttpRecorder {
 public:
  enum EScheme { kHttp, kHttps };

  // On a port of its own, or on `port` (where an earlier server stopped).
  explicit HttpRecorder(EScheme scheme = kHttp, int port = 0) : mScheme(scheme) {
    const std::string script = SourceDir() + "/tests/support/http_recorder.py";
    const std::string portText = std::to_string(port);
    mPid = fork();
    if (mPid == 0) {
      std::vector<const char*> args = {"python3", script.c_str(), mDir.path().c_str(), "--port", portText.c_str()};
      if (scheme == kHttps) args.push_back("--tls");
      args.push_back(nullptr);
      // The system's interpreter starts fastest; any other on the path will do.
      execv("/usr/bin/python3", const_cast<char* const*>(args.data()));
      execvp("python3", const_cast<char* const*>(args.data()));
      _exit(127);
    }
    // The interpreter's start (and the certificate made for TLS) takes
    // seconds on a loaded machine: the wait ends when the server listens or
    // has ended; the bound only keeps a server that hangs from holding the
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (mPort == 0 && std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(mDir.file("port"));
      if (in >> mPort) break;
      if (waitpid(mPid, nullptr, WNOHANG) == mPid) {
        mPid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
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

  // "http://127.0.0.1:<port>" (or https); the port is 0 when the server did
  // not start.
  std::string Site() const {
    return std::string(mScheme == kHttps ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort);
  }
  int Port() const { return mPort; }
  // The text every unscripted GET gets.
  void SetReply(const std::string& text) { std::ofstream(mDir.file("reply.txt"), std::ios::binary) << text; }
  // What requests for `path` get from now on ("*" for every path not
  // scripted otherwise; a path with a query matches only that query).
  void Answer(const std::string& path, const HttpAnswer& answer) { Store(path, ToJson(answer)); }
  // The n-th request of `path` gets answers[n] (the last one repeats).
  void AnswerInTurn(const std::string& path, const std::vector<HttpAnswer>& answers) {
    nlohmann::json sequence = nlohmann::json::array();
    for (const HttpAnswer& answer : answers) sequence.push_back(ToJson(answer));
    Store(path, {{"sequence", sequence}});
  }
  // Lets the chunks waiting for this gate go.
  void OpenGate(const std::string& name) { std::ofstream(mDir.file("gates/" + name)); }

  // One JSON object per request, oldest first.
  std::string Requests() const { return ReadFile(mDir.file("requests.log")); }
  std::vector<HttpRequest> RequestList() const {
    std::vector<HttpRequest> out;
    std::istringstream in(Requests());
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
      if (entry.is_discarded()) continue;
      HttpRequest request;
      request.method = entry.value("method", "");
      request.path = entry.value("path", "");
      request.body = entry.value("body", "");
      for (const auto& header : entry["headers"]) request.headers.emplace_back(header[0], header[1]);
      out.push_back(request);
    }
    return out;
  }
  // Waits (real time) until the server has recorded `count` requests.
  bool WaitForRequests(size_t count, int timeoutMs = 20000) const {
    return WaitUntil([&](const std::vector<HttpRequest>& requests) { return requests.size() >= count; }, timeoutMs);
  }
  // Waits (real time) until the server has recorded `count` requests of
  // that path. For a program the test holds (e2e::FollowedInput) while its
  // request goes out: the bound only ends a wait for a request that never
  // comes.
  bool WaitForPath(const std::string& path, size_t count = 1, int timeoutMs = 120000) const {
    return WaitUntil(
        [&](const std::vector<HttpRequest>& requests) {
          size_t seen = 0;
          for (const HttpRequest& request : requests) seen += request.path == path;
          return seen >= count;
        },
        timeoutMs);
  }
  // A scratch folder that lives as long as the server (for body files).
  const TempDir& Dir() const { return mDir; }

 private:
  template <typename Done>
  bool WaitUntil(Done done, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done(RequestList())) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  static nlohmann::json ToJson(const HttpAnswer& answer) {
    nlohmann::json item = {{"status", answer.status}, {"headers", nlohmann::json::array()}};
    for (const auto& header : answer.headers) item["headers"].push_back({header.first, header.second});
    if (!answer.chunks.empty()) {
      item["chunks"] = nlohmann::json::array();
      for (const auto& chunk : answer.chunks) {
        nlohmann::json c = {{"data", chunk.data}};
        if (!chunk.gate.empty()) c["gate"] = chunk.gate;
        item["chunks"].push_back(c);
      }
    } else if (!answer.bodyFile.empty()) {
      item["body_file"] = answer.bodyFile;
    } else {
      item["body"] = answer.body;
    }
    return item;
  }
  void Store(const std::string& path, const nlohmann::json& item) {
    mAnswers[path] = item;
    const std::string file = mDir.file("answers.json");
    std::ofstream(file + ".tmp") << mAnswers.dump();
    std::rename((file + ".tmp").c_str(), file.c_str());
  }

  TempDir mDir;
  EScheme mScheme;
  nlohmann::json mAnswers = nlohmann::json::object();
  pid_t mPid = -1;
  int mPort = 0;
};

// A local address nothing listens on: connecting to it is refused.
inline std::string RefusingSite() {
  // Port 1 is privileged and unused on test machines.
  return "http://127.0.0.1:1";
}

}  // namespace zvtest
