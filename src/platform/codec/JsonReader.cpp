#include <fmt/core.h>

#include "platform/base/NumberText.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/codec/JsonWalk.h"
#include "platform/codec/ScalarText.h"

namespace Codec::Json {
namespace {

using NodeKind = JsonNode::Kind;
using Reflect::MutableView;
using Reflect::Place;
using Reflect::Type;
using Reflect::TypeOf;

/// For a place that takes any value.
const Type& NaturalType(const JsonNode& node) {
  switch (node.kind) {
    case NodeKind::Bool:
      return TypeOf<bool>();
    case NodeKind::Number:
      return TryParseText<std::int64_t>(node.text) ? TypeOf<std::int64_t>() : TypeOf<double>();
    case NodeKind::Array:
      return TypeOf<std::vector<Boxed>>();
    case NodeKind::Object:
      return TypeOf<Dictionary<std::string, Boxed>>();
    default:
      return TypeOf<std::string>();
  }
}

class Reader : Walk {
 public:
  explicit Reader(const Options& options) : Walk(options) {}

  Boxed Make(const JsonNode& node, const Type& type) {
    Boxed value;
    Value(node, {&type.BoxHolder(), &value});
    return node.Is(NodeKind::Null) ? Boxed() : value;
  }

  void Fill(const JsonNode& node, MutableView target) {
    const Type& type = *target.type;
    if (!node.Is(type.AsSequence() != nullptr ? NodeKind::Array : NodeKind::Object)) Mismatch(type);
    if (type.AsSequence() != nullptr) return Items(node, *type.AsSequence(), target);
    if (type.AsMap() != nullptr) return Entries(node, *type.AsMap(), target);
    for (const JsonNode& child : node.children) Member(child, target);
  }

 private:
  void Value(const JsonNode& node, Place place) {
    const Type& type = place.DeclaredType();
    if (node.Is(NodeKind::Null)) return place.Set({});
    if (const auto resolved = options_.resolve ? options_.resolve(type, node) : std::nullopt)
      return place.Set(*resolved);
    if (type.Is(Reflect::Kind::Any)) return place.Set(Make(node, NaturalType(node)));
    if (type.Code() != Reflect::TypeCode::Object) return place.Set(Scalar(node, type));
    if (type == TypeOf<Bytes>() && node.Is(NodeKind::Text))
      return place.Set(FromText([&] { return Base64::Decode(node.text); }));
    if (!IsData(type) || (!place.Peek() && !type.CanCreate()))
      Blame(fmt::format("{} cannot be created.", type.FullName()));
    Fill(node, place.Open());
  }

  static bool IsData(const Type& type) {
    return type.Is(Reflect::Kind::Record) || type.Is(Reflect::Kind::Class) || type.ItemType() != nullptr;
  }

  Boxed Scalar(const JsonNode& node, const Type& type) {
    if (node.Is(NodeKind::Array) || node.Is(NodeKind::Object)) Mismatch(type);
    return FromText([&] { return ParseScalar(type, node.text); });
  }

  void Items(const JsonNode& node, const Reflect::Sequence& sequence, MutableView target) {
    sequence.Resize(target.data, 0);
    sequence.Resize(target.data, node.children.size());
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      InItem(std::to_string(i),
             [&] { sequence.Edit(target.data, i, [&](Place place) { Value(node.children[i], place); }); });
    }
  }

  void Entries(const JsonNode& node, const Reflect::Map& map, MutableView target) {
    map.Clear(target.data);
    for (const JsonNode& child : node.children) {
      InItem(child.name, [&] {
        const Boxed key = FromText([&] { return ParseScalar(*target.type->KeyType(), child.name); });
        if (map.Find(target.data, key)) Fail("The key comes twice.");
        map.Add(target.data, key, Make(child, *target.type->ItemType()));
      });
    }
  }

  void Member(const JsonNode& node, MutableView owner) {
    const Reflect::Member* member = owner.type->FindMember(node.name);
    if (member == nullptr || !member->CanWrite() || !Takes(*member)) {
      if (options_.rejectUnknownKeys)
        Fail(fmt::format("{} has no member \"{}\" to set.", owner.type->FullName(), node.name));
    } else if (!node.Is(NodeKind::Null) || !options_.skipNulls) {
      InMember(*member, [&] { member->Edit(owner, [&](Place place) { Value(node, place); }); });
    }
  }

  /// What `parse` raises is a fault of the text, not of the member.
  Boxed FromText(FunctionRef<Boxed()> parse) const {
    try {
      return parse();
    } catch (const Error& error) {
      Fail(error.what());
    }
  }

  [[noreturn]] void Mismatch(const Type& type) const { Fail(fmt::format("This is not a {}.", type.FullName())); }
};

}  // namespace

Boxed Read(const Type& type, const JsonNode& node, const Options& options) { return Reader(options).Make(node, type); }

void ReadInto(const JsonNode& node, MutableView target, const Options& options) { Reader(options).Fill(node, target); }

}  // namespace Codec::Json
