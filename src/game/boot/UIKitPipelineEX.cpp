/*
 * Extends the page-opening pipeline by inserting one step behind the load step, which hides the
 * template, and one behind the finish step, which raises the canvas order.
 */
#include "game/boot/UIKitPipelineEX.h"

#include "platform/app/UiKit.h"
#include "platform/engine/SceneObject.h"

namespace {

using Pipeline = App::Pipeline<App::UiEntity>;

Host::Task<bool> HideTemplate(App::UiEntity& entity) {
  entity.pageTemplate->SetActive(false);
  co_return true;
}

Host::Task<bool> SetSortingLayer(App::UiEntity& entity) {
  // Added to the canvas's own order, not replacing it: layer 2 with an order of 5 gives 2005.
  entity.canvas->sortingOrder += entity.page->sortingLayer * UIKitPipelineEX::kOrdersPerLayer;
  co_return true;
}

}  // namespace

void UIKitPipelineEX::OnInit(App::Core& core) {
  const auto hide = std::make_shared<const Pipeline::Step>(Pipeline::Step{"预制默认设为隐藏", HideTemplate});
  const auto sort = std::make_shared<const Pipeline::Step>(Pipeline::Step{"SetSortingLayer", SetSortingLayer});
  core.Get<App::UiKit>().openPipeline.Walk([&](Pipeline::Cursor& cursor) {
    if (cursor.Current().name == App::UiKit::kLoadStep) cursor.InsertAfter(hide);
    if (cursor.Current().name == App::UiKit::kFinishStep) cursor.InsertAfter(sort);
    return true;
  });
}
