/*
 * Turns the events of a match into camera moves, indicator lines, markers, skin effects and
 * sounds. Calls that need the camera, the lines or a player's skin look it up and pass over one
 * that is absent. Line styles and marker colours follow the local player's camp in GlobalData.
 * AddGoalLines clears the lines first, so it belongs before AddLocalMarkers, whose line to the
 * ball it would otherwise remove. ShowAim has nothing to turn until AddLocalMarkers has loaded the
 * arrow.
 */
#include "game/match/ScenePresenter.h"

#include <fmt/core.h>

#include "game/match/MatchSounds.h"
#include "game/match/ResourceManager.h"
#include "game/match/view/BearingIndicatorGM.h"
#include "game/match/view/CameraTarget.h"
#include "game/match/view/CampColor.h"
#include "game/match/view/SkinParts.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GlobalData.h"
#include "platform/app/FileSystem.h"
#include "platform/engine/Mesh.h"

using Host::ParticleEffect;
using Host::Ref;
using Host::SceneObject;

namespace {

constexpr const char* kSkillIndicatorPath = "Assets/Res/特效/技能指示器.prefab";
constexpr const char* kPlayerMarkerPath = "Assets/Res/特效/本地玩家标记.prefab";
constexpr const char* kBallMarkerPath = "Assets/Res/特效/大球标记.prefab";

/// From a player's centre to just above the ground.
constexpr Host::Vector3 kUnderfoot{0, -0.49F, 0};

struct CampLook {
  /// Indices of the indicator's styles.
  int ballLineStyle;
  int goalLineStyle;
};

// For 红方 the ball line takes style 0 and the goal line style 3; any other camp value takes 1 and
// 4.
CampLook LocalLook() {
  constexpr CampLook kRed{0, 3};
  constexpr CampLook kBlue{1, 4};
  return GlobalData::Instance().Camps == Camps::红方 ? kRed : kBlue;
}

/// Stops with the presenter, so that a match which ends during the load leaves nothing behind.
Host::Task<Ref<SceneObject>> Spawn(const MatchPresenter& /*owner*/, const char* path, Ref<SceneObject> parent) {
  const auto source = co_await App::MainService<App::FileSystem>().LoadTemplateAsync(path);
  co_return Host::Instantiate(*source, parent.Get());
}

// Init has to come first: RegisterCameraTarget places and turns the camera by the configuration
// that Init has chosen.
void View(int configuration, SceneObject& node) {
  if (!CameraTarget::Instance) return;
  CameraTarget::Instance->Init(configuration);
  CameraTarget::Instance->RegisterCameraTarget(node);
}

}  // namespace

ScenePresenter::~ScenePresenter() {
  if (ballMarker_) ballMarker_->Destroy();
}

// The camera stays where it is, and the audio listener keeps the node that it was last given.
void ScenePresenter::ClearCameraTarget() {
  if (CameraTarget::Instance) CameraTarget::Instance->Target = nullptr;
}

void ScenePresenter::ViewAsPlayer(Camps camp, SceneObject& playerNode) { View(static_cast<int>(camp), playerNode); }

void ScenePresenter::ViewAsSpectator(SceneObject& ballNode) { View(CameraTarget::kSpectatorCfg, ballNode); }

void ScenePresenter::AddGoalLines(SceneObject& ballNode) {
  const auto lines = BearingIndicatorGM::Instance();
  if (!lines) return;
  lines->Clear_IndicatorInfos();
  for (const auto& goal : ResourceManager::Instance()->GoalPoints) {
    // Keeps the goal in which the local camp scores; without a goal point of that name no line is
    // added.
    if (goal->name != NameOf(GlobalData::Instance().Camps)) continue;
    lines->Add_IndicatorInfo(ballNode, goal, LocalLook().goalLineStyle);
  }
}

