/*
 * Turns C++ containers, callbacks and events into described types. The `Family` of such a type
 * makes one access object and hands its address to a `Define...` function, together with `Create`
 * for all but events. A caller that has only a `void*` to a value then works through the access
 * object's virtual methods, which cast the pointer back without a check, so it must belong to a
 * value of that very type. Values go in and out as boxes, or as places that point at an item.
 */
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/base/Event.h"
#include "platform/reflect/Call.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Dictionary.h"
#include "platform/reflect/List.h"
#include "platform/reflect/Names.h"

/// The types that are made from other types: collections, callbacks and events.
namespace Reflect {

[[nodiscard]] const Type& DefineSequence(Kind kind, const Sequence& sequence, std::shared_ptr<void> (*create)());
[[nodiscard]] const Type& DefineMap(std::string_view namePrefix, const Map& map, std::shared_ptr<void> (*create)());
[[nodiscard]] const Type& DefineCallback(const Callback& callback, std::shared_ptr<void> (*create)());
[[nodiscard]] const Type& DefineEvent(const EventAccess& event);

/// "System.Object".
template <>
struct Family<Boxed> {
  static const Type& Define();
};

/// "System.Type": a `const Type*` is a value like any other.
template <>
struct Family<Type> {
  static const Type& Define();
};

template <class Vector>
class SequenceOf : public Sequence {
  using Item = typename Vector::value_type;
  static constexpr bool kPacked = std::is_same_v<Item, bool>;  // Its items have no addresses.

 public:
  constexpr explicit SequenceOf(const Holder& items) : items_(items) {}

  [[nodiscard]] const Holder& Items() const final { return items_; }
  [[nodiscard]] std::size_t Count(const void* sequence) const final { return Typed(sequence).size(); }
  // In a `std::vector` a new number is 0 and a new pointer is null. `BoxedSequence` overrides this
  // because a new `Boxed` is null whatever its declared type.
  void Resize(void* sequence, std::size_t count) const override { Typed(sequence).resize(count); }

  [[nodiscard]] ConstPlace At(const void* sequence, std::size_t index) const final {
    if constexpr (kPacked) {
      // A packed bool has no address to point at, so the place refers to one of two constants. It
      // shows the item as it was at the call and does not follow later changes.
      static constexpr bool kValues[] = {false, true};
      return {&items_, &kValues[Typed(sequence)[index] ? 1 : 0]};
    } else {
      return {&items_, &Typed(sequence)[index]};
    }
  }

  void Edit(void* sequence, std::size_t index, FunctionRef<void(Place)> edit) const final {
    if constexpr (kPacked) {
      // `edit` works on a copy that is stored afterwards, so the item keeps its old value if
      // `edit` throws.
      bool item = Typed(sequence)[index];
      edit({&items_, &item});
      Typed(sequence)[index] = item;
    } else {
      edit({&items_, &Typed(sequence)[index]});
    }
  }

  void RemoveAt(void* sequence, std::size_t index) const final {
    Typed(sequence).erase(Typed(sequence).begin() + static_cast<std::ptrdiff_t>(index));
  }

  [[nodiscard]] void* Block([[maybe_unused]] void* sequence) const final {
    // An empty vector may give null here as well, so null alone does not prove that the items are
    // of an unsuited type.
    if constexpr (std::is_arithmetic_v<Item> && !kPacked) return Typed(sequence).data();
    return nullptr;
  }

 protected:
  ~SequenceOf() = default;

  static Vector& Typed(void* sequence) { return *static_cast<Vector*>(sequence); }
  static const Vector& Typed(const void* sequence) { return *static_cast<const Vector*>(sequence); }

 private:
  // Kept by reference, so the holder must outlive this object, as a `kHolder` does.
  const Holder& items_;
};

template <class Vector, Kind kKind>
struct SequenceFamily final : SequenceOf<Vector> {
  constexpr SequenceFamily() : SequenceOf<Vector>(kHolder<typename Vector::value_type>) {}

  static const Type& Define() {
    // Static, because the defined type goes on pointing to it.
    static const SequenceFamily sequence;
    return DefineSequence(kKind, sequence, Create<Vector>);
  }
};

template <Boxable Item>
struct Family<std::vector<Item>> {
  static const Type& Define() { return SequenceFamily<std::vector<Item>, Kind::Array>::Define(); }
};

template <Boxable Item>
struct Family<List<Item>> {
  static const Type& Define() { return SequenceFamily<List<Item>, Kind::List>::Define(); }
};

template <>
struct Holding<ByteView> : SpanHolding<ByteView, Bytes> {};

/// For any `Table` that has `Dictionary`'s `Count`, `Find`, `Add`, `Remove` and `Clear`, and pairs to walk.
template <class Table, Boxable Key, Boxable Value>
class MapFamily final : public Map {
 public:
  static const Type& Define(std::string_view namePrefix = kDictionaryPrefix) {
    static const MapFamily map;
    return DefineMap(namePrefix, map, Create<Table>);
  }

