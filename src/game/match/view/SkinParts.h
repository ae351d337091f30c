#pragma once

#include "game/match/view/SkinBase.h"
#include "platform/engine/ParticleEffect.h"

/// The player's body, which rolls with it.
class SkinGM::SkinModel final : public SkinBase {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "模型"; }

 private:
  void SetUp() override;
};

class SkinGM::SkinMotionTrail final : public SkinBase {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "拖尾"; }
  void OnOffEffects(bool isOn) const { Show(isOn); }

 private:
  void SetUp() override { FollowPlayer(); }
};

/// The glow of charging.
class SkinGM::SkinFOCOENERGIA final : public SkinBase {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "蓄力"; }

  /// `deltaForce` is the speed of the effects, 1 being their own.
  void OnOffEffects(bool isOn, float deltaForce) const;

 private:
  void SetUp() override;

  Host::Ref<Host::ParticleEffect> _OBVEffects;
  Host::Ref<Host::ParticleEffect> _EneryEffects;
};

/// A part whose object is one particle effect. Unless it says otherwise, it waits at the top of the scene and is moved
/// to wherever it plays.
class SkinEffect : public SkinGM::SkinBase {
 protected:
  void SetUp() override;
  void Replay() const;

  Host::Ref<Host::ParticleEffect> _Effects;
};

/// Plays on the ground under the player, however high that is.
class SkinGroundEffect : public SkinEffect {
 public:
  void OnOffEffects(bool isOn) const;
};

/// The kick.
class SkinGM::SkinPlay final : public SkinGroundEffect {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "踢球"; }
};

/// The jump.
class SkinGM::SkinTakeOff final : public SkinGroundEffect {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "起跳"; }
};

/// A touch of the ball.
class SkinGM::SkinCollision final : public SkinEffect {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "碰撞"; }
  void OpenEffects() const { Replay(); }

 private:
  void SetUp() override;
};

/// The aura of a player whose kicks keep touching the ball.
class SkinGM::SkinDoubleHit final : public SkinEffect {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "连击"; }

  /// Hidden up to a `deltaForce` of 1, and opaque at 2.
  void OnOffEffects(float deltaForce) const;

 private:
  void SetUp() override;
};

class SkinGM::SkinFlash final : public SkinEffect {
 public:
  [[nodiscard]] std::string_view _SkinType() const override { return "闪现"; }
  void OpenEffects(const Host::Vector3& pos) const;
};
