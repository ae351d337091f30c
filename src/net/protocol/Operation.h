#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol/Vector2.h"
#include "net/protocol/Vector3.h"
#include "platform/base/Bytes.h"
#include "platform/reflect/Describe.h"

namespace Net::Share {

/// One entry of the lockstep stream: a player's input for one logic frame, or a command that rides along.
struct Operation {
  /// Player ids from here up belong to computer players.
  static constexpr std::uint8_t kFirstComputerPid = 100;

  /// 0 for plain input.
  std::uint8_t Cmd = 0;
  /// 0 until the server stamps it.
  std::uint8_t PID = 0;
  std::uint8_t BtnOperates = 0;
  /// On the ground plane: (world x, world z).
  Vector2 MovingDir;
  /// The kick's direction on the ground plane; zero leaves the choice to the match.
  Vector2 PlayDir;
  /// A command's payload.
  std::optional<Bytes> buffer;

  Operation() = default;
  explicit Operation(std::uint8_t cmd) : Cmd(cmd) {}
  Operation(std::uint8_t cmd, Bytes buffer) : Cmd(cmd), buffer(std::move(buffer)) {}
  Operation(std::uint8_t cmd, std::uint8_t pid) : Cmd(cmd), PID(pid) {}

  [[nodiscard]] Vector3 GetMoveDir() const { return {MovingDir.x, 0, MovingDir.y}; }
  void SetMoveDir(const Vector3& direction) { MovingDir = {direction.x, direction.z}; }

  // The buttons: flash, jump ("skip") and kick ("play").
  [[nodiscard]] bool GetIsFlash() const;
  [[nodiscard]] bool GetIsSkip() const;
  [[nodiscard]] bool GetIsPlay() const;
  void SetIsFlash(bool value);
  void SetIsSkip(bool value);
  void SetIsPlay(bool value);

  /// Leaves a computer player's id alone, so a relay can stamp all that a client sends.
  void SetPID(std::uint8_t id);

  [[nodiscard]] std::string ToString() const;
};

/// Everything that belongs to one logic frame.
struct OperationList {
  /// Counts up by one and wraps.
  std::uint16_t frame = 0;
  /// In the order in which they are applied.
  std::optional<std::vector<Operation>> operations;

  OperationList() = default;
  explicit OperationList(std::uint16_t frame) : frame(frame) {}
  explicit OperationList(std::vector<Operation> opts) : operations(std::move(opts)) {}
  OperationList(std::uint16_t frame, std::vector<Operation> opts) : frame(frame), operations(std::move(opts)) {}

  /// Empty when `operations` is absent.
  [[nodiscard]] std::span<const Operation> Entries() const;

  [[nodiscard]] std::string ToString() const;
};

void Describe(Reflect::TypeBuilder<Operation>& type);
void Describe(Reflect::TypeBuilder<OperationList>& type);

}  // namespace Net::Share
