/*
 * Chooses the serializer of the network client from a scene setting. On waking, the component
 * finds the ClientManager on its own object and adds the adapter that `type` selects to that
 * manager's client.
 */
#include "game/shell/SerializeAdapter.h"

#include "game/shell/ClientManager.h"
#include "platform/engine/EngineTypes.h"
#include "serialization/adapters/SerializeAdapters.h"

namespace Net::Component {
namespace {

std::shared_ptr<Share::IAdapter> MakeAdapter(SerializeAdapterType type) {
  switch (type) {
    case SerializeAdapterType::PB_JSON_FAST:
      return std::make_shared<Adapter::SerializeFastAdapter>();
    case SerializeAdapterType::Binary:
      return std::make_shared<Adapter::SerializeAdapter>();
    case SerializeAdapterType::Binary2:
      return std::make_shared<Adapter::SerializeAdapter2>();
    case SerializeAdapterType::Binary3:
      return std::make_shared<Adapter::SerializeAdapter3>();
    // Default, like a number outside the enum, gives no adapter, and OnWake then leaves the client
    // as it is.
    default:
      return nullptr;
  }
}

}  // namespace

void SerializeAdapter::OnWake() {
  // A second component destroys its object and returns here, before it can add another adapter.
  if (instance && instance.Get() != this) return Owner().Destroy();
  instance = this;
  const auto manager = Owner().Get<ClientManager>();
  if (!manager) throw InvalidOperationError("A SerializeAdapter needs a ClientManager on its own object.");
  // client() creates the client if there is none yet, so the manager's protocol, throwException
  // and debugRpc must be set before this runs.
  if (const auto adapter = MakeAdapter(type)) manager->client()->AddAdapter(adapter);
}

void Describe(Reflect::TypeBuilder<SerializeAdapterType>& type) {
  type.Enum("Net.Component.SerializeAdapterType")
      .Enumerator("Default", SerializeAdapterType::Default)
      .Enumerator("PB_JSON_FAST", SerializeAdapterType::PB_JSON_FAST)
      .Enumerator("Binary", SerializeAdapterType::Binary)
      .Enumerator("Binary2", SerializeAdapterType::Binary2)
      .Enumerator("Binary3", SerializeAdapterType::Binary3);
}

void SerializeAdapter::Describe(Reflect::TypeBuilder<SerializeAdapter>& description) {
  description.LiveClass("Net.Component.SerializeAdapter")
      .Base<Host::Component>()
      .Field("type", &SerializeAdapter::type);
}

}  // namespace Net::Component
