#pragma once

#include <memory>
#include <string>

#include "platform/app/Core.h"
#include "platform/app/Pipeline.h"
#include "platform/engine/Canvas.h"
#include "platform/reflect/Describe.h"

namespace App {

/// The component at the root of a page's template, beside its canvas.
class UiPage final : public Host::Component {
 public:
  /// The layer's place in the order of layers; 0 is the usual one, and higher ones belong in front.
  int sortingLayer = 0;
};

void Describe(Reflect::TypeBuilder<UiPage>& type);

/// A page on its way to being open. Each step of the pipeline fills in more of it.
struct UiEntity {
  std::string path;
  std::shared_ptr<Host::SceneObject> pageTemplate;
  Host::Ref<Host::SceneObject> object;
  Host::Ref<Host::Canvas> canvas;
  Host::Ref<UiPage> page;
};

/// Opens pages of the user interface from templates in the virtual file system. Destroying a page's object closes it.
class UiKit final : public Service {
 public:
  static constexpr const char* kLoadStep = "xUIKit_LoadPrefab";
  static constexpr const char* kCreateStep = "xUIKit_Instantiate";
  static constexpr const char* kFinishStep = "xUIKit_Finish";

  UiKit();

  [[nodiscard]] std::string_view Name() const override { return "UiKit"; }

  /// Gives the page's object, or none when a step turned the request down. Fails for a template that cannot be loaded
  /// or whose root lacks a canvas or a `UiPage`.
  Host::Task<Host::Ref<Host::SceneObject>> OpenAsync(std::string path);

  Pipeline<UiEntity> openPipeline;
};

}  // namespace App
