#include "platform/reflect/Registry.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/reflect/BoxedCollections.h"
#include "platform/reflect/Names.h"

namespace Reflect {
namespace {

constexpr int kMaxNesting = 4;
constexpr std::size_t kMaxMadeUpTypes = 4096;

using TypesByName = std::map<std::string, const Type*, std::less<>>;

const Type* Lookup(const TypesByName& types, std::string_view name) {
  const auto found = types.find(name);
  return found == types.end() ? nullptr : found->second;
}

/// The text between `prefix` and a closing bracket, or nothing when `name` has another form.
std::optional<std::string_view> Arguments(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(']')) return std::nullopt;
  return name.substr(prefix.size(), name.size() - prefix.size() - 1);
}

class Registry {
 public:
  /// Runs `use` on the one registry, under its lock.
  template <class Use>
  static auto With(Use use) {
    const std::lock_guard lock(Instance().mutex_);
    return use(Instance());
  }

  void Add(std::string_view moduleName, const Type& type) {
    const auto [entry, isNew] = registered_.try_emplace(type.FullName(), &type);
    if (!isNew) {
      if (entry->second == &type || type.ItemType() != nullptr) return;
      throw ArgumentError("Another type is registered as " + type.FullName() + ".");
    }
    auto module = std::ranges::find(modules_, moduleName, &Module::name);
    if (module == modules_.end()) module = modules_.insert(module, {.name = std::string(moduleName)});
    module->types.push_back(&type);
  }

  [[nodiscard]] const std::vector<Module>& Modules() const { return modules_; }
  [[nodiscard]] const Type* Find(std::string_view name) const { return Lookup(registered_, name); }

  const Type* Resolve(std::string_view name, int nesting) {
    // An item is never taken from those made up before, or each name could nest deeper than the last.
    if (const Type* type = nesting == 0 ? FindAny(name) : Find(name)) return type;
    // Plain collections of registered types are few, and one peer must not be able to deny them to the others.
    if (nesting == kMaxNesting || (nesting > 0 && madeUp_.size() >= kMaxMadeUpTypes)) return nullptr;
    if (name.ends_with(kArraySuffix)) {
      const Type* item = Resolve(name.substr(0, name.size() - kArraySuffix.size()), nesting + 1);
      return item != nullptr ? &SequenceType(Kind::Array, *item) : nullptr;
    }
    if (const auto argument = Arguments(name, kListPrefix)) {
      const Type* item = Resolve(*argument, nesting + 1);
      return item != nullptr ? &SequenceType(Kind::List, *item) : nullptr;
    }
    const auto arguments = Arguments(name, kDictionaryPrefix);
    return arguments ? ResolveDictionary(name, *arguments, nesting + 1) : nullptr;
  }

  const Type& SequenceType(Kind kind, const Type& item) {
    const Type* known = FindAny(kind == Kind::Array ? ArrayName(item) : ListName(item));
    return known != nullptr ? *known : Remember(DefineBoxedSequence(kind, item));
  }

 private:
  /// Never destroyed, since threads may outlive the statics.
  static Registry& Instance() {
    static auto* const registry = new Registry;
    return *registry;
  }

  Registry() {
    AddWithCollections<bool, char16_t, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                       std::uint32_t, std::int64_t, std::uint64_t, float, double, Decimal, DateTime,
                       std::optional<std::string>>();
  }

  template <class... Items>
  void AddWithCollections() {
    (Add("System", kHolder<Items>.DeclaredType()), ...);
    (Add("System", TypeOf<std::vector<Items>>()), ...);
    (Add("System", TypeOf<List<Items>>()), ...);
  }

  [[nodiscard]] const Type* FindAny(std::string_view name) const {
    const Type* type = Find(name);
    return type != nullptr ? type : Lookup(madeUp_, name);
  }

  const Type* ResolveDictionary(std::string_view name, std::string_view arguments, int nesting) {
    const std::size_t comma = arguments.find(',');
    const Type* key = comma == std::string_view::npos ? nullptr : Find(arguments.substr(0, comma));
    if (key == nullptr || key->Code() == TypeCode::Object) return nullptr;
    const Type* value = Resolve(arguments.substr(comma + 1), nesting);
    if (value == nullptr) return nullptr;
    const Type* known = Lookup(madeUp_, name);
    return known != nullptr ? known : &Remember(DefineBoxedMap(*key, *value));
  }

  const Type& Remember(const Type& type) {
    madeUp_.emplace(type.FullName(), &type);
    return type;
  }

  std::mutex mutex_;
  std::vector<Module> modules_;
  TypesByName registered_;
  TypesByName madeUp_;
};

}  // namespace

void Register(std::string_view module, std::span<const Type* const> types) {
  Registry::With([&](Registry& registry) {
    for (const Type* type : types) registry.Add(module, *type);
  });
}

std::vector<Module> Modules() {
  return Registry::With([](Registry& registry) { return registry.Modules(); });
}

Module ModuleOf(const Type& type) {
  for (Module& module : Modules()) {
    if (std::ranges::any_of(module.types, [&](const Type* own) { return *own == type; })) return std::move(module);
  }
  return {};
}

const Type* FindType(std::string_view fullName) {
  return Registry::With([&](Registry& registry) { return registry.Find(fullName); });
}

const Type* ResolveType(std::string_view fullName) {
  return Registry::With([&](Registry& registry) { return registry.Resolve(fullName, 0); });
}

const Type& ArrayOf(const Type& item) {
  return *Registry::With([&](Registry& registry) { return &registry.SequenceType(Kind::Array, item); });
}

const Type& ListOf(const Type& item) {
  return *Registry::With([&](Registry& registry) { return &registry.SequenceType(Kind::List, item); });
}

}  // namespace Reflect
