#pragma once

#include <cstdint>

#include "platform/base/Clock.h"
#include "platform/engine/Service.h"

namespace Host {

inline constexpr Duration kSixtiethOfASecond = std::chrono::nanoseconds(16'666'667);

/// The engine's time, which stands still during a frame. Game time leaves out what a frame took beyond
/// `kLongestFrame`, so that a stall is not followed by an avalanche of fixed steps; real time leaves out nothing.
class Time : public Service<Time> {
 public:
  static constexpr Duration kLongestFrame = 20 * kSixtiethOfASecond;

  /// 1 during the first frame.
  [[nodiscard]] std::int64_t Frame() const { return frame_; }

  /// Game time since the previous frame.
  [[nodiscard]] Duration Delta() const { return delta_; }
  [[nodiscard]] float DeltaSeconds() const { return std::chrono::duration<float>(delta_).count(); }

  /// Game time since the engine started.
  [[nodiscard]] float Seconds() const { return static_cast<float>(std::chrono::duration<double>(game_).count()); }
  [[nodiscard]] Duration Real() const { return real_; }

  [[nodiscard]] Duration FixedStep() const { return fixedStep_; }
  void SetFixedStep(Duration step);

 private:
  friend class Engine;

  void BeginFrame(Duration elapsed);
  [[nodiscard]] bool TakeFixedStep();

  std::int64_t frame_ = 0;
  Duration delta_{};
  Duration game_{};
  Duration real_{};
  Duration unstepped_{};
  Duration fixedStep_ = kSixtiethOfASecond;
};

}  // namespace Host
