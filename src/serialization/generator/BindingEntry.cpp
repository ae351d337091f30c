#include "serialization/generator/BindingEntry.h"

#include "platform/reflect/Boxed.h"

namespace Net::Binding {

std::vector<const Reflect::Type*> BindingEntry::GetBindTypes() {
  std::vector<const Reflect::Type*> types;
  const auto add = [&]<class T>() { types.push_back(&Reflect::TypeOf<T>()); };
  Share::ValueTypes::ForEach(add);
  Share::TypeList<Share::Operation, Share::OperationList>::ForEach(add);
  return types;
}

}  // namespace Net::Binding
