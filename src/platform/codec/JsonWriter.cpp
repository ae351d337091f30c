#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/codec/JsonWalk.h"
#include "platform/codec/ScalarText.h"

namespace Codec::Json {
namespace {

using Reflect::Kind;
using Reflect::TypeCode;
using Reflect::View;

std::string Quoted(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

/// A whole number keeps a point, so that it reads back as a fraction. JSON has no NaN or infinity: they go as texts.
std::string Fraction(const std::string& text, bool isFinite) {
  if (!isFinite) return Quoted(text);
  return text.find_first_of(".E") == std::string::npos ? text + ".0" : text;
}

std::string ScalarJson(View value) {
  switch (value.type->Code()) {
    case TypeCode::Boolean:
      return value.ToInteger() != 0 ? "true" : "false";
    case TypeCode::Single:
      return Fraction(value.ToString(), std::isfinite(value.Get<float>()));
    case TypeCode::Double:
      return Fraction(value.ToString(), std::isfinite(value.Get<double>()));
    case TypeCode::Decimal:
      return value.ToString();
    case TypeCode::Char:
    case TypeCode::DateTime:
    case TypeCode::String:
      return Quoted(PrintScalar(value));
    case TypeCode::UInt64:
      return std::to_string(value.Load<std::uint64_t>());
    default:
      return std::to_string(value.ToInteger());
  }
}

class Writer : Walk {
 public:
  explicit Writer(const Options& options) : Walk(options) {}

  std::string Finish(View value) && {
    Value(value);
    return std::move(json_);
  }

 private:
  void Value(View value) {
    if (!value) {
      json_ += "null";
    } else if (value.type->Code() != TypeCode::Object) {
      json_ += ScalarJson(value);
    } else if (value.type == &Reflect::TypeOf<Bytes>()) {
      json_ += Quoted(Base64::Encode(value.Get<Bytes>()));
    } else {
      Enter(value);
      Composite(value);
      open_.pop_back();
    }
  }

  void Enter(View value) {
    const auto isSame = [value](View outer) { return outer.data == value.data && outer.type == value.type; };
    if (std::ranges::any_of(open_, isSame)) Blame("A loop of references closes here.");
    if (open_.size() == JsonNode::kMaxDepth) Fail("The value nests too deeply.");
    open_.push_back(value);
  }

  void Composite(View value) {
    const Reflect::Type& type = *value.type;
    if (type.AsSequence() != nullptr) return Items(*type.AsSequence(), value);
    if (type.AsMap() != nullptr) return Entries(*type.AsMap(), value);
    // A live object is written when the caller asks for it, but never because something refers to it.
    if (type.Is(Kind::Record) || type.Is(Kind::Class) || (type.Is(Kind::Live) && open_.size() == 1))
      return Members(value);
    Blame(fmt::format("{} has no JSON form.", type.FullName()));
  }

  void Items(const Reflect::Sequence& sequence, View value) {
    json_ += '[';
    for (std::size_t i = 0; i < sequence.Count(value.data); ++i) {
      if (i > 0) json_ += ',';
      InItem(std::to_string(i), [&] { Value(sequence.At(value.data, i).Peek()); });
    }
    json_ += ']';
  }

  void Entries(const Reflect::Map& map, View value) {
    if (value.type->KeyType()->Code() == TypeCode::Object) Blame("Only a scalar can be a key.");
    json_ += '{';
    map.ForEach(value.data, [&](Reflect::ConstPlace key, Reflect::ConstPlace item) {
      const std::string name = PrintScalar(key.Peek());
      InItem(name, [&] { Pair(name, item.Peek()); });
    });
    json_ += '}';
  }

  void Members(View owner) {
    json_ += '{';
    for (const Reflect::Member* field : owner.type->Fields()) Member(*field, owner);
    for (const Reflect::Member* property : owner.type->Properties()) Member(*property, owner);
    json_ += '}';
  }

  void Member(const Reflect::Member& member, View owner) {
    if (!member.CanRead() || !Takes(member)) return;
    InMember(member, [&] {
      member.Read(owner, [&](View value) {
        if (value || !options_.skipNulls) Pair(member.Name(), value);
      });
    });
  }

  void Pair(std::string_view name, View value) {
    if (json_.back() != '{') json_ += ',';
    json_ += Quoted(name) + ':';
    Value(value);
  }

  std::string json_;
  std::vector<View> open_;
};

}  // namespace

std::string Write(View value, const Options& options) { return Writer(options).Finish(value); }

}  // namespace Codec::Json
