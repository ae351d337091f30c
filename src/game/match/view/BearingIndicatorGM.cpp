/*
 * Keeps one line object for each pair of nodes and moves its two ends whenever OnUpdate is called.
 * Lines enter the map only after their template has loaded, and Clear_IndicatorInfos destroys
 * those that are in it.
 */
#include "game/match/view/BearingIndicatorGM.h"

#include "platform/app/FileSystem.h"

using Host::Ref;
using Host::SceneObject;
using Host::Vector3;

namespace {

constexpr const char* kLineTemplate = "Assets/Res/特效/Line.prefab";

}  // namespace

Host::Task<> BearingIndicatorGM::Add_IndicatorInfo(Ref<SceneObject> follow, Ref<SceneObject> target, int colorIndex) {
  const auto source = co_await App::MainService<App::FileSystem>().LoadTemplateAsync(kLineTemplate);
  // Looked up after the load, so no reference into the style list is held while waiting; a bad
  // index therefore fails the task, not the call.
  const ParameterTemplates& style = Style(colorIndex);
  if (!source->Get<Host::LineRenderer>()) throw NullReferenceError("The indicator's template has no LineRenderer.");

  SceneObject& object = Host::Instantiate(*source, &Owner());
  object.SetLocalPosition({});
  const auto line = object.Get<Host::LineRenderer>();
  line->colorGradient = style._Color;
  line->widthCurve = style._AnimationCurve;
  _IndicatorInfos.emplace(line, IndicatorInfo{follow, target, style});
}

void BearingIndicatorGM::OnUpdate() {
  for (const auto& [line, info] : _IndicatorInfos) {
    if (!line) continue;
    if (info._Follow && info._PointAim) {
      line->SetPoint(0, info._Follow->Position());
      line->SetPoint(1, info._PointAim->Position());
    } else {
      // Nothing here enables the line again; its entry stays until the lines are cleared.
      line->SetEnabled(false);
    }
  }
}

void BearingIndicatorGM::Clear_IndicatorInfos() {
  for (const auto& [line, info] : std::exchange(_IndicatorInfos, {})) {
    if (line) line->Owner().Destroy();
  }
}

Vector3 BearingIndicatorGM::GetBetweenPoint(const Vector3& start, const Vector3& end, float percent) {
  // From (0, 0, 0) to (10, 0, 0), 0.25 gives (2.5, 0, 0).
  return start + Normalized(end - start) * (Distance(start, end) * percent);
}

const ParameterTemplates& BearingIndicatorGM::Style(int index) const {
  if (index < 0 || index >= std::ssize(_ParameterTemplates)) throw IndexOutOfRangeError();
  return _ParameterTemplates[index];
}
