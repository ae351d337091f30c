/*
 * Rebuilds a call from the pieces of its text. Reader walks them once from front to back, and Next
 * is the one place that takes a piece, so each method must take exactly the pieces its value
 * occupies, or all that follows is misread. ToComposite sends a value to ToList, ToDictionary or
 * ToObject, which lead back to it for nested values, while depth_ counts the levels.
 */
#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "platform/base/ItemLimit.h"
#include "platform/base/NumberText.h"
#include "platform/codec/ScalarText.h"
#include "serialization/converters/NetConvertOld.h"
#include "serialization/converters/TextForm.h"

namespace Net::Share::TextForm {
namespace {

using Reflect::Type;

constexpr std::array kCategories{kPrimitive, kEnum, kArray, kText, kGeneric, kObject};

[[noreturn]] void Malformed(std::string_view reason) {
  throw FormatError(fmt::format("Malformed call text: {}.", reason));
}

/// A plain piece has only the first half.
struct Pair {
  std::string_view first;
  std::optional<std::string_view> second;
};

/// The first half is a name, so the first joint is the real one whatever the second half holds.
Pair SplitPair(std::string_view piece) {
  // "{Age}*{5}" has its joint at 4 and gives Age and 5. In "{Age}*{}" the second half is there but
  // empty, and goes on to ParseScalar; a plain piece has none, which ToBaseValue refuses.
  const std::size_t joint = piece.find(kPairJoint);
  if (joint == std::string_view::npos || !piece.starts_with('{') || !piece.ends_with('}')) return {piece};
  piece.remove_suffix(1);
  return {piece.substr(1, joint - 1), piece.substr(joint + kPairJoint.size())};
}

class Reader {
 public:
  explicit Reader(std::span<const std::string_view> pieces) : rest_(pieces) {}

  FuncData Finish() && {
    FuncData call(std::string(Next()), {});
    // A parameter needs a category and a type name, so a single piece left over is ignored.
    while (rest_.size() > 1) {
      const std::string_view category = Next();
      const Type* type = NetConvertOld::GetTypeAll(Next());
      // Without the type there is no telling where its value ends, so the parameters read so far
      // are the result.
      if (type == nullptr) break;
      // An unknown category costs two pieces, and the reading goes on at the next one.
      if (std::ranges::count(kCategories, category) == 0) continue;
      if (category != CategoryOf(*type)) Malformed("a type is in the wrong category");
      ItemLimit::Count(1);
      call.pars.push_back(IsSimple(*type) ? ToBaseValue(*type, Next()) : ToComposite(*type));
    }
    return call;
  }

 private:
  std::string_view Next() {
    if (rest_.empty()) Malformed("it ends too soon");
    return std::exchange(rest_, rest_.subspan(1)).front();
  }

  static Boxed ToBaseValue(const Type& type, std::optional<std::string_view> text) {
    if (!text) Malformed("a value is missing");
    return Codec::ParseScalar(type, *text);
  }

  Boxed ToComposite(const Type& type) {
    // Level 65 raises an error, which bounds the recursion. The reader is given up then, so depth_
    // need not be restored.
    if (++depth_ > kMaxDepth) Malformed("it nests too deeply");
    Boxed value = type.AsSequence() != nullptr ? ToList(type)
                  : type.AsMap() != nullptr    ? ToDictionary(type)
                                               : ToObject(type);
    --depth_;
    return value;
  }

  /// A count, and that many items.
  std::vector<Boxed> ToArray(const Type& declared) {
    const auto count = ParseText<std::int32_t>(Next());
    // Each item takes at least its marker piece, so a count above the pieces left must be false.
    // It is caught here, before the limit is charged or the loop runs.
    if (count < 0 || count > std::ssize(rest_)) Malformed("a count exceeds what follows it");
    // As in the binary forms, so that one limit means the same in each: all but numbers count.
    if (!declared.IsPrimitive()) ItemLimit::Count(static_cast<std::size_t>(count));
    std::vector<Boxed> items;
    for (int i = 0; i < count; ++i) items.push_back(Next() == NetConvertOld::NullValue ? Boxed() : ToItem(declared));
    return items;
  }

  Boxed ToItem(const Type& declared) {
    const auto [typeName, text] = SplitPair(Next());
    const Type* type = typeName == declared.FullName() ? &declared : NetConvertOld::GetTypeAll(typeName);
    if (type == nullptr) Malformed("an item is of an unknown type");
    // The pair of an array item also holds a count, which goes unused: ToArray reads it again from
    // the next piece.
    return IsSimple(*type) ? ToBaseValue(*type, text) : ToComposite(*type);
  }

  Boxed ToList(const Type& type) {
    Boxed list = type.Create();
    for (const Boxed& item : ToArray(*type.ItemType())) {
      type.AsSequence()->Append(list.Open().data, [&](Reflect::Place place) { place.Set(item); });
    }
    return list;
  }

  Boxed ToDictionary(const Type& type) {
    const std::vector<Boxed> keys = ToArray(*type.KeyType());
    const std::vector<Boxed> values = ToArray(*type.ItemType());
    // Keys and values are paired by position, so this has to hold before the loop uses one index
    // for both.
    if (keys.size() != values.size()) Malformed("a dictionary has not as many values as keys");
    Boxed map = type.Create();
    for (std::size_t i = 0; i < keys.size(); ++i) type.AsMap()->Add(map.Open().data, keys[i], values[i]);
    return map;
  }

  Boxed ToObject(const Type& type) {
    if (!HasObjectForm(type)) return {};
    Boxed object = type.Create();
    for (const Reflect::Member* field : type.Fields()) {
      // The writer leaves out what is null, whatever the constructor put there.
      if (Carries(*field) && field->GetHolder().IsNullable()) field->Set(object.Open(), {});
    }
    for (std::string_view piece = Next(); piece != NetConvertOld::FieldEnd; piece = Next())
      ToField(SplitPair(piece), object.Open());
    return object;
  }

  void ToField(const Pair& piece, Reflect::MutableView object) {
    const Reflect::Member* field = object.type->FindMember(piece.first);
    if (field == nullptr || !Carries(*field))
      Malformed(fmt::format("{} has no field {}", object.type->FullName(), piece.first));
    const Type& type = field->ValueType();
    // The declared type decides; the type name that an array field carries in its second half is
    // not looked at.
    field->Set(object, IsSimple(type) ? ToBaseValue(type, piece.second) : ToComposite(type));
  }

  std::span<const std::string_view> rest_;
  int depth_ = 0;
};

}  // namespace

FuncData Read(std::span<const std::string_view> pieces) { return Reader(pieces).Finish(); }

}  // namespace Net::Share::TextForm