// The references come by value, as the coroutine may go on after the caller's arguments are gone.
// The three markers load one after another and are coloured once all are there.
Host::Task<> ScenePresenter::AddLocalMarkers(Ref<SceneObject> playerNode, Ref<SceneObject> ballNode) {
  const CampLook look = LocalLook();
  const auto lines = BearingIndicatorGM::Instance();
  if (lines) lines->Add_IndicatorInfo(playerNode, ballNode, look.ballLineStyle);

  _PlayerSkillInstruction = co_await Spawn(*this, kSkillIndicatorPath, playerNode);
  const Ref<SceneObject> playerMarker = co_await Spawn(*this, kPlayerMarkerPath, playerNode);
  if (ballMarker_) ballMarker_->Destroy();
  ballMarker_ = co_await Spawn(*this, kBallMarkerPath, nullptr);
  // Collected before the first effect moves under the ball, so that both can still be coloured
  // through this list.
  const auto ballEffects = ballMarker_->GetAllInTree<ParticleEffect>();
  // The marker is already in `ballMarker_` here, so after this throw the next call or the
  // destructor still destroys it.
  if (ballEffects.size() < 2) throw FormatError(fmt::format("{} needs two particle effects.", kBallMarkerPath));
  ballEffects[0]->Owner().SetParent(ballNode.Get());
  ballEffects[0]->Owner().SetLocalPosition({});

  const Host::Color color = ColorOf(GlobalData::Instance().Camps);
  // ShowAim may have switched the arrow off while the other markers were loading, so the search
  // has to include inactive nodes.
  _PlayerSkillInstruction->GetInTree<Host::MeshRenderer>(Host::Search::IncludeInactive)->material.color = color;
  playerMarker->Get<ParticleEffect>()->startColor = color;
  // The trail shares the gradient of the line to the ball; without lines it keeps the template's
  // own.
  if (lines)
    playerMarker->GetInTree<Host::TrailRenderer>()->colorGradient = lines->Get_ColorGradient(look.ballLineStyle);
  ballEffects[0]->startColor = ballEffects[1]->startColor = color;
  playerMarker->SetLocalPosition(kUnderfoot);
  _PlayerSkillInstruction->SetLocalPosition({});
}

Host::Task<> ScenePresenter::LoadSkins(TolkServer::Models::RoomPlayerInfos room) {
  return SkinGM::Instance().InitAsync(std::move(room._RoomPlayerInfos));
}

void ScenePresenter::RedrawLines() {
  if (const auto lines = BearingIndicatorGM::Instance()) lines->OnUpdate();
}

void ScenePresenter::ShowAim(Host::Vector3 direction) {
  if (!_PlayerSkillInstruction) return;
  // A direction near zero has nowhere to point, so it hides the arrow. Otherwise an arrow at (2,
  // 0, 3) with direction (1, 0, 0) looks at (3, 0, 3).
  const bool isAiming = !Near(direction, Host::Vector3());
  _PlayerSkillInstruction->SetActive(isAiming);
  if (isAiming) _PlayerSkillInstruction->LookAt(_PlayerSkillInstruction->Position() + direction);
}

// Keeps the configuration of the last view and jumps to the node instead of gliding.
void ScenePresenter::FollowWithCamera(SceneObject& node) {
  if (CameraTarget::Instance) CameraTarget::Instance->RegisterCameraTarget(node);
}

void ScenePresenter::ShowFlash(std::uint8_t pid, Host::Vector3 position, bool isLocal) {
  if (isLocal) AudioManager::Instance()->PlayAudio3D(MatchSounds::kFlash, position);
  if (const auto* flash = SkinGM::Instance().GetSkin<SkinGM::SkinFlash>(pid)) flash->OpenEffects(position);
}

void ScenePresenter::ShowKick(std::uint8_t pid, float deltaForce) {
  if (const auto* kick = SkinGM::Instance().GetSkin<SkinGM::SkinPlay>(pid)) kick->OnOffEffects(true);
  if (const auto* combo = SkinGM::Instance().GetSkin<SkinGM::SkinDoubleHit>(pid)) combo->OnOffEffects(deltaForce);
}

void ScenePresenter::ShowJump(std::uint8_t pid) {
  if (const auto* jump = SkinGM::Instance().GetSkin<SkinGM::SkinTakeOff>(pid)) jump->OnOffEffects(true);
}

void ScenePresenter::ShowTouch(std::uint8_t pid) {
  if (const auto* touch = SkinGM::Instance().GetSkin<SkinGM::SkinCollision>(pid)) touch->OpenEffects();
}

void ScenePresenter::SoundFirstTouch(Host::Vector3 position, float strength) {
  const auto audio = AudioManager::Instance();
  const Audio::EventInstance sound = audio->PlayAudio3D(MatchSounds::kTouch, position);
  sound.SetVolume(strength * audio->mSoundVoulme);
  // The pitch rises with the strength: 0 gives 1, 0.5 gives 1.25 and 1 gives 1.5.
  sound.SetPitch(1 + 0.5F * strength);
}
