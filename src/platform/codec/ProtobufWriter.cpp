#include <protozero/pbf_writer.hpp>

#include "platform/codec/Protobuf.h"
#include "platform/codec/ProtobufPlan.h"
#include "platform/codec/ScalarText.h"

namespace Codec::Protobuf {
namespace {

using protozero::pbf_writer;
using Reflect::View;

/// Whether a value at zero is left out. Items, and members that could have been null, are always written.
enum class Zero : bool { Write, Omit };

class Writer {
 public:
  Bytes Finish(const Plan& plan, View value) && {
    buffer_.reserve(kTypicalBytes);
    pbf_writer out(buffer_);
    Body(out, plan, value);
    return CopyOf(AsBytes(buffer_));
  }

 private:
  static constexpr std::size_t kTypicalBytes = 512;

  void Body(pbf_writer& out, const Plan& plan, View value) {
    if (plan.shape != Shape::Message) return Value(out, 1, plan, value, Zero::Write);
    std::uint32_t number = 0;
    for (const Field& field : plan.fields) Member(out, ++number, field, value);
  }

  void Member(pbf_writer& out, std::uint32_t number, const Field& field, View owner) {
    const void* storage = static_cast<const std::byte*>(owner.data) + field.offset;
    if (field.reach == Reach::Inline) return Value(out, number, *field.plan, {field.plan->type, storage}, Zero::Omit);
    const Reflect::Holder& holder = field.member->GetHolder();
    const auto write = [&](View value) {
      if (!value) return;
      const Plan& plan = field.plan->For(value);
      Value(out, number, plan, value, holder.IsNullable() ? Zero::Write : Zero::Omit);
    };
    if (field.reach == Reach::Held) return write(holder.Peek(storage));
    if (field.member->CanRead()) field.member->Read(owner, write);
  }

  void Value(pbf_writer& out, std::uint32_t number, const Plan& plan, View value, Zero zero) {
    const auto wanted = [zero](bool isZero) { return !isZero || zero == Zero::Write; };
    switch (plan.shape) {
      case Shape::Varint:
        if (const std::int64_t integer = value.ToInteger(); wanted(integer == 0)) out.add_int64(number, integer);
        return;
      // Floats go by their bits, so that -0 arrives as -0.
      case Shape::Float:
        if (const auto bits = value.Load<std::uint32_t>(); wanted(bits == 0)) out.add_fixed32(number, bits);
        return;
      case Shape::Double:
        if (const auto bits = value.Load<std::uint64_t>(); wanted(bits == 0)) out.add_fixed64(number, bits);
        return;
      case Shape::Text:
        if (const auto& text = value.Get<std::string>(); wanted(text.empty())) out.add_string(number, text);
        return;
      case Shape::Bytes:
        if (const auto bytes = AsText(value.Get<Bytes>()); wanted(bytes.empty()))
          out.add_bytes(number, bytes.data(), bytes.size());
        return;
      case Shape::Printed:
        return out.add_string(number, PrintScalar(value));
      case Shape::Message:
        return Embedded(out, number, zero, [&](pbf_writer& inner) { Body(inner, plan, value); });
      case Shape::Repeated:
        return Items(out, number, plan, value);
      case Shape::Map:
        return Entries(out, number, plan, value);
      case Shape::Unsupported:
        ThrowUnsupported(plan);
    }
  }

  void Items(pbf_writer& out, std::uint32_t number, const Plan& plan, View value) {
    const Reflect::Sequence& sequence = *plan.type->AsSequence();
    const std::size_t count = sequence.Count(value.data);
    for (std::size_t i = 0; i < count; ++i) Item(out, number, *plan.item, sequence.At(value.data, i).Peek());
  }

  void Entries(pbf_writer& out, std::uint32_t number, const Plan& plan, View value) {
    plan.type->AsMap()->ForEach(value.data, [&](Reflect::ConstPlace key, Reflect::ConstPlace item) {
      Embedded(out, number, Zero::Write, [&](pbf_writer& entry) {
        Item(entry, 1, *plan.key, key.Peek());
        if (item.Peek()) Item(entry, 2, *plan.item, item.Peek());
      });
    });
  }

  /// Takes exactly one occurrence of the field, so a collection is wrapped in a message.
  void Item(pbf_writer& out, std::uint32_t number, const Plan& declared, View item) {
    if (!item) throw NullReferenceError("An item that is null has no protobuf form.");
    const Plan& plan = declared.For(item);
    if (!plan.IsCollection()) return Value(out, number, plan, item, Zero::Write);
    Embedded(out, number, Zero::Write, [&](pbf_writer& inner) { Body(inner, plan, item); });
  }

  void Embedded(pbf_writer& out, std::uint32_t number, Zero zero, auto writeBody) {
    if (++depth_ > kMaxDepth) ThrowTooDeep();
    const std::size_t before = buffer_.size();
    {
      pbf_writer inner(out, number);
      writeBody(inner);
    }
    // The library takes an empty message back out.
    if (zero == Zero::Write && buffer_.size() == before) out.add_message(number, "", 0);
    --depth_;
  }

  std::string buffer_;
  int depth_ = 0;
};

}  // namespace

Bytes Encode(View value) {
  if (!value) throw NullReferenceError("Null has no protobuf form.");
  return Writer().Finish(Plan::Of(*value.type), value);
}

}  // namespace Codec::Protobuf
