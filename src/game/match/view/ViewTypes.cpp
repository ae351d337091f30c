#include "game/match/view/ViewTypes.h"

#include "game/match/view/BearingIndicatorGM.h"
#include "game/match/view/CameraTarget.h"
#include "platform/engine/EngineTypes.h"

using Reflect::TypeBuilder;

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

void RegisterViewTypes() {
  Audio::RegisterAudioTypes();
  Reflect::Register<CameraTarget, BearingIndicatorGM>("Match");
}
