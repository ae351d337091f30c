#include "platform/os/MainThreadContext.h"

namespace Os {
namespace {

// A pointer, so that a main loop with static lifetime can still let go of its context while the process ends.
thread_local std::shared_ptr<MainThreadContext>* current = nullptr;

struct CurrentSlot {
  CurrentSlot() { current = &context; }
  ~CurrentSlot() { current = nullptr; }
  std::shared_ptr<MainThreadContext> context;
};

}  // namespace

std::shared_ptr<MainThreadContext> MainThreadContext::Current() { return current != nullptr ? *current : nullptr; }

void MainThreadContext::SetCurrent(std::shared_ptr<MainThreadContext> context) {
  if (context) {
    thread_local CurrentSlot slot;
  }
  if (current != nullptr) current->swap(context);
}

void MainThreadContext::Post(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  posted_.push_back(std::move(work));
}

void MainThreadContext::RunPosted() {
  for (std::size_t left = PostedCount(); left > 0; --left) {
    if (const auto work = Take()) work();
  }
}

bool MainThreadContext::HasPosted() const { return PostedCount() != 0; }

std::size_t MainThreadContext::PostedCount() const {
  const std::lock_guard lock(mutex_);
  return posted_.size();
}

std::function<void()> MainThreadContext::Take() {
  const std::lock_guard lock(mutex_);
  if (posted_.empty()) return nullptr;
  auto work = std::move(posted_.front());
  posted_.pop_front();
  return work;
}

}  // namespace Os
