#include <fmt/core.h>
#include <protozero/pbf_reader.hpp>

#include <bit>
#include <cstring>

#include "platform/base/Utf.h"
#include "platform/codec/Protobuf.h"
#include "platform/codec/ProtobufPlan.h"
#include "platform/codec/ScalarText.h"

namespace Codec::Protobuf {
namespace {

using protozero::pbf_reader;
using WireType = protozero::pbf_wire_type;
using Reflect::MutableView;
using Reflect::Place;

WireType WireTypeOf(Shape shape) {
  if (shape == Shape::Varint) return WireType::varint;
  if (shape == Shape::Float) return WireType::fixed32;
  return shape == Shape::Double ? WireType::fixed64 : WireType::length_delimited;
}

void Expect(const pbf_reader& in, const Plan& plan) {
  if (in.wire_type() == WireTypeOf(plan.shape)) return;
  throw FormatError(fmt::format("Protobuf field {} does not hold a {}.", in.tag(), plan.type->FullName()));
}

std::string_view TakeDelimited(pbf_reader& in) {
  const std::size_t left = in.length();
  const protozero::data_view view = in.get_view();
  // On 32-bit processors the library's own check lets lengths from 2 GiB pass.
  if (view.size() > left) throw protozero::end_of_buffer_exception();
  return {view.data(), view.size()};
}

void Skip(pbf_reader& in) {
  if (in.wire_type() == WireType::length_delimited) {
    TakeDelimited(in);
  } else {
    in.skip();
  }
}

/// A 32-bit member keeps the low bits, as in every protobuf reader; a narrower one has to hold the whole number.
void StoreVarint(std::uint64_t bits, Reflect::TypeCode code, MutableView target) {
  Reflect::VisitScalar(code, [&]<class T>(std::type_identity<T>) {
    if constexpr (std::is_integral_v<T>) {
      const auto value = static_cast<T>(bits);
      if (sizeof(T) < 4 && !std::is_same_v<T, bool> && static_cast<std::uint64_t>(value) != bits) {
        throw OverflowError(fmt::format("{} does not fit a {}.", bits, target.type->FullName()));
      }
      target.Store(value);
    }
  });
}

/// Gives a member the value that its absence stands for.
void Clear(Place place, const Plan& plan, int depth = 0) {
  if (!place.Peek() || plan.shape == Shape::Unsupported) return;
  if (plan.code == Reflect::TypeCode::Object && (plan.shape != Shape::Message || !place.holder->IsNullable())) {
    const MutableView value = place.Open();
    if (const auto* sequence = value.type->AsSequence()) sequence->Resize(value.data, 0);
    if (const auto* map = value.type->AsMap()) map->Clear(value.data);
    for (const Field& field : plan.fields) {
      if (!field.member->CanWrite() || depth == kMaxDepth) continue;
      field.member->Edit(value, [&](Place inner) { Clear(inner, *field.plan, depth + 1); });
    }
  } else {
    place.Set(place.holder->IsNullable() ? Boxed() : plan.type->Create());
  }
}

class Reader {
 public:
  void Body(std::string_view bytes, const Plan& plan, MutableView target) {
    if (plan.shape == Shape::Unsupported) ThrowUnsupported(plan);
    for (const Field* field : plan.preset)
      field->member->Edit(target, [&](Place place) { Clear(place, *field->plan); });
    ForEachField(bytes, [&](pbf_reader& in) {
      if (plan.shape != Shape::Message) return in.tag() == 1 ? Value(in, plan, target) : Skip(in);
      return in.tag() <= plan.fields.size() ? Member(in, plan.fields[in.tag() - 1], target) : Skip(in);
    });
  }

 private:
  void ForEachField(std::string_view bytes, auto readField) {
    if (depth_++ > kMaxDepth) ThrowTooDeep();
    for (pbf_reader in(bytes.data(), bytes.size()); in.next();) readField(in);
    --depth_;
  }

  void Member(pbf_reader& in, const Field& field, MutableView owner) {
    void* storage = static_cast<std::byte*>(owner.data) + field.offset;
    if (field.reach == Reach::Inline) return Value(in, *field.plan, {field.plan->type, storage});
    if (field.plan->shape == Shape::Unsupported) ThrowUnsupported(*field.plan);
    const auto read = [&](Place place) {
      MutableView target = place.Open();
      const Plan& plan = field.plan->For(target);
      Value(in, plan, target);
    };
    if (field.reach == Reach::Held) return read({&field.member->GetHolder(), storage});
    return field.member->CanWrite() ? field.member->Edit(owner, read) : Skip(in);
  }

