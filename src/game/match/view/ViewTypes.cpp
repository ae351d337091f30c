/*
 * Describes the view's components to the reflection system and registers them. Each Describe gives
 * a type its name, base and exposed members, and RegisterViewTypes at the end is the single entry
 * that names the component types to register. A member that is not listed in its Describe is not
 * part of the description, and a component missing from both lists at the end is not registered
 * here.
 */
#include "game/match/view/ViewTypes.h"

#include "game/match/view/BearingIndicatorGM.h"
#include "game/match/view/CameraTarget.h"
#include "game/match/view/DebugUI.h"
#include "game/match/view/LACanvas.h"
#include "game/match/view/LAItemNodeGM.h"
#include "game/match/view/PingView.h"
#include "game/match/view/PlayersShow.h"
#include "game/match/view/PlayersShowGM.h"
#include "platform/engine/EngineTypes.h"

using Reflect::Scripted;
using Reflect::TypeBuilder;

// Described as a Record, a plain group of fields without a component base, unlike the LiveClass
// types around it. The strings are the names the description carries, so renaming the C++ member
// alone does not change them.
void CameraCfg::Describe(TypeBuilder<CameraCfg>& type) {
  type.Record("CameraCfg").Field("Offset", &CameraCfg::Offset).Field("RotationAngle", &CameraCfg::RotationAngle);
}

void CameraTarget::Describe(TypeBuilder<CameraTarget>& type) {
  type.LiveClass("CameraTarget")
      .Base<Host::Component>()
      .Field("Target", &CameraTarget::Target)
      .Field("_Lerp", &CameraTarget::_Lerp)
      .Field("_CameraCfgs", &CameraTarget::_CameraCfgs);
}

void ParameterTemplates::Describe(TypeBuilder<ParameterTemplates>& type) {
  type.Record("ParameterTemplates")
      .Field("_Color", &ParameterTemplates::_Color)
      .Field("_AnimationCurve", &ParameterTemplates::_AnimationCurve)
      .Field("_Length", &ParameterTemplates::_Length);
}

void BearingIndicatorGM::Describe(TypeBuilder<BearingIndicatorGM>& type) {
  type.LiveClass("BearingIndicatorGM")
      .Base<Host::Component>()
      .Field("_ParameterTemplates", &BearingIndicatorGM::_ParameterTemplates);
}

void PingView::Describe(TypeBuilder<PingView>& type) { type.LiveClass("PingView").Base<Host::Component>(); }

void DebugUI::Describe(TypeBuilder<DebugUI>& type) {
  type.LiveClass("DebugUI").Base<Host::Component>().Method("AddCount", &DebugUI::AddCount);
}

// Instance is a variable here, so two small lambdas serve as its getter and setter. They need no
// capture because it is static. The setter takes its reference by value and moves it into the
// variable.
void LACanvas::Describe(TypeBuilder<LACanvas>& type) {
  const auto instance = [] { return Instance; };
  const auto setInstance = [](Host::Ref<LACanvas> value) { Instance = std::move(value); };
  type.LiveClass("LACanvas", Scripted())
      .Base<Host::Component>()
      .StaticProperty("Instance", instance, setInstance)
      .Method("RegisterLayerItems", &LACanvas::RegisterLayerItems)
      .Method("WriteOffLayerItems", &LACanvas::WriteOffLayerItems)
      .Method("GetLaNode", &LACanvas::GetLaNode);
}

void LAItemNodeGM::Describe(TypeBuilder<LAItemNodeGM>& type) { type.LiveClass("LAItemNodeGM").Base<Host::Component>(); }

void PlayersShow::Describe(TypeBuilder<PlayersShow>& type) { type.LiveClass("PlayersShow").Base<Host::Component>(); }

// The nullptr in the place of the setter leaves Instance readable but not assignable through
// reflection, in contrast to LACanvas.
void PlayersShowGM::Describe(TypeBuilder<PlayersShowGM>& type) {
  type.LiveClass("PlayersShowGM", Scripted())
      .Base<Host::Component>()
      .StaticProperty("Instance", Instance, nullptr)
      .Method("Init", &PlayersShowGM::Init)
      .Method("OnOffPlayersShow", &PlayersShowGM::OnOffPlayersShow)
      .Method("InitSkinShow", &PlayersShowGM::InitSkinShow)
      .Method("Get_CameraRenderTexture", &PlayersShowGM::Get_CameraRenderTexture)
      .Method("Get_SkinCameraCameraRenderTextures", &PlayersShowGM::Get_SkinCameraCameraRenderTextures);
}

// Brings in the audio and pointer helper types as well, so a caller does not register those
// separately.
void RegisterViewTypes() {
  Audio::RegisterAudioTypes();
  RegisterPointerHelperTypes();
  Reflect::Register<CameraTarget, BearingIndicatorGM, PingView, DebugUI>("Match");
  Reflect::Register<LACanvas, LAItemNodeGM, PlayersShow, PlayersShowGM>("Match");
}
