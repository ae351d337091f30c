#pragma once

#include <map>
#include <vector>

#include "net/client/components/SingleCase.h"
#include "platform/engine/Ribbon.h"

/// The style of a line, from its start to its end.
struct ParameterTemplates {
  Host::Gradient _Color;
  /// The width.
  Host::Curve _AnimationCurve;
  float _Length = 0;

  static void Describe(Reflect::TypeBuilder<ParameterTemplates>& type);
};

struct IndicatorInfo {
  Host::Ref<Host::SceneObject> _Follow;
  Host::Ref<Host::SceneObject> _PointAim;
  ParameterTemplates _ParameterTemplates;
};

/// Draws straight lines between moving objects, to show the player where to go.
class BearingIndicatorGM : public Net::Component::SingleCase<BearingIndicatorGM> {
 public:
  /// The line appears once its template has loaded. Nobody has to keep the task; a failure is then logged.
  Host::Task<> Add_IndicatorInfo(Host::Ref<Host::SceneObject> follow, Host::Ref<Host::SceneObject> target,
                                 int colorIndex);

  /// Moves the ends of every line to its objects. A line that has lost one of them is hidden.
  void OnUpdate();

  /// A line that is still loading appears all the same.
  void Clear_IndicatorInfos();

  [[nodiscard]] const Host::Gradient& Get_ColorGradient(int colorIndex) const { return Style(colorIndex)._Color; }

  /// `percent` is 0 at `start` and 1 at `end`.
  [[nodiscard]] static Host::Vector3 GetBetweenPoint(const Host::Vector3& start, const Host::Vector3& end,
                                                     float percent);

  static void Describe(Reflect::TypeBuilder<BearingIndicatorGM>& type);

  /// The match uses 0 and 1 from a red and a blue player to the ball, and 3 and 4 from the ball to their goals. An
  /// index outside this list raises `IndexOutOfRangeError`.
  std::vector<ParameterTemplates> _ParameterTemplates;

 private:
  [[nodiscard]] const ParameterTemplates& Style(int index) const;

  std::map<Host::Ref<Host::LineRenderer>, IndicatorInfo> _IndicatorInfos;
};