  void Value(pbf_reader& in, const Plan& plan, MutableView target) {
    if (plan.shape == Shape::Repeated) return Items(in, plan, target);
    Expect(in, plan);
    switch (plan.shape) {
      case Shape::Varint:
        return StoreVarint(in.get_uint64(), plan.code, target);
      case Shape::Float:
        return target.Store(in.get_fixed32());
      case Shape::Double:
        return target.Store(in.get_fixed64());
      case Shape::Text:
        return target.Store(ValidUtf8(TakeDelimited(in)));
      case Shape::Bytes:
        return target.Store(CopyOf(AsBytes(TakeDelimited(in))));
      case Shape::Printed:
        return Printed(TakeDelimited(in), target);
      case Shape::Map:
        return Entry(TakeDelimited(in), plan, target);
      default:
        return Body(TakeDelimited(in), plan, target);
    }
  }

  static void Printed(std::string_view text, MutableView target) {
    const Boxed value = ParseScalar(*target.type, text);
    return value.Is<Decimal>() ? target.Store(value.Get<Decimal>()) : target.Store(value.Get<DateTime>());
  }

  void Items(pbf_reader& in, const Plan& plan, MutableView target) {
    const bool isNumber = WireTypeOf(plan.item->shape) != WireType::length_delimited;
    if (isNumber && in.wire_type() == WireType::length_delimited) return Packed(in, plan, target);
    plan.type->AsSequence()->Append(target.data, [&](Place place) { Item(in, *plan.item, place); });
  }

  /// We never pack numbers, but many writers do by default.
  static void Packed(pbf_reader& in, const Plan& plan, MutableView target) {
    std::string_view bytes = TakeDelimited(in);
    while (!bytes.empty()) {
      plan.type->AsSequence()->Append(target.data, [&](Place place) { TakePacked(bytes, *plan.item, place.Open()); });
    }
  }

  static void TakePacked(std::string_view& bytes, const Plan& plan, MutableView target) {
    const char* next = bytes.data();
    if (plan.shape == Shape::Varint) {
      StoreVarint(protozero::decode_varint(&next, next + bytes.size()), plan.code, target);
    } else {
      static_assert(std::endian::native == std::endian::little);
      const std::size_t size = plan.shape == Shape::Float ? sizeof(float) : sizeof(double);
      if (bytes.size() < size) throw protozero::end_of_buffer_exception();
      std::memcpy(target.data, next, size);
      next += size;
    }
    bytes.remove_prefix(static_cast<std::size_t>(next - bytes.data()));
  }

  void Entry(std::string_view bytes, const Plan& plan, MutableView target) {
    const Reflect::Map& map = *plan.type->AsMap();
    Boxed key = plan.key->type->Create();
    Boxed value;
    ForEachField(bytes, [&](pbf_reader& in) {
      if (in.tag() == 1) return Item(in, *plan.key, {&plan.key->type->BoxHolder(), &key});
      return in.tag() == 2 ? Item(in, *plan.item, {&plan.item->type->BoxHolder(), &value}) : Skip(in);
    });
    if (map.Find(target.data, key)) throw FormatError("A protobuf map has the same key twice.");
    map.Add(target.data, key, value);
  }

  void Item(pbf_reader& in, const Plan& plan, Place place) {
    if (plan.shape == Shape::Unsupported) ThrowUnsupported(plan);
    if (!plan.IsCollection()) return Value(in, plan, place.Open());
    Expect(in, plan);
    Body(TakeDelimited(in), plan, place.Open());
  }

  int depth_ = 0;
};

}  // namespace

void DecodeInto(ByteView bytes, MutableView target) {
  try {
    Reader().Body(AsText(bytes), Plan::Of(*target.type), target);
  } catch (const protozero::exception& error) {
    throw FormatError(fmt::format("Malformed protobuf bytes: {}.", error.what()));
  }
}

Boxed Decode(const Reflect::Type& type, ByteView bytes) {
  Boxed value = type.Create();
  DecodeInto(bytes, value.Open());
  return value;
}

}  // namespace Codec::Protobuf
