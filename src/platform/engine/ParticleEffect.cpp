/*
 * Moves particles on the CPU and hands them out as sprites. A late frame first ages and moves the
 * particles that are out and then, while emitting, adds new ones, so a new particle does not move
 * before the next frame. Emission is kept in `owed_`, a count whose fraction carries over between
 * frames. Stopping only ends emission; disabling the component also removes its particles.
 */
#include "platform/engine/ParticleEffect.h"

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Host {

void ParticleEffect::Play() {
  for (const auto& effect : Owner().GetAllInTree<ParticleEffect>()) {
    if (!effect->emitting_) effect->Begin();
  }
}

void ParticleEffect::Stop() {
  for (const auto& effect : Owner().GetAllInTree<ParticleEffect>()) effect->emitting_ = false;
}

std::vector<ParticleSprite> ParticleEffect::Sprites() const {
  const Matrix4 toWorld = worldSpace ? Matrix4() : Owner().WorldMatrix();
  std::vector<ParticleSprite> sprites;
  sprites.reserve(particles_.size());
  for (const Particle& particle : particles_) {
    // Without a positive lifetime, the ramps are read at their end instead of dividing by zero.
    const float life = lifetimeSeconds > 0 ? particle.ageSeconds / lifetimeSeconds : 1;
    sprites.push_back({toWorld.TransformPoint(particle.position), startSize * sizeOverLife.At(life),
                       particle.color * colorOverLife.At(life)});
  }
  return sprites;
}

void ParticleEffect::OnEnable() {
  if (playOnEnable) Begin();
}

void ParticleEffect::OnLateFrame() {
  const float seconds = Time::Current().DeltaSeconds() * std::max(simulationSpeed, 0.0f);
  Age(seconds);
  if (emitting_) RunEmitter(seconds);
}

void ParticleEffect::OnDisable() {
  emitting_ = false;
  particles_.clear();
}

// The burst is only owed here, so that it comes from where the object is by the end of the frame.
void ParticleEffect::Begin() {
  emitting_ = true;
  runSeconds_ = 0;
  owed_ = static_cast<float>(burst);
}

void ParticleEffect::Age(float seconds) {
  for (Particle& particle : particles_) {
    // The new velocity moves the particle in the same step, so the order of these two lines shapes
    // the path.
    particle.velocity += acceleration * seconds;
    particle.position += particle.velocity * seconds;
    particle.ageSeconds += seconds;
  }
  std::erase_if(particles_, [&](const Particle& particle) { return particle.ageSeconds >= lifetimeSeconds; });
}

void ParticleEffect::RunEmitter(float seconds) {
  owed_ += perSecond * seconds;
  // With 10 per second and a frame of 0.25 s, 2.5 are owed: two come out and 0.5 waits.
  for (; owed_ >= 1 && std::ssize(particles_) < maxParticles; --owed_) Emit();
  // Whole particles that `maxParticles` held back are dropped here, so they do not burst out once
  // there is room.
  owed_ -= std::floor(owed_);
  runSeconds_ += seconds;
  if (runSeconds_ < durationSeconds) return;
  emitting_ = looping;
  runSeconds_ = 0;
  owed_ += static_cast<float>(burst);
}

void ParticleEffect::Emit() {
  const Vector3 direction = DrawDirection();
  Particle& particle = particles_.emplace_back(Particle{direction * radius, direction * startSpeed, startColor});
  if (!worldSpace) return;
  // Converted once, at birth; particles in the object's space are converted by `Sprites` instead.
  // The velocity is only turned, so the object's scale does not change the speed.
  particle.position = Owner().ToWorld(particle.position);
  particle.velocity = Owner().Rotation() * particle.velocity;
}

Vector3 ParticleEffect::DrawDirection() const {
  Random& random = Random::Current();
  // Equal steps in height cut a sphere into equal areas.
  const float lowest = shape == EmitterShape::Cone ? std::cos(coneDegrees * kRadiansPerDegree) : -1;
  // The height is the y of a unit vector: a cone of 60 degrees draws from 1 down to 0.5.
  const float height = shape == EmitterShape::Circle ? 0 : Lerp(1.0f, lowest, random.Fraction());
  const float reach = std::sqrt(Clamp01(1 - height * height));
  const float around = 360 * kRadiansPerDegree * random.Fraction();
  return {reach * std::cos(around), height, reach * std::sin(around)};
}

}  // namespace Host
