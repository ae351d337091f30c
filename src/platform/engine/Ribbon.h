#pragma once

#include <deque>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ramp.h"
#include "platform/math/Vector.h"

namespace Host {

/// A strip along a path that faces the camera. The gradient and the curve run from the path's first point to its last.
class Ribbon : public Component {
 public:
  /// In world space.
  [[nodiscard]] virtual std::vector<Vector3> Path() const = 0;

  Gradient colorGradient;

  /// Multiplies `width`.
  Curve widthCurve;
  float width = 1;
  Material material{.lit = false};
};

class LineRenderer : public Ribbon {
 public:
  [[nodiscard]] std::vector<Vector3> Path() const override;

  /// Throws `ArgumentOutOfRangeError` for a point that the line does not have.
  void SetPoint(int index, const Vector3& point);

  std::vector<Vector3> points{{}, kForward};

  /// Otherwise the points are in the object's own space.
  bool worldSpace = true;
};

/// The way that its object came lately, from the object back.
class TrailRenderer : public Ribbon {
 public:
  [[nodiscard]] std::vector<Vector3> Path() const override;

  float lifetimeSeconds = 0.5f;

  /// The least distance between two recorded points.
  float spacing = 0.1f;

 protected:
  void OnLateFrame() override;
  void OnDisable() override { marks_.clear(); }

 private:
  struct Mark {
    Vector3 position;
    Duration time;
  };

  std::deque<Mark> marks_;
};

void Describe(Reflect::TypeBuilder<Ribbon>& type);
void Describe(Reflect::TypeBuilder<LineRenderer>& type);
void Describe(Reflect::TypeBuilder<TrailRenderer>& type);

}  // namespace Host
