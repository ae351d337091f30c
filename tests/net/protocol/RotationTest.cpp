/*
 * Checks quaternions, matrices and transforms against worked values and against one another.
 * Comparisons with `Close` forgive rounding but not a flipped sign, so a quaternion must come out
 * with the expected sign even though q and -q turn alike. `kTiedHalfTurn` serves two tests,
 * because its tied diagonal reveals which element a conversion follows. The later tests combine
 * the pieces: composed matrices are taken apart again, a camera is projected, and a transform is
 * moved step by step.
 */
#include <gmock/gmock.h>

#include <limits>

#include "net/protocol/Close.h"
#include "net/protocol/Matrix3x3.h"
#include "net/protocol/NTransform.h"

namespace Net {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

// The sine and cosine of 45 degrees. A quaternion holds half the angle, so `quarterY` is a turn of
// 90 degrees.
constexpr float kHalfRoot = 0.70710678f;

TEST(Quaternion, MatchesWorkedValues) {
  const Quaternion identity = Quaternion::identity();
  const Quaternion quarterY(0, kHalfRoot, 0, kHalfRoot);
  // Products are not normalized: for (1, 2, 3, 4) and (5, 6, 7, 8), w is 32 - 5 - 12 - 21 = -6.
  // Directions that settle no rotation, being zero or parallel to up, give identity. Interpolating
  // towards `-quarterY` takes the short way round, so a third of the way is 30 degrees about +y,
  // with y = sin 15 = 0.258819.
  const std::pair<Quaternion, Quaternion> cases[] = {
      {Quaternion::Euler(0, 90, 0), quarterY},
      {Quaternion::Euler(90, 90, 0), {0.5f, 0.5f, -0.5f, 0.5f}},
      {Quaternion::Euler(90, 0, 90), {0.5f, -0.5f, 0.5f, 0.5f}},
      {Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8), {24, 48, 48, -6}},
      {Quaternion::Multiply({1, 2, 3, 4}, {5, 6, 7, 8}), {24, 48, 48, -6}},
      {Quaternion::Inverse({0, 2, 0, 0}), {0, -0.5f, 0, 0}},
      {Quaternion::Normalize({0, 0, 1e-6f, 0}), identity},
      {Quaternion::FromToRotation({0, 0, 3}, {2, 0, 0}), quarterY},
      {Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}), {0, 1, 0, 0}},
      {Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}), {0, -1, 0, 0}},
      {Quaternion::FromToRotation({}, {1, 0, 0}), identity},
      {Quaternion::LookRotation({2, 0, 0}, Vector3::up()), quarterY},
      {Quaternion::LookRotation(Vector3::back(), Vector3::up()), {0, 1, 0, 0}},
      {Quaternion::LookRotation({}, Vector3::up()), identity},
      {Quaternion::LookRotation(Vector3::up(), Vector3::up()), identity},
      {Quaternion::Slerp(identity, -quarterY, 1 / 3.0f), {0, 0.258819f, 0, 0.965926f}},
      {Quaternion::Slerp(quarterY, quarterY, 0.3f), quarterY},
      {Quaternion::Lerp(identity, -quarterY, 0.5f), {0, 0.382683f, 0, 0.923880f}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(Close(cases[i].first, cases[i].second)) << "case " << i;
  EXPECT_TRUE(Close(quarterY * Vector3::forward(), Vector3::right()));
  EXPECT_NEAR(Quaternion::Angle(identity, quarterY), 90, 1e-3f);
  // Exactly 0 is required, even if rounding leaves the dot product slightly off 1.
  EXPECT_EQ(Quaternion::Angle(quarterY, quarterY), 0);
}

