/*
 * Base for the view tests: it runs an engine with the view types, asset roots and file system in
 * place, and offers helpers that put objects into the scene.
 */
#pragma once

#include <gmock/gmock.h>

#include "game/match/view/ViewTypes.h"
#include "platform/app/FileSystem.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "support/TestEngine.h"

// Takes integers as well as floats and compares by distance, so an error of less than 0.001 in
// total passes.
MATCHER_P3(IsAt, x, y, z, "") {
  *result_listener << "which is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
  return Distance(arg, Host::Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}) < 1e-3F;
}

/// An engine with the example's assets, behind any that the test writes. An error that is logged and not taken fails
/// the test.
class ViewFixture : public testing::Test, public Testing::TestEngine {
 protected:
  ViewFixture() {
    // Scene files name their components, so the types have to be registered before `Make` or
    // `Load` reads one.
    RegisterViewTypes();
    Host::Assets::Current().SetRoots({folder / "built-in", ARENA_ASSETS});
    App::Core::Create().Add<App::FileSystem>();
  }

  void TearDown() override { EXPECT_THAT(log.TakeErrors(), testing::IsEmpty()); }

  static Host::SceneObject& Make(std::string_view json) {
    return Host::Instantiate(*Host::ParseSceneFile(json, "Made"));
  }

  static Host::SceneObject& Load(const std::string& path) {
    return Host::Instantiate(*Host::Assets::Current().LoadTemplate(path));
  }

  static Host::SceneObject& NodeAt(const Host::Vector3& position) {
    Host::SceneObject& node = Host::SceneObject::Create("Node");
    node.SetPosition(position);
    return node;
  }
};
