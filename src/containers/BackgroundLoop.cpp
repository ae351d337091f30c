#include "containers/BackgroundLoop.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "containers/GlobalConfig.h"

namespace Net::Config {
namespace {

struct LoopList {
  std::mutex mutex;
  std::vector<BackgroundLoop*> loops;
};

LoopList& All() {
  // Never destroyed, since the loops are statics themselves.
  static auto* const list = new LoopList;
  return *list;
}

/// False when a stop request cut the pause short.
bool Sleep(Duration pause, const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable wake;
  const std::stop_callback onStop(stop, [&] {
    const std::lock_guard lock(mutex);
    wake.notify_one();
  });
  std::unique_lock lock(mutex);
  return !wake.wait_for(lock, pause, [&] { return stop.stop_requested(); });
}

}  // namespace

BackgroundLoop::BackgroundLoop(Duration pause, std::function<void()> pass) : pause_(pause), pass_(std::move(pass)) {
  {
    const std::lock_guard lock(All().mutex);
    All().loops.push_back(this);
  }
  RunAll();
}

BackgroundLoop::~BackgroundLoop() {
  const std::lock_guard lock(All().mutex);
  std::erase(All().loops, this);
}

void BackgroundLoop::RunAll() {
  const std::lock_guard lock(All().mutex);
  GlobalConfig::ThreadPoolRun = true;
  for (BackgroundLoop* loop : All().loops) {
    if (loop->running_) continue;
    // This joins the thread that has ended, which needs the lock no more.
    loop->thread_ = std::jthread([loop](const std::stop_token& stop) { loop->Run(stop); });
    loop->running_ = true;
  }
}

void BackgroundLoop::Run(const std::stop_token& stop) {
  while (GoesOn() && Sleep(pause_, stop)) {
    try {
      pass_();
    } catch (...) {
      // Nobody waits for a pass, and the next one starts afresh.
    }
  }
}

// Deciding to end and saying so are one step, so `RunAll` either keeps this thread going or starts the next.
bool BackgroundLoop::GoesOn() {
  const std::lock_guard lock(All().mutex);
  return running_ = GlobalConfig::ThreadPoolRun.load();
}

}  // namespace Net::Config
