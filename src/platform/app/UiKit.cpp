/*
 * Opens a page by sending one `UiEntity` through the steps load, create and finish. The order
 * matters, since a step reads what an earlier one stored in the entity. Steps that an application
 * adds run in the same chain and can end it by answering false.
 */
#include "platform/app/UiKit.h"

#include "platform/app/FileSystem.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Scene.h"

namespace App {
namespace {

Host::Task<bool> Load(UiEntity& entity) {
  entity.pageTemplate = co_await MainService<FileSystem>().LoadTemplateAsync(entity.path);
  // Checked before anything is instantiated, so a bad template leaves no object behind.
  if (!entity.pageTemplate->Get<Host::Canvas>() || !entity.pageTemplate->Get<UiPage>()) {
    throw FormatError(entity.path + " is not a page: its root needs a canvas and an App.UiPage.");
  }
  co_return true;
}

Host::Task<bool> Create(UiEntity& entity) {
  entity.object = Host::Instantiate(*entity.pageTemplate);
  co_return true;
}

Host::Task<bool> Finish(UiEntity& entity) {
  entity.canvas = entity.object->Get<Host::Canvas>();
  entity.page = entity.object->Get<UiPage>();
  co_return true;
}

}  // namespace

UiKit::UiKit() {
  using Step = Pipeline<UiEntity>::Step;
  for (const Step& step : {Step{kLoadStep, Load}, Step{kCreateStep, Create}, Step{kFinishStep, Finish}}) {
    openPipeline.Append(std::make_shared<const Step>(step));
  }
}

Host::Task<Host::Ref<Host::SceneObject>> UiKit::OpenAsync(std::string path) {
  const auto entity = std::make_shared<UiEntity>();
  entity->path = std::move(path);
  const bool passed = co_await openPipeline.Run(entity);
  if (passed) co_return entity->object;
  // A step after `Create` may have refused, and by then the page's object exists and has to go.
  if (entity->object) entity->object->Destroy();
  co_return nullptr;
}

void Describe(Reflect::TypeBuilder<UiPage>& type) {
  type.LiveClass("App.UiPage").Base<Host::Component>().Field("sortingLayer", &UiPage::sortingLayer);
}

}  // namespace App