TEST(Quaternion, IsExactAmongItsOwnAndTolerantOfTheEngines) {
  // 1.0000001f is the next float above 1, so a single step already makes two of our own
  // quaternions differ, while the comparison with the host's type allows it.
  EXPECT_TRUE(Quaternion::identity() != Quaternion(0, 0, 0, 1.0000001f));
  EXPECT_TRUE(Quaternion::identity() == (Host::Quaternion{0, 0, 0, 1.0000001f}));
  // The tolerance does not extend to the opposite sign, although both stand for no rotation.
  EXPECT_TRUE((Host::Quaternion{0, 0, 0, -1}) != Quaternion::identity());
  EXPECT_THAT([] { Quaternion()[4] = 1; }, ThrowsMessage<IndexOutOfRangeError>(StrEq("Invalid Quaternion index!")));
}

TEST(Quaternion, GivesItsEulerAnglesBack) {
  // Angles come back between 0 and 360, so -30 becomes 330. At a pitch of 90 or -90, yaw and roll
  // turn about the same line and cannot be told apart: everything goes into yaw and roll becomes
  // 0, giving 70 - 30 = 40 looking down and 70 + 30 = 100 looking up.
  const std::pair<Vector3, Vector3> cases[] = {{{30, 200, 45}, {30, 200, 45}},
                                               {{-30, -10, 0}, {330, 350, 0}},
                                               {{90, 70, 30}, {90, 40, 0}},
                                               {{-90, 70, 30}, {270, 100, 0}}};
  for (const auto& [given, expected] : cases) {
    // `Euler` takes degrees but `QuaternionToEuler` returns radians, hence the conversion of the
    // expected value.
    EXPECT_TRUE(Close(Quaternion::QuaternionToEuler(Quaternion::Euler(given)), Mathf::Deg2Rad(expected)));
  }
}

/// A rotation given by its upper-left block, row by row.
Matrix4x4 Block(const std::array<std::array<float, 3>, 3>& rows) {
  Matrix4x4 m = Matrix4x4::identity();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m(r, c) = rows[r][c];
  }
  return m;
}

