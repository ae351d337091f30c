/*
 * Loads a part's template, makes an object from it and lets the subclass place it in SetUp.
 * Loading and disposal are coroutines that may overlap, so they share LoadTask: disposal waits for
 * the load and then for a frame before it destroys the object.
 */
#include "game/match/view/SkinBase.h"

#include <fmt/core.h>

#include "game/match/view/PlayerNodes.h"
#include "platform/app/FileSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Waits.h"

using Host::SceneObject;
using Host::Task;

namespace {

constexpr const char* _SkinPath = "Assets/Res/Prefabs/Skins/{0}/{1}.prefab";
constexpr std::int32_t kDefaultSkin = 0;

Task<std::shared_ptr<SceneObject>> Load(std::int32_t skinID, std::string_view part) {
  return App::MainService<App::FileSystem>().LoadTemplateAsync(fmt::format(_SkinPath, skinID, part));
}

Task<std::shared_ptr<SceneObject>> LoadOrFallBack(std::int32_t skinID, std::string part) {
  try {
    co_return co_await Load(skinID, part);
  } catch (const std::exception&) {
    // A skin brings only the parts in which it differs.
  }
  // Stands outside the handler because co_await is not allowed in one. An error from this second
  // load goes to the caller.
  co_return co_await Load(kDefaultSkin, part);
}

}  // namespace

Task<> SkinGM::SkinBase::Init(std::uint8_t pID, std::int32_t skinID, int layer) {
  // Keeps the part alive across the wait, even if SkinGM has dropped it meanwhile.
  const auto self = shared_from_this();
  _PID = pID;
  LoadTask = LoadOrFallBack(skinID, std::string(_SkinType()));
  const auto source = co_await LoadTask;
  SkinObject = Host::Instantiate(*source);
  SkinObject->SetLayerOfTree(layer);
  SetUp();
}

Task<> SkinGM::SkinBase::Init(std::uint8_t pID, std::int32_t skinID, int layer, Host::Ref<SceneObject> followNode) {
  const auto self = shared_from_this();
  co_await Init(pID, skinID, layer);
  if (followNode) {
    SkinObject->SetParent(followNode.Get());
    SkinObject->SetLocalPosition({});
  } else {
    Dispose();
  }
}

Task<> SkinGM::SkinBase::DisposeAsync() {
  const auto self = shared_from_this();
  try {
    if (LoadTask) co_await LoadTask;
  } catch (const std::exception&) {
    // `Init` has reported it.
  }
  // Init waits for the same load and may resume after this; the frame gives it time to make the
  // object that Dispose destroys.
  co_await Host::NextFrame();
  Dispose();
}

void SkinGM::SkinBase::Dispose() const {
  if (SkinObject) SkinObject->Destroy();
}

void SkinGM::SkinBase::FollowPlayer() const {
  if (PlayerNodes::Running != nullptr) PlayerNodes::Running->AddFollowPlayerObject(_PID, *SkinObject);
}

void SkinGM::SkinBase::Show(bool isOn) const {
  if (SkinObject) SkinObject->SetActive(isOn);
}
