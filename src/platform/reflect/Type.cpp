#include "platform/reflect/Type.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/reflect/Boxed.h"
#include "platform/reflect/Member.h"
#include "platform/reflect/Method.h"

namespace Reflect {
namespace {

class TypedBoxHolder final : public Holder {
 public:
  explicit TypedBoxHolder(const Type& type) : type_(type) {}

  [[nodiscard]] const Type& DeclaredType() const override { return type_; }
  [[nodiscard]] bool IsNullable() const override { return !type_.IsValueType(); }
  [[nodiscard]] View Peek(const void* storage) const override { return static_cast<const Boxed*>(storage)->Peek(); }
  [[nodiscard]] Boxed Get(const void* storage) const override { return *static_cast<const Boxed*>(storage); }

  [[nodiscard]] MutableView Open(void* storage) const override {
    Boxed& box = *static_cast<Boxed*>(storage);
    if (!box) box = type_.Create();
    return box.Open();
  }

  void Set(void* storage, const Boxed& value) const override {
    *static_cast<Boxed*>(storage) = value || IsNullable() ? value.ConvertTo(type_) : type_.Create();
  }

 private:
  const Type& type_;
};

/// Every type that has been defined. Never destroyed, since threads may box values while statics are torn down.
struct Definitions {
  std::shared_mutex mutex;
  std::vector<std::unique_ptr<const Type>> types;
  std::unordered_map<std::string, std::int32_t> ids;
  std::unordered_map<std::type_index, const Type*> byCppType;

  static Definitions& Instance() {
    static auto* const instance = new Definitions;
    return *instance;
  }
};

/// "A.B+C`1[D.E][]" gives "A.B+C`1".
std::string_view BeforeBrackets(std::string_view fullName) { return fullName.substr(0, fullName.find('[')); }

template <class Range, class Key, class Projection>
const auto* FindBy(const Range& range, const Key& key, Projection projection) {
  const auto found = std::ranges::find(range, key, projection);
  return found == range.end() ? nullptr : &*found;
}

}  // namespace

const Type& Type::Define(TypeFacts facts) {
  if (facts.fullName.empty()) throw InvalidOperationError("A type's description must give its name.");
  std::unique_ptr<Type> type(new Type(std::move(facts)));
  Definitions& all = Definitions::Instance();
  const std::lock_guard lock(all.mutex);
  type->id_ = all.ids.try_emplace(type->FullName(), static_cast<std::int32_t>(all.ids.size()) + 1).first->second;
  if (type->facts_.cppType != nullptr) all.byCppType.emplace(*type->facts_.cppType, type.get());
  return *all.types.emplace_back(std::move(type));
}

const Type* Type::OfObject(const std::type_info& cppType) {
  Definitions& all = Definitions::Instance();
  const std::shared_lock lock(all.mutex);
  const auto found = all.byCppType.find(cppType);
  return found == all.byCppType.end() ? nullptr : found->second;
}

Type::Type(TypeFacts facts) : facts_(std::move(facts)), boxHolder_(std::make_shared<TypedBoxHolder>(*this)) {
  for (const BaseType& base : facts_.bases) Inherit(*base.type);
  for (const auto& member : facts_.members) {
    member->owner_ = this;
    Declare(*member);
  }
  for (const auto& method : facts_.methods) {
    method->owner_ = this;
    Declare(method);
  }
  for (const auto& constructor : facts_.constructors) {
    constructor->owner_ = this;
    constructors_.push_back(constructor);
  }
}

void Type::Inherit(const Type& base) {
  for (const Member* member : base.members_) Declare(*member);
  for (const auto& method : base.methods_) Declare(method);
}

void Type::Declare(const Member& member) {
  members_.push_back(&member);
  if (!member.IsStatic()) (member.IsField() ? fields_ : properties_).push_back(&member);
}

void Type::Declare(std::shared_ptr<const Method> method) {
  std::erase_if(methods_, [&](const auto& earlier) {
    return earlier->Name() == method->Name() && earlier->GetSignature().parameters == method->GetSignature().parameters;
  });
  methods_.push_back(std::move(method));
}

std::string_view Type::Name() const {
  const std::string_view name = IsArray() ? FullName() : BeforeBrackets(FullName());
  return name.substr(BeforeBrackets(name).find_last_of(".+") + 1);
}

std::string_view Type::Namespace() const {
  const std::string_view name = BeforeBrackets(FullName());
  const std::size_t dot = name.rfind('.');
  return name.substr(0, dot == std::string_view::npos ? 0 : dot);
}

bool Type::IsValueType() const {
  return Is(Kind::Record) || (Code() != TypeCode::Object && Code() != TypeCode::String);
}

bool Type::IsSerializable() const {
  if (KeyType() != nullptr && !KeyType()->IsSerializable()) return false;
  if (ItemType() != nullptr) return ItemType()->IsSerializable();
  return Code() != TypeCode::Object || Is(Kind::Record) || Is(Kind::Class);
}

const Type* Type::ItemType() const {
  if (facts_.sequence != nullptr) return &facts_.sequence->Items().DeclaredType();
  return facts_.map != nullptr ? &facts_.map->Values().DeclaredType() : nullptr;
}

const Type* Type::KeyType() const { return facts_.map != nullptr ? &facts_.map->Keys().DeclaredType() : nullptr; }

const Member* Type::FindMember(std::string_view name) const {
  // From the back, so that a member hides a base's of the same name.
  const auto found = std::find_if(members_.rbegin(), members_.rend(), [&](auto* m) { return m->Name() == name; });
  return found == members_.rend() ? nullptr : *found;
}

std::shared_ptr<const Method> Type::FindMethod(std::string_view name) const {
  const auto* found = FindBy(methods_, name, &Method::Name);
  return found != nullptr ? *found : nullptr;
}

const Enumerator* Type::FindEnumerator(std::string_view name) const {
  return FindBy(facts_.enumerators, name, &Enumerator::name);
}

const Enumerator* Type::FindEnumerator(std::int64_t value) const {
  return FindBy(facts_.enumerators, value, &Enumerator::value);
}

bool Type::DerivesFrom(const Type& base) const {
  return this == &base ||
         std::ranges::any_of(Bases(), [&](const BaseType& own) { return own.type->DerivesFrom(base); });
}

void* Type::Upcast(void* value, const Type& base) const {
  if (this == &base) return value;
  for (const BaseType& own : Bases()) {
    if (void* part = own.type->Upcast(own.upcast(value), base)) return part;
  }
  return nullptr;
}

bool Type::CanCreate() const { return Code() != TypeCode::Object || facts_.operations.create != nullptr; }

Boxed Type::Create() const {
  if (!CanCreate()) throw NotSupportedError("Could not create an instance of type " + FullName() + ".");
  return facts_.operations.create != nullptr ? Boxed(*this, facts_.operations.create()) : Boxed::Zero(*this);
}

Boxed Type::FromInteger(std::int64_t value) const {
  Boxed box = Create();
  box.Open().StoreInteger(value);
  return box;
}

}  // namespace Reflect
