#include "net/client/components/UIPanelInit.h"

#include <fmt/core.h>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/reflect/Boxed.h"

namespace Net::Component {
namespace {

void CallInit(Host::Component& component) {
  const Boxed target = Reflect::Borrow(component);
  for (const auto& method : target.GetType()->Methods()) {
    if (method->Name() != "Init" || method->IsStatic() || !method->GetSignature().parameters.empty()) continue;
    try {
      method->Invoke(target, {});
    } catch (const std::exception& error) {
      Host::Log::Info(fmt::format("错误物体名称:{} : {}", component.Owner().name, error.what()));
    }
  }
}

}  // namespace

void UIPanelInit::OnWake() {
  auto trees = Host::Scene::Current().Roots();
  for (const auto& tree : Host::Assets::Current().LoadedTemplates()) trees.push_back(tree);
  for (const auto& tree : trees) {
    for (const auto& component : tree->GetAllInTree<Host::Component>(Host::Search::IncludeInactive))
      CallInit(*component);
  }
}

}  // namespace Net::Component
