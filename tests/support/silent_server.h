// A server on 127.0.0.1 that takes every connection and never answers (or
// sends the first bytes of an answer, then nothing more): a request to it
// neither fails nor ends until its client gives up. It counts the
// connections it took. Header-only.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zvtest {

class SilentServer {
 public:
  // `greeting`: what it sends on each connection before it falls silent.
  explicit SilentServer(std::string greeting = std::string()) : mGreeting(std::move(greeting)) {
    mListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (mListener < 0 || bind(mListener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(mListener, 16) != 0 || getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Serve(); });
  }
  ~SilentServer() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    for (int fd : mTaken) close(fd);
    if (mListener >= 0) close(mListener);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // 0 when the server could not start.
  int Port() const { return mPort; }
  // "127.0.0.1:<port>", as a host setting names it.
  std::string Host() const { return "127.0.0.1:" + std::to_string(mPort); }
  int Connections() const { return mConnections.load(); }

 private:
  void Serve() {
    while (!mStop) {
      pollfd ready{mListener, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      const int fd = accept(mListener, nullptr, nullptr);
      if (fd < 0) continue;
      // Kept open, unread and unanswered, until the server goes.
      if (!mGreeting.empty() && send(fd, mGreeting.data(), mGreeting.size(), MSG_NOSIGNAL) < 0) continue;
      mTaken.push_back(fd);
      ++mConnections;
    }
  }

  std::string mGreeting;
  int mListener = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::atomic<int> mConnections{0};
  std::vector<int> mTaken;
  std::thread mThread;
};

}  // namespace zvtest
