#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace Ecs {

/// Work that runs on the thread pool. Whoever schedules it leaves its data alone until `Complete` has returned.
class JobHandle {
 public:
  /// No job: complete from the start.
  JobHandle() = default;

  /// `work` starts when `after` has ended, and not at all when that failed.
  [[nodiscard]] static JobHandle Schedule(std::function<void()> work, JobHandle after = {});

  /// Calls `work` once for each index below `count`, on several threads at a time.
  [[nodiscard]] static JobHandle ScheduleFor(std::size_t count, std::function<void(std::size_t)> work,
                                             JobHandle after = {});

  /// Returns when the job has ended, and throws its error. A job that no thread has taken yet runs inside the call,
  /// which is quicker than waiting for one to wake.
  void Complete() const;

 private:
  struct Job;

  std::shared_ptr<Job> job_;
};

}  // namespace Ecs
