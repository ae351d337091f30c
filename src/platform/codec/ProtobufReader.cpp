#include <fmt/core.h>
#include <protozero/pbf_reader.hpp>

#include <cstring>

#include "platform/base/ItemLimit.h"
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

[[noreturn]] void ThrowMismatch(std::uint32_t number, const Plan& plan) {
  throw FormatError(fmt::format("Protobuf field {} does not hold a {}.", number, plan.type->FullName()));
}

[[noreturn]] void ThrowOverflow(std::uint64_t bits, const Plan& plan) {
  throw OverflowError(fmt::format("{} does not fit a {}.", bits, plan.type->FullName()));
}

void Expect(const pbf_reader& in, const Plan& plan) {
  if (in.wire_type() != WireTypeOf(plan.shape)) ThrowMismatch(in.tag(), plan);
}

/// The library's own `get_view` cuts a length to 32 bits, and on a 32-bit processor lets those from 2 GiB pass.
inline std::string_view TakeDelimited(pbf_reader& in) {
  const protozero::data_view rest = in.data();
  const char* begin = rest.data();
  const char* const end = begin + rest.size();
  const std::uint64_t length = protozero::decode_varint(&begin, end);
  if (length > static_cast<std::size_t>(end - begin)) throw protozero::end_of_buffer_exception();
  const auto size = static_cast<std::size_t>(length);
  in = pbf_reader(begin + size, static_cast<std::size_t>(end - begin) - size);
  return {begin, size};
}

void Skip(pbf_reader& in) {
  if (in.wire_type() == WireType::length_delimited) {
    TakeDelimited(in);
  } else {
    in.skip();
  }
}

/// How often the current field comes in a row.
std::size_t CountRun(pbf_reader in) {
  const std::uint32_t key = in.tag_and_type();
  std::size_t count = 0;
  do {
    Skip(in);
    ++count;
  } while (in.next() && in.tag_and_type() == key);
  return count;
}

inline void StoreVarint(std::uint64_t bits, const Plan& plan, MutableView target) {
  if (!plan.integer.Store(bits, target.data)) ThrowOverflow(bits, plan);
}

/// Gives a member the value that its absence stands for.
void Clear(Place place, const Plan& plan, int depth = 0) {
  if (!place.Peek() || plan.shape == Shape::Unsupported) return;
  if (plan.type->Code() == Reflect::TypeCode::Object && (plan.shape != Shape::Message || !place.holder->IsNullable())) {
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
    if (plan.shape != Shape::Message) return Wrapped(bytes, plan, target);
    if (!plan.preset.empty()) ClearPreset(plan, target);
    ForEachField(bytes, [&](pbf_reader& in) {
      if (in.tag() > plan.fields.size()) return Skip(in);
      const Field& field = plan.fields[in.tag() - 1];
      if (field.reach != Reach::Inline) return IndirectMember(in, field, target);
      Value(in, *field.plan, {field.plan->type, static_cast<std::byte*>(target.data) + field.offset});
    });
  }

 private:
  void ForEachField(std::string_view bytes, auto readField) {
    if (depth_++ > kMaxDepth) ThrowTooDeep();
    for (pbf_reader in(bytes.data(), bytes.size()); in.next();) readField(in);
    --depth_;
  }

  void Wrapped(std::string_view bytes, const Plan& plan, MutableView target) {
    if (plan.shape == Shape::Unsupported) ThrowUnsupported(plan);
    ForEachField(bytes, [&](pbf_reader& in) { return in.tag() == 1 ? Value(in, plan, target) : Skip(in); });
  }

  static void ClearPreset(const Plan& plan, MutableView target) {
    for (const Field* field : plan.preset)
      field->member->Edit(target, [&](Place place) { Clear(place, *field->plan); });
  }

  void IndirectMember(pbf_reader& in, const Field& field, MutableView owner) {
    if (field.plan->shape == Shape::Unsupported) ThrowUnsupported(*field.plan);
    const auto read = [&](Place place) {
      MutableView target = place.Open();
      const Plan& plan = field.plan->For(target);
      Value(in, plan, target);
    };
    if (field.reach == Reach::Held)
      return read({&field.member->GetHolder(), static_cast<std::byte*>(owner.data) + field.offset});
    return field.member->CanWrite() ? field.member->Edit(owner, read) : Skip(in);
  }

  /// Most values are numbers, and a call would cost more than reading one does.
  [[gnu::always_inline]] void Value(pbf_reader& in, const Plan& plan, MutableView target) {
    if (plan.shape == Shape::Repeated) return Items(in, plan, target);
    Expect(in, plan);
    if (plan.shape == Shape::Float) return target.Store(in.get_fixed32());
    if (plan.shape == Shape::Varint) return StoreVarint(in.get_uint64(), plan, target);
    if (plan.shape == Shape::Double) return target.Store(in.get_fixed64());
    if (plan.shape == Shape::Message) return Body(TakeDelimited(in), plan, target);
    Delimited(TakeDelimited(in), plan, target);
  }

  void Delimited(std::string_view bytes, const Plan& plan, MutableView target) {
    switch (plan.shape) {
      case Shape::Text:
        return target.Store(ValidUtf8(bytes));
      case Shape::Bytes:
        return target.Store(CopyOf(AsBytes(bytes)));
      case Shape::Printed:
        return Printed(bytes, target);
      case Shape::Map:
        return Entry(bytes, plan, target);
      default:
        ThrowUnsupported(plan);
    }
  }

  static void Printed(std::string_view text, MutableView target) {
    const Boxed value = ParseScalar(*target.type, text);
    return value.Is<Decimal>() ? target.Store(value.Get<Decimal>()) : target.Store(value.Get<DateTime>());
  }

  void Items(pbf_reader& in, const Plan& plan, MutableView target) {
    const bool isNumber = WireTypeOf(plan.item->shape) != WireType::length_delimited;
    if (isNumber && in.wire_type() == WireType::length_delimited) return Packed(in, plan, target);
    const Reflect::Sequence& sequence = *plan.type->AsSequence();
    const std::size_t first = sequence.Count(target.data);
    const std::size_t end = first + CountRun(in);
    if (!isNumber) ItemLimit::Count(end - first);
    sequence.Resize(target.data, end);
    for (std::size_t i = first; i < end; ++i) {
      if (i > first) in.next();
      sequence.Edit(target.data, i, [&](Place place) { Item(in, *plan.item, place); });
    }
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
      StoreVarint(protozero::decode_varint(&next, next + bytes.size()), plan, target);
    } else {
      const std::size_t size = plan.shape == Shape::Float ? sizeof(float) : sizeof(double);
      if (bytes.size() < size) throw protozero::end_of_buffer_exception();
      std::memcpy(target.data, next, size);
      next += size;
    }
    bytes.remove_prefix(static_cast<std::size_t>(next - bytes.data()));
  }

  void Entry(std::string_view bytes, const Plan& plan, MutableView target) {
    ItemLimit::Count(1);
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