// The half turn about (0, 1, -1)/sqrt(2), whose diagonal (-1, 0, 0) ties.
const Matrix4x4 kTiedHalfTurn = Block({{{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}});

TEST(Quaternion, FromAMatrixWhoseDiagonalTies) {
  // m00 leads when it is at least each of the others, else m11 when it exceeds m22, else m22.
  constexpr float third = 1.0f / 3, twoThirds = 2.0f / 3;
  // The component of the leading element comes out positive, which fixes the sign of the whole
  // result. In the first case the diagonal is (-1, 0, 0): m11 does not exceed m22, so m22 leads, z
  // is positive and y negative.
  const struct {
    const char* name;
    Matrix4x4 matrix;
    Quaternion expected;
  } cases[] = {
      {"m11 = m22 > m00", kTiedHalfTurn, {0, -kHalfRoot, kHalfRoot, 0}},
      {"m00 = m11 > m22", Block({{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}), {kHalfRoot, kHalfRoot, 0, 0}},
      {"m00 = m22 > m11", Block({{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}}), {kHalfRoot, 0, kHalfRoot, 0}},
      {"all 0, a third of a turn", Block({{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}), {0.5f, 0.5f, 0.5f, 0.5f}},
      {"all -1/3, a half turn",
       Block({{{-third, twoThirds, twoThirds}, {twoThirds, -third, twoThirds}, {twoThirds, twoThirds, -third}}}),
       {0.57735026f, 0.57735032f, 0.57735032f, 0}},
      {"m22 alone", Block({{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}), {0, 0, 1, 0}},
  };
  for (const auto& [name, matrix, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Close(Quaternion::CreateFromRotationMatrix(matrix), expected));
  }
}

TEST(Quaternion, EveryReadingOfAMatrixLetsTheSameElementLead) {
  const Quaternion expected(0, -kHalfRoot, kHalfRoot, 0);
  // `forward` of a matrix is its negated third column, so `back` passes the column itself.
  EXPECT_TRUE(Close(Quaternion(kTiedHalfTurn.right(), kTiedHalfTurn.up(), kTiedHalfTurn.back()), expected));
  Vector3 scale;
  Quaternion rotation;
  Vector3 translation;
  kTiedHalfTurn.Decompose(scale, rotation, translation);
  EXPECT_TRUE(Close(rotation, expected));
  EXPECT_TRUE(Close(Matrix4Utils::GetRotation(kTiedHalfTurn), expected));
  NTransform transform;
  transform.matrix = kTiedHalfTurn;
  EXPECT_TRUE(Close(transform.rotation(), expected));

  // The 3x3 form keeps m11 in the lead on that tie.
  Matrix3x3 block;
  block.SetOrthoNormalBasis(kTiedHalfTurn.right(), kTiedHalfTurn.up(), kTiedHalfTurn.back());
  // The same rotation with the opposite sign: with m11 leading, y is the positive component.
  EXPECT_TRUE(Close(Quaternion::MatrixToQuaternion(block), -expected));
}

TEST(Matrix4x4, KeepsItsElementsColumnByColumn) {
  Matrix4x4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  // The constructor takes its values row by row, but a single index runs down the columns, so
  // element 1 is the first of the second row.
  EXPECT_EQ(m[1], 4);
  EXPECT_EQ(m(1, 2), 6);
  EXPECT_TRUE(m.GetColumn(3).Equals({3, 7, 11, 15}));
  m.SetForward({1, 2, 3});
  // The third column receives the direction negated, and its last element, 14, is left alone.
  EXPECT_EQ(m.ToString("F0"), "0\t1\t-1\t3\n4\t5\t-2\t7\n8\t9\t-3\t11\n12\t13\t14\t15\n");
  EXPECT_FALSE(m.isIdentity());
  EXPECT_TRUE(Matrix4x4::Scale(Vector3::one()).isIdentity());
}

TEST(Matrix4x4, RefusesABadIndexBeforeItWrites) {
  Matrix4x4 m = Matrix4x4::identity();
  const auto refusal = [](const char* text) { return ThrowsMessage<IndexOutOfRangeError>(StrEq(text)); };
  EXPECT_THAT([&] { m.SetRow(4, Vector4::one()); }, refusal("Invalid row index!"));
  EXPECT_THAT([&] { m.SetColumn(-1, Vector4::one()); }, refusal("Invalid matrix index!"));
  EXPECT_THAT([&] { (void)m.GetColumn(4); }, refusal("Invalid column index!"));
  // None of the refused writes may have changed an element before throwing.
  EXPECT_TRUE(m.Equals(Matrix4x4::identity()));
  EXPECT_THROW(Matrix3x3().Set(0, 3, 1), IndexOutOfRangeError);
}

TEST(Matrix4x4, ComposesInvertsAndDecomposes) {
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  const Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, turn, {2, 3, 4});
  // Scale comes first, giving (2, 3, 4); the turn takes that to (4, 3, -2); the translation adds
  // 10 to x. `MultiplyVector` leaves the translation out.
  EXPECT_TRUE(Close(m.MultiplyPoint3x4({1, 1, 1}), {14, 3, -2}));
  EXPECT_TRUE(Close(m.MultiplyVector({1, 1, 1}), {4, 3, -2}));
  EXPECT_NEAR(m.Determinant(), 24, 1e-4f);

  const Matrix4x4 general(2, 1, 0, 3, -1, 4, 2, 0, 5, 0, 1, 1, 1, 2, 3, 7);
  EXPECT_TRUE(CloseMatrix(Matrix4x4::Multiply(general, general.inverse()), Matrix4x4::identity()));
  // The last row makes w = 1 + 7 = 8, and the point (5, -1, 6) is divided by it.
  EXPECT_TRUE(Close(general.MultiplyPoint({1, 0, 0}), {0.625f, -0.125f, 0.75f}));

  Vector3 scale;
  Quaternion rotation;
  Vector3 translation;
  m.Decompose(scale, rotation, translation);
  EXPECT_TRUE(Close(scale, {2, 3, 4}) && Close(rotation, turn) && Close(translation, {10, 0, 0}));
}

TEST(Matrix4x4, EveryWayToMakeARotationAgrees) {
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  const Matrix4x4 byAxes =
      Matrix4x4::CreateRotationY(0.3f) * Matrix4x4::CreateRotationX(0.5f) * Matrix4x4::CreateRotationZ(0.7f);
  EXPECT_TRUE(CloseMatrix(Matrix4x4::CreateFromYawPitchRoll(0.3f, 0.5f, 0.7f), byAxes));
  // The axis has length 2 and still gives a plain rotation, so the caller need not normalize it.
  EXPECT_TRUE(CloseMatrix(Matrix4x4::CreateFromAxisAngle({2, 0, 0}, 0.5f), Matrix4x4::CreateRotationX(0.5f)));
}

TEST(Matrix4x4, ACameraSeesItsTargetInTheMiddle) {
  const Matrix4x4 view = Matrix4x4::CreateLookAt({5, 1, 0}, {0, 1, 0}, Vector3::up());
  // The view acts before the projection. The point lies 5 in front of the camera, so its depth is
  // (5 - 1) / (9 - 1) = 0.5, and it is 1 above the target, which is the top edge of a view 2 high.
  EXPECT_TRUE(Close((Matrix4x4::CreateOrthographic(4, 2, 1, 9) * view).MultiplyPoint({0, 2, 0}), {0, 1, 0.5f}));
}

TEST(NTransform, KeepsAHalfTurnAboutAnyAxis) {
  for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward(), Vector3(1, -2, 2) / 3}) {
    NTransform transform({}, Quaternion(Mathf::PI, axis));
    transform.SetPosition({1, 2, 3});
    // A half turn about a unit axis a takes v to 2(a·v)a - v; for v = up, a·v is `axis.y`. At this
    // angle w is 0, so the rotation has to be recovered from the other three components.
    EXPECT_TRUE(Close(transform.up(), axis * (2 * axis.y) - Vector3::up()));
    EXPECT_TRUE(Close(transform.right(), axis * (2 * axis.x) - Vector3::right()));
    EXPECT_GE(transform.rotation().w, 0);
  }
}

TEST(NTransform, MovesAndTurnsInEitherSpace) {
  NTransform transform;
  transform.Rotate(0, 90, 0);
  transform.Translate(0, 0, 1);
  transform.Translate({0, 0, 2}, Host::Space::World);
  // After the turn the transform's own z points along world x, so the first step leads to (1, 0,
  // 0); the second follows world z.
  EXPECT_TRUE(Close(transform.position(), {1, 0, 2}));

  NTransform other = transform;
  transform.Rotate(90, 0, 0);
  other.Rotate(90, 0, 0, Host::Space::World);
  EXPECT_TRUE(Close(transform.forward(), Vector3::down()));
  // The forward direction already lies on the world x axis, so turning about that axis leaves it
  // where it is and moves just the up direction.
  EXPECT_TRUE(Close(other.forward(), Vector3::right()) && Close(other.up(), Vector3::forward()));

  transform.LookAt({1, 0, -5});
  EXPECT_TRUE(Close(transform.forward(), Vector3::back()) && Close(transform.position(), {1, 0, 2}));
}

TEST(NTransform, AbsorbsNaN) {
  NTransform transform({1, 2, 3}, Quaternion::identity());
  // m13 is the y of the position and m21 belongs to the rotation block. The damaged position
  // coordinate alone reads as 0, but one bad rotation element turns the whole rotation into the
  // zero quaternion, not identity.
  transform.matrix.m13 = transform.matrix.m21 = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(transform.position().Equals({1, 0, 3}));
  EXPECT_TRUE(transform.rotation() == Quaternion::zero);
}

}  // namespace
}  // namespace Net