  [[nodiscard]] const Holder& Keys() const override { return kHolder<Key>; }
  [[nodiscard]] const Holder& Values() const override { return kHolder<Value>; }
  [[nodiscard]] std::size_t Count(const void* map) const override {
    return static_cast<std::size_t>(Typed(map).Count());
  }
  bool Remove(void* map, const Boxed& key) const override { return Typed(map).Remove(key.As<Key>()); }
  void Clear(void* map) const override { Typed(map).Clear(); }

  void Add(void* map, const Boxed& key, const Boxed& value) const override {
    // Without this test `As` would turn a null key into a default one, so that a null integer key
    // would be stored as 0.
    if (!key) throw ArgumentNullError("key");
    // Both conversions are done before the table's `Add` runs, so a failing one leaves the table
    // as it was. A null value becomes the default where `Value` cannot be null.
    Typed(map).Add(key.As<Key>(), value.As<Value>());
  }

  void ForEach(const void* map, FunctionRef<void(ConstPlace, ConstPlace)> visit) const override {
    for (const auto& [key, value] : Typed(map)) visit({&Keys(), &key}, {&Values(), &value});
  }

  [[nodiscard]] std::optional<ConstPlace> Find(const void* map, const Boxed& key) const override {
    const Value* value = Typed(map).Find(key.As<Key>());
    return value != nullptr ? std::optional(ConstPlace{&Values(), value}) : std::nullopt;
  }

 private:
  static Table& Typed(void* map) { return *static_cast<Table*>(map); }
  static const Table& Typed(const void* map) { return *static_cast<const Table*>(map); }
};

template <Boxable Key, Boxable Value>
struct Family<Dictionary<Key, Value>> {
  static const Type& Define() { return MapFamily<Dictionary<Key, Value>, Key, Value>::Define(); }
};

template <class Function, class Result, class... Parameters>
class CallbackFamily final : public Callback {
 public:
  static const Type& Define() {
    // Never deleted, so the pointer that the type keeps stays good even while static objects are
    // being destroyed at exit.
    static const auto* const callback = new CallbackFamily;
    return DefineCallback(*callback, Create<Function>);
  }

  [[nodiscard]] const Signature& GetSignature() const override { return signature_; }

  [[nodiscard]] Boxed Wrap(Body body) const override {
    return Function([body = std::move(body)](Parameters... arguments) -> Result {
      // An argument declared as a mutable reference is borrowed: for a class or a text, `body`
      // works on the caller's own object, while a scalar is copied into its box.
      const std::array<Boxed, sizeof...(Parameters)> boxes = {
          BoxAs<Parameters>(std::forward<Parameters>(arguments))...};
      const Boxed result = body(boxes);
      // `As` converts on the way out: an `int` from `body` widens for a `double` result, null
      // gives the default where `Result` cannot be null, and a misfit raises `InvalidCastError`.
      if constexpr (!std::is_void_v<Result>) return result.As<Result>();
    });
  }

  Boxed Invoke(const void* callback, std::span<const Boxed> arguments) const override {
    const auto& function = *static_cast<const Function*>(callback);
    if (!function) throw NullReferenceError();
    // What `Fit` returns lasts until this statement ends, so references that `UnboxAs` takes into
    // the boxes hold during the call, and the result is boxed before they go.
    return Call<Result, Parameters...>::Invoke(function, signature_.Fit(arguments));
  }

 private:
  Signature signature_ = Call<Result, Parameters...>::MakeSignature();
};

template <class Result, Boxable... Parameters>
struct Family<std::function<Result(Parameters...)>> {
  static const Type& Define() {
    return CallbackFamily<std::function<Result(Parameters...)>, Result, Parameters...>::Define();
  }
};

template <Boxable... Parameters>
struct Family<Handler<Parameters...>> {
  static const Type& Define() { return CallbackFamily<Handler<Parameters...>, void, Parameters...>::Define(); }
};

template <Boxable... Parameters>
struct Family<Event<Parameters...>> final : EventAccess {
  using Raised = Event<Parameters...>;
  using Handling = Handler<Parameters...>;

  static const Type& Define() {
    static const Family access;
    return DefineEvent(access);
  }

  [[nodiscard]] const Type& HandlerType() const override { return TypeOf<Handling>(); }
  // `Get` converts nothing: the box must already hold a handler for these parameters, and a null
  // box raises `NullReferenceError`.
  void Add(void* event, const Boxed& handler) const override {
    static_cast<Raised*>(event)->Add(handler.Get<Handling>());
  }
  void Remove(void* event, const Boxed& handler) const override {
    static_cast<Raised*>(event)->Remove(handler.Get<Handling>());
  }
};

}  // namespace Reflect
