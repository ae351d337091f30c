/*
 * Copies objects through reflection, either one level deep, as a whole graph, or by way of the
 * binary form. The deep copy remembers which copy belongs to which source object, so two
 * references to one object again lead to one copy, and cycles end. Objects held by reference are
 * queued and filled in a loop, while values embedded in their owner are filled at once by
 * recursion.
 */
#include "serialization/Clone.h"

#include <algorithm>
#include <map>

#include "serialization/Messages.h"
#include "serialization/NetConvertBinary.h"

namespace Net {
namespace {

using Reflect::ConstPlace;
using Reflect::Kind;
using Reflect::MutableView;
using Reflect::Place;
using Reflect::Type;
using Reflect::View;

/// Shared objects wait in a list rather than on the stack, so that a long chain of them cannot overflow it.
class DeepCopier {
 public:
  explicit DeepCopier(std::span<const Type* const> sharedTypes) : sharedTypes_(sharedTypes) {}

  void Run(View source, const Boxed& destination) {
    if (!source || !destination) throw NullReferenceError();
    // The destination is entered first, so that a reference back to the source leads to it and not
    // to a second copy.
    if (!destination.GetType()->IsValueType()) copies_.emplace(KeyOf(source), destination);
    Fill(source, destination.Open());
    while (!unfilled_.empty()) {
      const auto [from, to] = unfilled_.back();
      // Removed before filling, because `Fill` may add to the list. In a chain of three objects,
      // filling the first queues the second, and filling that queues the third.
      unfilled_.pop_back();
      Fill(from, to);
    }
  }

 private:
  // An object and its first member have one address.
  using Key = std::pair<const void*, const Type*>;
  static Key KeyOf(View value) { return {value.data, value.type}; }

  // True for numbers, texts, live objects, callbacks and whatever derives from a shared type: the
  // copy receives the value itself, and nothing below it is visited.
  [[nodiscard]] bool IsKeptAsItIs(const Type& type) const {
    const auto covers = [&](const Type* shared) { return type.DerivesFrom(*shared); };
    return type.Code() != Reflect::TypeCode::Object || type.Is(Kind::Live) || type.Is(Kind::Callback) ||
           std::ranges::any_of(sharedTypes_, covers);
  }

  [[nodiscard]] bool IsLeftOut(const Reflect::Member& field) const {
    const Type& type = field.ValueType();
    if (type.Is(Kind::Callback) || type.Is(Kind::Event)) return true;
    // The mark counts only for objects that would be copied deeply. Marked numbers and collections
    // are still copied, and a field left out keeps what the destination had.
    return field.GetMarks().Has<Reflect::NonSerialized>() && !IsKeptAsItIs(type) && type.ItemType() == nullptr;
  }

  void Fill(View from, MutableView to) {
    // Collections must have exactly the same type. Other objects may differ, since the fields of
    // the destination's type decide what is copied.
    if (to.type->ItemType() != nullptr && *to.type != *from.type) {
      throw InvalidCastError("A " + from.type->FullName() + " cannot be copied into a " + to.type->FullName() + ".");
    }
    if (to.type->AsSequence() != nullptr) return FillSequence(from, to);
    if (to.type->AsMap() != nullptr) return FillDictionary(from, to);
    for (const Reflect::Member* field : to.type->Fields()) {
      if (IsLeftOut(*field)) continue;
      if (field->HasPlace()) {
        CopyValue(field->Locate(from), field->Locate(to));
      } else {
        // Without a place there is nothing to fill, so the value is handed over through `Get` and
        // `Set` and not copied deeply.
        field->Set(to, field->Get(from));
      }
    }
  }

  void FillSequence(View from, MutableView to) {
    const Reflect::Sequence& source = *from.type->AsSequence();
    const Reflect::Sequence& target = *to.type->AsSequence();
    target.Resize(to.data, source.Count(from.data));
    for (std::size_t i = 0; i < source.Count(from.data); ++i) {
      target.Edit(to.data, i, [&](Place item) { CopyValue(source.At(from.data, i), item); });
    }
  }

  void FillDictionary(View from, MutableView to) {
    const Reflect::Map& target = *to.type->AsMap();
    target.Clear(to.data);
    // All keys go in first with empty values, since adding an entry may move the others.
    from.type->AsMap()->ForEach(from.data, [&](ConstPlace key, ConstPlace) { target.Add(to.data, key.Get(), {}); });
    // Only now do the entries stay where they are.
    from.type->AsMap()->ForEach(from.data, [&](ConstPlace key, ConstPlace value) {
      const ConstPlace entry = *target.Find(to.data, key.Get());
      // The entry belongs to the destination, which may be changed, although `Find` returns it as
      // constant.
      CopyValue(value, {entry.holder, const_cast<void*>(entry.storage)});
    });
  }

  void CopyValue(ConstPlace from, Place to) {
    const View source = from.Peek();
    if (!source || IsKeptAsItIs(*source.type)) return to.Set(from.Get());

    const auto known = copies_.find(KeyOf(source));
    const Boxed copy = known != copies_.end() ? known->second : source.type->Create();
    if (to.holder->IsNullable()) to.Set(copy);
    // If the place now leads to `copy` itself, the object is held by reference. Otherwise the
    // place has its own storage, which is filled right away.
    const bool isShared = to.Peek().data == copy.Peek().data;
    if (!isShared) return Fill(source, to.Open());
    // Queued only on first sight. An object met again is already filled or waiting, which is what
    // ends a cycle.
    if (copies_.try_emplace(KeyOf(source), copy).second) unfilled_.emplace_back(source, copy.Open());
  }

  std::span<const Type* const> sharedTypes_;
  // Keyed by address, so the source objects must stay alive and in place during the run.
  std::map<Key, Boxed> copies_;
  std::vector<std::pair<View, MutableView>> unfilled_;
};

}  // namespace

Boxed Clone::Copy(const Type& type, const Boxed& source) {
  Boxed copy = type.Create();
  // Field values are passed on as they are, without descending into them.
  for (const Reflect::Member* field : type.Fields()) field->Set(copy.Open(), field->Get(source.Peek()));
  return copy;
}

Boxed Clone::DeepCopy(const Boxed& source) { return DeepCopy(Share::Messages::TypeOf(source.Peek()), source); }

Boxed Clone::DeepCopy(const Type& type, const Boxed& source) {
  // Scalars and texts have no fields to copy, so they are converted instead.
  if (type.Code() != Reflect::TypeCode::Object) return source.ConvertTo(type);
  Boxed copy = type.Create();
  DeepCopy(source, copy, {});
  return copy;
}

void Clone::DeepCopy(const Boxed& source, const Boxed& destination, std::span<const Type* const> types) {
  DeepCopier(types).Run(source.Peek(), destination);
}

Boxed Clone::Instance(const Type& type, const Boxed& source) {
  using Share::NetConvertBinary;
  // No type id is written, so `type` may differ from the source's type; members are then matched
  // by their position alone. A null source writes nothing and comes back as a null box.
  Share::Segment segment = NetConvertBinary::SerializeView(source.Peek(), /*recordType=*/false, /*ignore=*/true);
  return NetConvertBinary::DeserializeLast(segment, type, /*recordType=*/false, /*ignore=*/true);
}

}  // namespace Net
