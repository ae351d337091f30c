#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ramp.h"
#include "platform/math/Vector.h"

namespace Host {

/// Where particles start, within the effect's radius, and which way they fly.
enum class EmitterShape {
  Sphere,  ///< Outwards in every direction.
  Circle,  ///< Outwards in the object's horizontal plane.
  Cone,    ///< Along the object's up axis, give or take `coneDegrees`.
};

/// A square that faces the camera; without a texture it is a soft round spot.
struct ParticleSprite {
  Vector3 position;
  float size;
  Color color;
};

class ParticleEffect : public Component {
 public:
  /// From the beginning, unless it is emitting already. Like `Stop`, it reaches the effects below this one too.
  void Play();

  /// The particles that are out live on.
  void Stop();

  [[nodiscard]] bool IsPlaying() const { return emitting_; }

  /// In world space.
  [[nodiscard]] std::vector<ParticleSprite> Sprites() const;

  bool playOnEnable = true;
  bool looping = true;
  float durationSeconds = 1;
  float simulationSpeed = 1;

  /// At the beginning of each run.
  int burst = 0;
  float perSecond = 10;
  int maxParticles = 500;

  EmitterShape shape = EmitterShape::Sphere;
  float radius = 0;
  float coneDegrees = 25;

  /// Whether particles stay where they are when the object moves.
  bool worldSpace = false;

  float lifetimeSeconds = 1;
  float startSpeed = 1;
  float startSize = 1;
  Color startColor = kWhite;
  Vector3 acceleration;

  /// Both multiply the start value.
  Gradient colorOverLife;
  Curve sizeOverLife;

  Material material{.lit = false};

 protected:
  void OnEnable() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float ageSeconds = 0;
  };

  void Begin();
  void Age(float seconds);
  void RunEmitter(float seconds);
  void Emit();
  [[nodiscard]] Vector3 DrawDirection() const;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float runSeconds_ = 0;
  float owed_ = 0;
};

void Describe(Reflect::TypeBuilder<EmitterShape>& type);
void Describe(Reflect::TypeBuilder<ParticleEffect>& type);

}  // namespace Host
