/*
 * Builds collection types whose items are stored as `Boxed`, with a `BoxHolder` standing for the
 * declared item type. `BoxedSequence` takes its access from `SequenceOf` and changes only how new
 * items start. `BoxedMap` looks entries up by text and keeps the real key boxed beside the value,
 * so that a walk can give the key back.
 */
#include "platform/reflect/BoxedCollections.h"

#include "platform/reflect/Boxed.h"

namespace Reflect {
namespace {

class BoxedSequence final : public SequenceOf<std::vector<Boxed>> {
 public:
  explicit BoxedSequence(const Type& item) : SequenceOf(item.BoxHolder()) {}

  void Resize(void* sequence, std::size_t count) const override {
    // A default `Boxed` is null, which not every item type allows, so the new places of such a
    // type get copies of a default value instead.
    Typed(sequence).resize(count, Items().IsNullable() ? Boxed() : Items().DeclaredType().Create());
  }
};

class BoxedMap final : public Map {
 public:
  /// Keys and values by the key's text, which tells apart the keys of one type.
  using Table = Dictionary<std::string, std::pair<Boxed, Boxed>>;

  BoxedMap(const Type& key, const Type& value) : keys_(key.BoxHolder()), values_(value.BoxHolder()) {}

  [[nodiscard]] const Holder& Keys() const override { return keys_; }
  [[nodiscard]] const Holder& Values() const override { return values_; }
  [[nodiscard]] std::size_t Count(const void* map) const override { return static_cast<const Table*>(map)->Count(); }
  bool Remove(void* map, const Boxed& key) const override { return static_cast<Table*>(map)->Remove(TextOf(key)); }
  void Clear(void* map) const override { static_cast<Table*>(map)->Clear(); }

  void Add(void* map, const Boxed& key, const Boxed& value) const override {
    if (!key) throw ArgumentNullError("key");
    // Both boxes are filled before the table is touched, so an error from `Set` leaves the map
    // unchanged.
    std::pair<Boxed, Boxed> entry;
    keys_.Set(&entry.first, key);
    values_.Set(&entry.second, value);
    static_cast<Table*>(map)->Add(TextOf(key), std::move(entry));
  }

  void ForEach(const void* map, FunctionRef<void(ConstPlace, ConstPlace)> visit) const override {
    for (const auto& [text, entry] : *static_cast<const Table*>(map)) {
      visit({&keys_, &entry.first}, {&values_, &entry.second});
    }
  }

  // The place points into the table, so it holds only until the next `Add` or `Remove`, which may
  // move entries.
  [[nodiscard]] std::optional<ConstPlace> Find(const void* map, const Boxed& key) const override {
    const auto* entry = static_cast<const Table*>(map)->Find(TextOf(key));
    return entry != nullptr ? std::optional(ConstPlace{&values_, &entry->second}) : std::nullopt;
  }

 private:
  // `Add`, `Remove` and `Find` must agree on this text. A date goes by its tick count, so dates
  // one tick apart are different keys.
  static std::string TextOf(const Boxed& key) {
    const DateTime* date = key.TryGet<DateTime>();
    return date != nullptr ? std::to_string(date->Ticks()) : key.ToString();
  }

  const Holder& keys_;
  const Holder& values_;
};

}  // namespace

// Like the types that point to them, these operations live as long as the process.

const Type& DefineBoxedSequence(Kind kind, const Type& item) {
  return DefineSequence(kind, *new BoxedSequence(item), Create<std::vector<Boxed>>);
}

const Type& DefineBoxedMap(const Type& key, const Type& value) {
  return DefineMap(kDictionaryPrefix, *new BoxedMap(key, value), Create<BoxedMap::Table>);
}

}  // namespace Reflect
