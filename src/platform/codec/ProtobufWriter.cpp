#include "platform/codec/Protobuf.h"
#include "platform/codec/ProtobufOutput.h"
#include "platform/codec/ProtobufPlan.h"
#include "platform/codec/ScalarText.h"

namespace Codec::Protobuf {
namespace {

using Reflect::View;

/// Whether a value at zero is left out. Items, and members that could have been null, are always written.
enum class Zero : bool { Write, Omit };

class Writer {
 public:
  Bytes Finish(const Plan& plan, View value) && {
    Body(plan, value.data);
    return std::move(out_).Finish();
  }

 private:
  void Body(const Plan& plan, const void* value) {
    if (plan.shape != Shape::Message) return Value(1, plan, value, Zero::Write);
    std::uint32_t number = 0;
    for (const Field& field : plan.fields) {
      const void* storage = static_cast<const std::byte*>(value) + field.offset;
      ++number;
      if (field.reach == Reach::Inline) {
        Value(number, *field.plan, storage, Zero::Omit);
      } else if (field.reach == Reach::Held) {
        Member(number, field, field.member->GetHolder().Peek(storage));
      } else if (field.member->CanRead()) {
        field.member->Read({plan.type, value}, [&](View held) { Member(number, field, held); });
      }
    }
  }

  [[gnu::noinline]] void Member(std::uint32_t number, const Field& field, View value) {
    if (!value) return;
    const Plan& plan = field.plan->For(value);
    Value(number, plan, value.data, field.member->GetHolder().IsNullable() ? Zero::Write : Zero::Omit);
  }

  /// Most values are numbers, and a call would cost more than writing one does.
  [[gnu::always_inline]] void Value(std::uint32_t number, const Plan& plan, const void* data, Zero zero) {
    const View value{plan.type, data};
    const auto wanted = [zero](std::uint64_t bits) { return bits != 0 || zero == Zero::Write; };
    // Floats go by their bits, so that -0 arrives as -0.
    if (plan.shape == Shape::Float) {
      if (const auto bits = value.Load<std::uint32_t>(); wanted(bits)) out_.Fixed(number, bits);
    } else if (plan.shape == Shape::Varint) {
      if (const auto bits = plan.integer.Load(data); wanted(bits)) out_.Varint(number, bits);
    } else if (plan.shape == Shape::Message) {
      Embedded(number, zero, [&] { Body(plan, data); });
    } else {
      OtherValue(number, plan, value, zero);
    }
  }

  [[gnu::noinline]] void OtherValue(std::uint32_t number, const Plan& plan, View value, Zero zero) {
    const auto delimited = [&](ByteView bytes) {
      if (!bytes.empty() || zero == Zero::Write) out_.Delimited(number, bytes);
    };
    switch (plan.shape) {
      case Shape::Double:
        if (const auto bits = value.Load<std::uint64_t>(); bits != 0 || zero == Zero::Write) out_.Fixed(number, bits);
        return;
      case Shape::Text:
        return delimited(AsBytes(value.Get<std::string>()));
      case Shape::Bytes:
        return delimited(value.Get<Bytes>());
      case Shape::Printed:
        return delimited(AsBytes(PrintScalar(value)));
      case Shape::Repeated:
        return Items(number, plan, value.data);
      case Shape::Map:
        return Entries(number, plan, value.data);
      default:
        ThrowUnsupported(plan);
    }
  }

  void Items(std::uint32_t number, const Plan& plan, const void* items) {
    const Reflect::Sequence& sequence = *plan.type->AsSequence();
    const std::size_t count = sequence.Count(items);
    for (std::size_t i = 0; i < count; ++i) Item(number, *plan.item, sequence.At(items, i).Peek());
  }

  void Entries(std::uint32_t number, const Plan& plan, const void* map) {
    plan.type->AsMap()->ForEach(map, [&](Reflect::ConstPlace key, Reflect::ConstPlace item) {
      Embedded(number, Zero::Write, [&] {
        Item(1, *plan.key, key.Peek());
        if (item.Peek()) Item(2, *plan.item, item.Peek());
      });
    });
  }

  /// Takes exactly one occurrence of the field, so a collection is wrapped in a message.
  void Item(std::uint32_t number, const Plan& declared, View item) {
    if (!item) throw NullReferenceError("An item that is null has no protobuf form.");
    const Plan& plan = declared.For(item);
    if (!plan.IsCollection()) return Value(number, plan, item.data, Zero::Write);
    Embedded(number, Zero::Write, [&] { Body(plan, item.data); });
  }

  [[gnu::always_inline]] void Embedded(std::uint32_t number, Zero zero, auto writeBody) {
    if (++depth_ > kMaxDepth) ThrowTooDeep();
    const Output::Opened message = out_.Open(number);
    writeBody();
    out_.Close(message, /*keepEmpty=*/zero == Zero::Write);
    --depth_;
  }

  Output out_;
  int depth_ = 0;
};

}  // namespace

Bytes Encode(View value) {
  if (!value) throw NullReferenceError("Null has no protobuf form.");
  return Writer().Finish(Plan::Of(*value.type), value);
}

}  // namespace Codec::Protobuf
