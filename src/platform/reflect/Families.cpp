/*
 * Puts together the definition of a type made from other types: a name derived from its parts, its
 * kind, and the address of the object that reaches into its values. That object is not copied
 * here, so the caller must keep it alive as long as the type.
 */
#include "platform/reflect/Boxed.h"
#include "platform/reflect/Names.h"

namespace Reflect {

// `kind` must be `Array` or `List`, since whatever is not an array gets a list's name.
const Type& DefineSequence(Kind kind, const Sequence& sequence, std::shared_ptr<void> (*create)()) {
  const Type& item = sequence.Items().DeclaredType();
  return Type::Define({.fullName = kind == Kind::Array ? ArrayName(item) : ListName(item),
                       .kind = kind,
                       .operations = {.create = create},
                       .sequence = &sequence});
}

const Type& DefineMap(std::string_view namePrefix, const Map& map, std::shared_ptr<void> (*create)()) {
  return Type::Define({.fullName = DictionaryName(map.Keys().DeclaredType(), map.Values().DeclaredType(), namePrefix),
                       .kind = Kind::Dictionary,
                       .operations = {.create = create},
                       .map = &map});
}

// The name comes from the signature alone, so a `Handler<int>` and a `std::function<void(int)>`
// get the same one.
const Type& DefineCallback(const Callback& callback, std::shared_ptr<void> (*create)()) {
  return Type::Define({.fullName = callback.GetSignature().ToString("callback"),
                       .kind = Kind::Callback,
                       .operations = {.create = create},
                       .callback = &callback});
}

const Type& DefineEvent(const EventAccess& event) {
  return Type::Define({.fullName = event.HandlerType().AsCallback()->GetSignature().ToString("event"),
                       .kind = Kind::Event,
                       .event = &event});
}

const Type& Family<Boxed>::Define() { return Type::Define({.fullName = "System.Object", .kind = Kind::Any}); }

const Type& Family<Type>::Define() {
  // A value of this type is itself a `Type`, so `data` points at one.
  const auto toString = [](const void* type) { return static_cast<const Type*>(type)->FullName(); };
  return Type::Define({.fullName = "System.Type", .kind = Kind::Live, .operations = {.toString = toString}});
}

}  // namespace Reflect
