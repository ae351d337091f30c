#include "platform/codec/ProtobufPlan.h"

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/Utf.h"
#include "platform/codec/Protobuf.h"

namespace Codec::Protobuf {
namespace {

using Reflect::Kind;
using Reflect::Member;
using Reflect::Type;
using Reflect::TypeCode;
using Reflect::View;

using Plans = std::unordered_map<const Type*, std::unique_ptr<Plan>>;

Shape ScalarShape(TypeCode code) {
  if (code < TypeCode::Single) return Shape::Varint;
  if (code == TypeCode::Single) return Shape::Float;
  if (code == TypeCode::Double) return Shape::Double;
  return code == TypeCode::String ? Shape::Text : Shape::Printed;
}

Shape ShapeOf(const Type& type) {
  if (type.Code() != TypeCode::Object) return ScalarShape(type.Code());
  if (&type == &Reflect::TypeOf<Bytes>()) return Shape::Bytes;
  if (type.AsSequence() != nullptr) return Shape::Repeated;
  if (type.AsMap() != nullptr) return Shape::Map;
  return type.Is(Kind::Record) || type.Is(Kind::Class) ? Shape::Message : Shape::Unsupported;
}

IntegerLayout LayoutOf(TypeCode code) {
  return Reflect::VisitScalar(code, []<class T>(std::type_identity<T>) {
    return IntegerLayout{sizeof(T), std::is_signed_v<T>, std::is_same_v<T, bool>};
  });
}

/// A type that does not say which members to take gives its public ones.
std::vector<const Member*> NumberedMembers(const Type& type) {
  const auto* mark = type.GetMarks().Find<Reflect::Protobuf>();
  const bool allFields = mark != nullptr && *mark == Reflect::Protobuf::AllFields;
  std::vector<const Member*> members;
  std::ranges::copy_if(type.Members(), std::back_inserter(members), [allFields](const Member* member) {
    if (member->IsStatic() || member->GetMarks().Has<Reflect::NonSerialized>()) return false;
    return allFields ? member->IsField() : member->IsPublic();
  });
  std::ranges::sort(members, OrdinalLess, &Member::Name);
  return members;
}

bool IsZero(View value, int depth = 0) {
  if (!value) return true;
  const Type& type = *value.type;
  if (type.Code() != TypeCode::Object) return value.Equals(type.Create().Peek());
  if (type.AsSequence() != nullptr) return type.AsSequence()->Count(value.data) == 0;
  if (type.AsMap() != nullptr) return type.AsMap()->Count(value.data) == 0;
  if (!type.Is(Kind::Record) || depth == kMaxDepth) return false;
  return std::ranges::all_of(NumberedMembers(type), [&](const Member* member) {
    return !member->CanRead() || IsZero(member->Get(value).Peek(), depth + 1);
  });
}

void FindOffset(Field& field, View sample) {
  if (!field.member->HasPlace()) return;
  const Reflect::ConstPlace place = field.member->Locate(sample);
  field.offset = static_cast<const std::byte*>(place.storage) - static_cast<const std::byte*>(sample.data);
  field.reach = !place.holder->IsNullable() && place.Peek().data == place.storage ? Reach::Inline : Reach::Held;
}

/// Makes the plan of one type and those that it leads to. They join `known` only when all are whole.
class Planner {
 public:
  explicit Planner(Plans& known) : known_(known) {}

  const Plan& Finish(const Type& type) && {
    const Plan& plan = PlanOf(type);
    known_.merge(made_);
    return plan;
  }

 private:
  const Plan& PlanOf(const Type& type) {
    if (const auto found = known_.find(&type); found != known_.end()) return *found->second;
    const auto [entry, isNew] = made_.try_emplace(&type, std::make_unique<Plan>());
    Plan& plan = *entry->second;
    if (isNew) Fill(plan, type);
    return plan;
  }

  void Fill(Plan& plan, const Type& type) {
    plan = {.type = &type, .shape = ShapeOf(type)};
    if (plan.shape == Shape::Varint) plan.integer = LayoutOf(type.Code());
    if (plan.shape == Shape::Map) plan.key = &PlanOf(*type.KeyType());
    if (plan.IsCollection()) plan.item = &PlanOf(*type.ItemType());
    if (plan.shape != Shape::Message) return;
    for (const Member* member : NumberedMembers(type)) plan.fields.push_back({member, &PlanOf(member->ValueType())});
    if (type.CanCreate()) Study(plan, type.Create().Peek());
  }

  static void Study(Plan& plan, View sample) {
    for (Field& field : plan.fields) {
      FindOffset(field, sample);
      const Member& member = *field.member;
      if (field.plan->shape == Shape::Unsupported || !member.CanRead() || !member.CanWrite()) continue;
      if (!IsZero(member.Get(sample).Peek())) plan.preset.push_back(&field);
    }
  }

  Plans& known_;
  Plans made_;
};

const Plan& SharedPlanOf(const Type& type) {
  // Never destroyed, since threads may outlive the statics.
  static auto& known = *new Plans;
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  return Planner(known).Finish(type);
}

}  // namespace

const Plan& Plan::Of(const Type& type) {
  // A few recent answers for each thread keep the lock off the path of every packet.
  constexpr std::size_t kRecent = 32;
  thread_local const Plan* recent[kRecent] = {};
  const Plan*& slot = recent[static_cast<std::size_t>(type.GetHashCode()) % kRecent];
  if (slot == nullptr || slot->type != &type) slot = &SharedPlanOf(type);
  return *slot;
}

void ThrowUnsupported(const Plan& plan) {
  throw NotSupportedError(fmt::format("{} has no protobuf form.", plan.type->FullName()));
}

void ThrowTooDeep() { throw FormatError(fmt::format("Protobuf messages nest more than {} deep.", kMaxDepth)); }

}  // namespace Codec::Protobuf
