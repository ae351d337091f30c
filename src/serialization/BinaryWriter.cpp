// Writes the object and array forms of `NetConvertBinary`.

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "serialization/BinaryElements.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/WireMembers.h"

namespace Net::Share {
namespace {

using Reflect::ConstPlace;
using Reflect::Type;
using Reflect::View;

constexpr std::size_t kMaxMembers = 255;

// Writes the form that `BinaryReader` reads. Each write method returns whether it wrote anything,
// and that answer becomes the mask bit of the entry.
class BinaryWriter {
 public:
  BinaryWriter(Segment& segment, bool recordType, bool ignore)
      : segment_(segment), recordType_(recordType), ignore_(ignore) {}

  void WriteObject(const Type& type, View target) {
    const Segment::Nesting nesting(segment_);
    const auto members = NetConvertBinary::GetMembers(type);
    if (members->size() > kMaxMembers) {
      throw OverflowError(fmt::format("{} has more than {} members.", type.FullName(), kMaxMembers));
    }
    // For members holding 5, 0 and 7 the mask has bits 1 and 3 set, and only the 5 and the 7
    // follow.
    WriteMasked(members->size(), [&](std::size_t i) {
      const NetConvertBinary::Member& member = *(*members)[i];
      // Stays false when the member hands over no value, so null looks the same as a zero or an
      // empty collection.
      bool present = false;
      member.GetValue(target, [&](View value) { present = value && WriteMember(member, value); });
      return present;
    });
  }

  bool WriteSequence(View list) {
    const Reflect::Sequence& items = *list.type->AsSequence();
    return WriteElements(*list.type->ItemType(), items.Count(list.data), items.Block(list.data),
                         [&](std::size_t i) { return items.At(list.data, i).Peek(); });
  }

 private:
  /// Writes a mask and then `count` entries, each of which tells whether it wrote anything.
  void WriteMasked(std::size_t count, FunctionRef<bool(std::size_t)> writeEntry) {
    // The mask is filled in while the entries are written behind it, so its bytes must stay in
    // place until the loop ends.
    std::uint8_t* mask = segment_.Reserve(MaskBytes(count));
    // Pooled storage is not cleared, and a stale bit would announce an entry that was never
    // written.
    std::fill_n(mask, MaskBytes(count), 0);
    for (std::size_t i = 0; i < count; ++i) {
      if (writeEntry(i)) NetConvertBase::SetBit(mask[i / 8], static_cast<int>(i % 8) + 1, true);
    }
  }

  bool WriteMember(const NetConvertBinary::Member& member, View value) {
    // The entry of an enumeration on its own has the type of its integer.
    if (member.IsPrimitive) return NetConvertBinary::WriteValue(segment_, {member.Type, value.data});
    if (member.IsEnum) return WriteEnumeration(value);
    if (member.ItemType != nullptr) return WriteSequence(value);
    if (member.KeyType != nullptr) return WriteDictionary(value);
    if (!ignore_) NetConvertBinary::RequireRegistered(*member.Type);
    WriteObject(*member.Type, value);
    return true;
  }

  bool WriteEnumeration(View value) {
    const std::int64_t number = value.ToInteger();
    // A signed byte is let through and wraps, so -1 is written as 255. For other types 300 or -1
    // is an error rather than being cut off.
    if (value.type->Code() != Reflect::TypeCode::SByte && !std::in_range<std::uint8_t>(number)) {
      throw OverflowError(fmt::format("The {} {} does not fit in a byte.", value.type->FullName(), number));
    }
    // Zero is left out and shows only as a clear mask bit.
    if (number != 0) segment_.WriteByte(static_cast<std::uint8_t>(number));
    return number != 0;
  }

  bool WriteDictionary(View dictionary) {
    std::vector<View> keys;
    std::vector<View> values;
    // One pass collects both lists, so key i and value i belong together. The views are used after
    // the pass, so the dictionary must not change meanwhile.
    dictionary.type->AsMap()->ForEach(dictionary.data, [&](ConstPlace key, ConstPlace value) {
      keys.push_back(key.Peek());
      values.push_back(value.Peek());
    });
    WriteElements(*dictionary.type->KeyType(), keys.size(), nullptr, [&](std::size_t i) { return keys[i]; });
    // Both arrays have the same count. For an empty dictionary neither writes anything, and the
    // member is marked absent.
    return WriteElements(*dictionary.type->ItemType(), keys.size(), nullptr, [&](std::size_t i) { return values[i]; });
  }

  /// `block` is null unless the elements lie in memory back to back.
  bool WriteElements(const Type& type, std::size_t count, const void* block, FunctionRef<View(std::size_t)> at) {
    const auto signedCount = static_cast<std::int32_t>(count);
    // A count of zero writes no bytes, so an empty collection ends here and is reported as absent.
    if (!NetConvertBinary::WriteValue(segment_, Reflect::ViewOf(signedCount))) return false;
    if (!type.IsPrimitive()) {
      WriteMasked(count, [&](std::size_t i) { return WriteElement(type, at(i)); });
    } else if (block != nullptr) {
      // Elements that lie back to back are written in one piece, with the same bytes that
      // `WritePrimitive` would write one by one.
      WriteMemory(block, count * BlockElementBytes(type));
    } else {
      for (std::size_t i = 0; i < count; ++i) WritePrimitive(type, at(i));
    }
    return true;
  }

  bool WriteElement(const Type& type, View element) {
    // A null element costs only its clear mask bit.
    if (!element) return false;
    // The id is that of the element's actual type. Without `recordType_` a derived element is
    // written with the members of the declared type alone, and the rest is lost.
    if (recordType_) segment_.WriteRaw(NetConvertBinary::TypeToIndex(*element.type));
    WriteObject(recordType_ ? *element.type : type, element);
    return true;
  }

  void WritePrimitive(const Type& type, View element) {
    // Primitive elements have no mask, so there is no way to write a null among them.
    if (!element) throw NullReferenceError();
    WriteMemory(element.data, BlockElementBytes(type));
  }

  void WriteMemory(const void* data, std::size_t size) {
    segment_.Write({static_cast<const std::uint8_t*>(data), size});
  }

  Segment& segment_;
  const bool recordType_;
  const bool ignore_;
};

}  // namespace

void NetConvertBinary::WriteObject(Segment& segment, const Type& type, View target, bool recordType, bool ignore) {
  if (!target) throw NullReferenceError();
  // A derived object may be written as its base type; only the members of `type` then go into the
  // data.
  if (*target.type != type && !target.type->DerivesFrom(type)) {
    throw InvalidCastError(fmt::format("A {} cannot be written as a {}.", target.type->FullName(), type.FullName()));
  }
  BinaryWriter(segment, recordType, ignore).WriteObject(type, target);
}

// The count comes before the elements. An empty list writes nothing at all, not even a count.
void NetConvertBinary::WriteArray(Segment& segment, View list, bool recordType, bool ignore) {
  if (!list || list.type->AsSequence() == nullptr) throw ArgumentError("An array or a list is needed.", "list");
  BinaryWriter(segment, recordType, ignore).WriteSequence(list);
}

}  // namespace Net::Share
