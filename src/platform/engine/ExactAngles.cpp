#include "platform/engine/ExactAngles.h"

#include <cmath>
#include <numbers>

namespace Host::Exact {
namespace {

/// The power series of the cosine (`first` 0) or the sine (1); within 45 degrees its error is below 1e-15.
float Series(double radians, int first) {
  double term = first == 0 ? 1 : radians;
  double sum = 0;
  for (int power = first; power < 18; power += 2) {
    sum += term;
    term *= -radians * radians / ((power + 1) * (power + 2));
  }
  return static_cast<float>(sum);
}

Quaternion About(const Vector3& axis, float degrees) {
  const Vector2 half = UnitCircle(degrees / 2.0);
  return {axis.x * half.y, axis.y * half.y, axis.z * half.y, half.x};
}

}  // namespace

Vector2 UnitCircle(double degrees) {
  // The remainder and the rounding are exact operations in every library.
  const double turned = std::isfinite(degrees) ? std::fmod(degrees, 360) + 360 : 0;
  const int quarters = static_cast<int>(std::round(turned / 90));
  const double radians = (turned - 90.0 * quarters) * (std::numbers::pi / 180);
  Vector2 point{Series(radians, 0), Series(radians, 1)};
  for (int quarter = 0; quarter < quarters % 4; ++quarter) point = {0 - point.y, point.x};
  return point;
}

Quaternion FromEuler(const Vector3& degrees) {
  return About(kUp, degrees.y) * About(kRight, degrees.x) * About(kForward, degrees.z);
}

}  // namespace Host::Exact
