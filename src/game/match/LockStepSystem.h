#pragma once

#include <cstdint>
#include <memory>

#include "net/protocol/Operation.h"
#include "platform/ecs/SystemGroup.h"

namespace Net::Client {
class ClientBase;
}

/// Runs once for each operation list, before the first of that list's view frames.
class LockStepLogicGroup final : public Ecs::ManualGroup {};

/// Runs once for each view frame: the rules, and 1/60 s of physics.
class LockStepViewGroup final : public Ecs::ManualGroup {};

/// Turns the operation lists that the client has received into ticks of the two groups, which nothing else ticks. How
/// the lists are spread over time decides when a tick happens, never what it computes.
class LockStepSystem : public Ecs::System {
 public:
  /// Throws `ArgumentOutOfRangeError` for a logic frame that is shorter than a view frame.
  [[nodiscard]] static std::uint8_t ViewFramesPerLogicFrame(std::uint8_t syncSceneTimeMs);

  /// Of the newest world; null once that is disposed.
  static inline LockStepSystem* Instance = nullptr;

  /// Milliseconds per logic frame, as `GlobalData` had them when the world was created.
  std::uint8_t SyncSceneTime = 33;
  /// The list of the logic frame that began last.
  Net::Share::OperationList OperationList_;

 protected:
  void OnCreate() override;
  void OnStartRunning() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] std::int64_t ViewFramesWaiting() const;
  [[nodiscard]] bool BeginLogicFrame();

  std::uint8_t _Multiple = 0;
  LockStepViewGroup* _LockStepViewGroup = nullptr;
  LockStepLogicGroup* _LockStepLogicGroup = nullptr;
  std::shared_ptr<Net::Client::ClientBase> _ClientBase;
};
