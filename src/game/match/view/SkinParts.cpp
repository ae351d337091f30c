/*
 * Finds, places and drives the visual parts attached to a player. Each SetUp fetches the part's
 * particle effects and positions its object, and the later calls only restart, move, tint, speed
 * up or show what SetUp found, so SetUp has to come first.
 */
#include "game/match/view/SkinParts.h"

#include "game/match/view/PlayerNodes.h"

using Host::ParticleEffect;

namespace {

/// From a player's centre.
constexpr Host::Vector3 kFeet{0, -0.45F, 0};
constexpr float kGroundEffectHeight = 0.3F;

}  // namespace

void SkinGM::SkinModel::SetUp() {
  if (PlayerNodes::Running != nullptr) PlayerNodes::Running->AddFollowPlayerObjectRotation(_PID, *SkinObject);
}

void SkinGM::SkinFOCOENERGIA::SetUp() {
  _OBVEffects = SkinObject->Find("积累能量")->Get<ParticleEffect>();
  _EneryEffects = SkinObject->Find("吸收能量")->Get<ParticleEffect>();
  FollowPlayer();
  Show(false);
  SkinObject->SetLocalPosition(kFeet);
}

void SkinGM::SkinFOCOENERGIA::OnOffEffects(bool isOn, float deltaForce) const {
  if (_OBVEffects) _OBVEffects->simulationSpeed = deltaForce;
  if (_EneryEffects) _EneryEffects->simulationSpeed = deltaForce;
  Show(isOn);
}

void SkinEffect::SetUp() {
  _Effects = SkinObject->Get<ParticleEffect>();
  SkinObject->SetPosition(kFeet);
}

void SkinEffect::Replay() const {
  if (!_Effects) return;
  _Effects->Stop();
  _Effects->Play();
}

// Takes x and z from the player's node but a fixed height: a player at (3, 5, -2) gets the effect
// at (3, 0.3, -2). The position is set once per call, so the effect does not follow a player who
// moves on.
void SkinGroundEffect::OnOffEffects(bool isOn) const {
  Host::Ref<Host::SceneObject> node;
  if (!_Effects || PlayerNodes::Running == nullptr || !PlayerNodes::Running->GetFollowPlayerNode(_PID, node)) return;
  const Host::Vector3 player = node->Position();
  SkinObject->SetPosition({player.x, kGroundEffectHeight, player.z});
  _Effects->Stop();
  if (isOn) _Effects->Play();
}

void SkinGM::SkinCollision::SetUp() {
  FollowPlayer();
  _Effects = SkinObject->Get<ParticleEffect>();
}

// Replaces SkinEffect::SetUp without calling it, so the object is not put at kFeet in world space.
void SkinGM::SkinDoubleHit::SetUp() {
  _Effects = SkinObject->Get<ParticleEffect>();
  FollowPlayer();
  Show(false);
  SkinObject->SetLocalPosition({});
}

void SkinGM::SkinDoubleHit::OnOffEffects(float deltaForce) const {
  const bool shows = deltaForce > 1;
  if (shows && _Effects) _Effects->startColor.a = deltaForce - 1;
  Show(shows);
}

void SkinGM::SkinFlash::OpenEffects(const Host::Vector3& pos) const {
  if (SkinObject) SkinObject->SetPosition(pos);
  Replay();
}
