#include "platform/os/Thread.h"

#include <fmt/core.h>
#include <pthread.h>

#include <list>
#include <mutex>

#include "platform/os/Signal.h"

namespace Os {

struct Thread::State {
  std::string name;
  std::stop_source stop;
  std::atomic<bool> finished = false;
  std::atomic<bool> waiting = false;
};

namespace {

constexpr std::size_t kMaxSystemNameBytes = 15;

thread_local Thread::State* currentState = nullptr;

/// Threads that outlived their objects. They are joined once finished, or when the process ends.
class Orphans {
 public:
  static Orphans& Instance() {
    static Orphans orphans;
    return orphans;
  }

  void Adopt(std::shared_ptr<Thread::State> state, std::jthread thread) {
    const std::lock_guard lock(mutex_);
    threads_.push_back({std::move(state), std::move(thread)});
  }

  void JoinFinished() {
    const std::lock_guard lock(mutex_);
    threads_.remove_if([](const Orphan& orphan) { return orphan.state->finished.load(); });
  }

 private:
  struct Orphan {
    std::shared_ptr<Thread::State> state;
    std::jthread thread;
  };

  std::mutex mutex_;
  std::list<Orphan> threads_;
};

/// The system keeps only a short name; the end is kept because it carries a worker's number.
void SetSystemName(const std::string& name) {
  const std::size_t skipped = name.size() > kMaxSystemNameBytes ? name.size() - kMaxSystemNameBytes : 0;
  pthread_setname_np(pthread_self(), name.c_str() + skipped);
}

void RunBody(Thread::State& state, std::function<void()>& body) {
  currentState = &state;
  SetSystemName(state.name);
  try {
    body();
  } catch (const std::exception& error) {
    fmt::print(stderr, "Thread {} ended with an error: {}\n", state.name, error.what());
  }
  body = nullptr;
  currentState = nullptr;
  state.finished = true;
}

}  // namespace

Thread::Thread(std::string name, std::function<void()> body) : state_(std::make_shared<State>()) {
  Orphans::Instance().JoinFinished();
  state_->name = std::move(name);
  thread_ = std::jthread([state = state_, body = std::move(body)]() mutable { RunBody(*state, body); });
}

Thread::~Thread() {
  RequestStop();
  if (IsCurrent()) Orphans::Instance().Adopt(state_, std::move(thread_));
}

const std::string& Thread::Name() const { return state_->name; }
bool Thread::IsCurrent() const { return currentState == state_.get(); }
bool Thread::IsFinished() const { return state_->finished; }
bool Thread::IsStopRequested() const { return state_->stop.stop_requested(); }
bool Thread::IsWaiting() const { return state_->waiting; }
void Thread::RequestStop() { state_->stop.request_stop(); }

void Thread::Join() {
  if (!IsCurrent() && thread_.joinable()) thread_.join();
}

std::string CurrentThreadName() { return currentState != nullptr ? currentState->name : std::string(); }

std::stop_token CurrentStopToken() {
  return currentState != nullptr ? currentState->stop.get_token() : std::stop_token();
}

bool StopRequested() { return currentState != nullptr && currentState->stop.stop_requested(); }

bool Sleep(Duration duration) { return SleepUntil(std::chrono::steady_clock::now() + duration); }

bool SleepUntil(TimePoint deadline) {
  Signal().WaitUntil(deadline);
  return !StopRequested();
}

WaitScope::WaitScope() {
  if (currentState != nullptr) currentState->waiting = true;
}

WaitScope::~WaitScope() {
  if (currentState != nullptr) currentState->waiting = false;
}

}  // namespace Os
