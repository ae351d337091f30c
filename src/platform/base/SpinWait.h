#pragma once

/// One wait for something that another thread is about to do. It keeps the processor for a growing while, then gives
/// it up, in case that thread needs it.
class SpinWait {
 public:
  void SpinOnce();
  [[nodiscard]] bool NextSpinWillYield() const;

 private:
  unsigned spins_ = 0;
};
