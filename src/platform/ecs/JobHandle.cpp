/*
 * Runs work once, either on the shared pool or inside `Complete`, whichever gets to it first. The
 * handle and the pool's task share one `Job`, whose mutex is held while the work runs, so a later
 * caller waits and then gets the same result.
 */
#include "platform/ecs/JobHandle.h"

#include <exception>
#include <mutex>
#include <utility>

#include "platform/os/ThreadPool.h"

namespace Ecs {

struct JobHandle::Job {
  /// The first caller does the work, and the others wait for it.
  std::exception_ptr Finish() {
    const std::lock_guard lock(mutex);
    try {
      // Emptying `work` first keeps a second caller from running it again.
      if (const auto pending = std::exchange(work, nullptr)) pending();
    } catch (...) {
      error = std::current_exception();
    }
    return error;
  }

  std::mutex mutex;
  std::function<void()> work;
  std::exception_ptr error;
};

JobHandle JobHandle::Schedule(std::function<void()> work, JobHandle after) {
  JobHandle handle;
  handle.job_ = std::make_shared<Job>();
  handle.job_->work = [work = std::move(work), after = std::move(after)] {
    // Throws when the earlier job failed, which skips `work` and makes that error this job's own.
    after.Complete();
    work();
  };
  Os::ThreadPool::Shared().Run([job = handle.job_] { job->Finish(); });
  return handle;
}

JobHandle JobHandle::ScheduleFor(std::size_t count, std::function<void(std::size_t)> work, JobHandle after) {
  return Schedule([count, work = std::move(work)] { Os::ThreadPool::Shared().ParallelFor(count, work); },
                  std::move(after));
}

void JobHandle::Complete() const {
  if (const auto error = job_ ? job_->Finish() : nullptr) std::rethrow_exception(error);
}

}  // namespace Ecs
