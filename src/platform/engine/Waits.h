#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/engine/Service.h"
#include "platform/engine/Task.h"
#include "platform/reflect/Describe.h"

namespace Host {

class CancellationToken {
 public:
  [[nodiscard]] bool IsCanceled() const { return flag_ && *flag_; }

 private:
  friend class CancellationSource;
  std::shared_ptr<const bool> flag_;
};

void Describe(Reflect::TypeBuilder<CancellationToken>& type);

class CancellationSource {
 public:
  void Cancel() { *flag_ = true; }

  [[nodiscard]] CancellationToken Token() const {
    CancellationToken token;
    token.flag_ = flag_;
    return token;
  }

 private:
  std::shared_ptr<bool> flag_ = std::make_shared<bool>(false);
};

// Waits are looked at once a frame, after the components' `OnFrame`, in the order in which they began. A cancelled one
// ends with `CanceledError`, and one whose task nobody keeps is dropped.

[[nodiscard]] Task<> Until(std::function<bool()> condition, CancellationToken token = {});
[[nodiscard]] Task<> DelayFrames(int frames, CancellationToken token = {});
[[nodiscard]] inline Task<> NextFrame() { return DelayFrames(1); }

/// In real time, and never shorter than until the next frame.
[[nodiscard]] Task<> Delay(Duration time, CancellationToken token = {});
[[nodiscard]] Task<> DelaySeconds(float seconds, CancellationToken token = {});

/// The waits that are pending.
class Waits : public Service<Waits> {
 public:
  [[nodiscard]] Task<> Add(std::function<bool()> condition, CancellationToken token);
  void Poll();

 private:
  struct Wait {
    std::weak_ptr<TaskState> task;
    std::function<bool()> condition;
    CancellationToken token;
  };

  [[nodiscard]] static bool Settle(const Wait& wait);

  std::vector<Wait> waits_;
};

}  // namespace Host
