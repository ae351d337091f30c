#pragma once

#include <cstdint>

#include "net/client/components/SingleCase.h"
#include "platform/reflect/Describe.h"

namespace Net::Component {

enum class SerializeAdapterType : std::int32_t { Default, PB_JSON_FAST, Binary, Binary2, Binary3 };

void Describe(Reflect::TypeBuilder<SerializeAdapterType>& type);

/// Chooses how the client of the `ClientManager` on the same object encodes remote calls and operation lists. The
/// server has to use the same. Any such component after the first destroys its own object.
class SerializeAdapter final : public SingleCase<SerializeAdapter> {
 public:
  static void Describe(Reflect::TypeBuilder<SerializeAdapter>& description);

  SerializeAdapterType type = SerializeAdapterType::Default;

 private:
  void OnWake() override;
};

}  // namespace Net::Component
