// Reads the object and array forms of `NetConvertBinary`.

#include <fmt/core.h>

#include "platform/base/ItemLimit.h"
#include "serialization/BinaryElements.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/WireMembers.h"

namespace Net::Share {
namespace {

using Reflect::MutableView;
using Reflect::Place;
using Reflect::Type;
using Reflect::View;

/// Lets its second argument fill the element at the index.
using EditElement = FunctionRef<void(std::size_t, FunctionRef<void(Place)>)>;

// `GetBit` counts bits from 1. Entry 10 is bit 3 of `mask[1]`.
bool IsSet(ByteView mask, std::size_t i) { return NetConvertBase::GetBit(mask[i / 8], static_cast<int>(i % 8) + 1); }

/// Whether `value` is what the writer leaves out: null, a zero, or a collection without items.
bool IsBlank(const NetConvertBinary::Member& member, View value) {
  if (!value) return true;
  if (member.ItemType != nullptr) return value.type->AsSequence()->Count(value.data) == 0;
  if (member.KeyType != nullptr) return value.type->AsMap()->Count(value.data) == 0;
  // The data is viewed as the member's declared type, so that both sides of the comparison have
  // the same type.
  return Boxed::Zero(*member.Type).Peek().Equals({member.Type, value.data});
}

/// An absent number or collection was zero or empty, so it must not keep what the type's constructor gave it.
void BlankAbsentMember(const NetConvertBinary::Member& member, Place object) {
  const bool isNumber = member.TypeCode != Reflect::TypeCode::Object && member.TypeCode != Reflect::TypeCode::String;
  // An absent text or plain object keeps what the constructor gave it; numbers and generic members
  // go on to be blanked.
  if (!isNumber && !member.IsGenericType) return;
  // Starts as true, so that nothing is set when `GetValue` hands over no value.
  bool isBlank = true;
  member.GetValue(object.Peek(), [&](View value) { isBlank = IsBlank(member, value); });
  // If a constructor sets a number to 1 and the sender had 0, the sender wrote nothing, and the 1
  // must become 0 here.
  if (!isBlank) member.SetValue(object, [&](Place place) { place.Set(member.Type->Create()); });
}

// Mirrors `BinaryWriter`: an object is a mask with one bit per member, then the members whose bits
// are set, in the order of `GetMembers`. Nothing in the data names a member, so both sides need
// the same member list and the same `recordType`.
class BinaryReader {
 public:
  BinaryReader(Segment& segment, bool recordType, bool ignore)
      : segment_(segment), recordType_(recordType), ignore_(ignore) {}

  void ReadObject(const Type& type, Place place) {
    const Segment::Nesting nesting(segment_);
    // Refused before the type is created, so no constructor of such a type runs on behalf of the
    // data.
    if (type.Is(Reflect::Kind::Live)) throw NotSupportedError(type.FullName() + " is not plain data.");
    place.Set(type.IsArray() ? Boxed() : type.Create());
    const auto members = NetConvertBinary::GetMembers(type);
    // The mask stands in front of all members and stays in use while they are read.
    const ByteView mask = ReadMask(members->size());
    for (std::size_t i = 0; const auto& member : *members) {
      if (IsSet(mask, i++)) {
        member->SetValue(place, [&](Place value) { ReadMember(*member, value); });
      } else {
        BlankAbsentMember(*member, place);
      }
    }
  }

  // Fills as many elements as the list already has and reads no count. `ReadSequence` has taken
  // the count from the data before; a caller of `ReadArray` must likewise have consumed it and
  // sized the list.
  void FillSequence(MutableView list) {
    const Reflect::Sequence& items = *list.type->AsSequence();
    ReadElements(*list.type->ItemType(), items.Count(list.data), items.Block(list.data),
                 [&](std::size_t i, FunctionRef<void(Place)> fill) { items.Edit(list.data, i, fill); });
  }

 private:
  ByteView ReadMask(std::size_t count) { return segment_.ReadView(static_cast<int>(MaskBytes(count))); }

  // The order of these tests must match `WriteMember`, since the data does not say which form was
  // chosen.
  void ReadMember(const NetConvertBinary::Member& member, Place place) {
    if (member.IsPrimitive) return ReadScalar(member.TypeCode, place);
    if (member.IsEnum) return place.Set(member.Type->FromInteger(segment_.ReadByte()));
    if (member.ItemType != nullptr) return ReadSequence(Renew(place, *member.Type));
    if (member.KeyType != nullptr) return ReadDictionary(Renew(place, *member.Type));
    if (!ignore_) NetConvertBinary::RequireRegistered(*member.Type);
    ReadObject(*member.Type, place);
  }

  void ReadScalar(Reflect::TypeCode code, Place place) {
    const Boxed value = NetConvertBinary::ReadValue(code, segment_);
    const View current = place.Peek();
    // The member may hold an enumeration although its code is that of an integer. The type of the
    // current value then turns the number back into an entry.
    const bool isEnumeration = value && current && current.type->IsEnum();
    place.Set(isEnumeration ? current.type->FromInteger(value.Peek().ToInteger()) : value);
  }

  // Starts from a fresh collection, so that items added by the constructor do not mix with those
  // from the data.
  static MutableView Renew(Place place, const Type& type) {
    place.Set(type.Create());
    return place.Open();
  }

  void ReadSequence(MutableView list) {
    list.type->AsSequence()->Resize(list.data, ReadCount(*list.type->ItemType()));
    FillSequence(list);
  }

  // Keys and values are two complete arrays, each with its own count. Surplus keys are dropped:
  // three keys and two values make two entries.
  void ReadDictionary(MutableView dictionary) {
    const std::vector<Boxed> keys = ReadBoxes(*dictionary.type->KeyType());
    const std::vector<Boxed> values = ReadBoxes(*dictionary.type->ItemType());
    if (values.size() > keys.size()) throw FormatError("A dictionary has more values than keys.");
    for (std::size_t i = 0; i < values.size(); ++i) dictionary.type->AsMap()->Add(dictionary.data, keys[i], values[i]);
  }

  std::vector<Boxed> ReadBoxes(const Type& type) {
    const std::size_t count = ReadCount(type);
    if (type.IsPrimitive()) ItemLimit::Count(count);  // In boxes they are as large as other items.
    // The boxes start as null, and those whose mask bit is clear stay so.
    std::vector<Boxed> boxes(count);
    ReadElements(type, boxes.size(), nullptr, [&](std::size_t i, FunctionRef<void(Place)> fill) {
      fill({&type.BoxHolder(), &boxes[i]});
    });
    return boxes;
  }

  /// Safe to allocate by: the remaining bytes can hold that many elements. A null one takes a single bit.
  std::size_t ReadCount(const Type& type) {
    const Boxed read = NetConvertBinary::ReadValue(Reflect::TypeCode::Int32, segment_);
    // The value is absent when its length byte is 0 or greater than 4.
    if (!read) throw FormatError("The count of a collection must take one to four bytes.");
    const std::int64_t count = read.Get<std::int32_t>();
    if (count < 0) throw OverflowError("A collection cannot have a negative count.");
    // Ten 32-bit integers need 320 bits, ten value types at least 80, and ten class objects only
    // 10, which two remaining bytes already cover.
    const auto minBits = static_cast<std::int64_t>(type.IsPrimitive()   ? 8 * BlockElementBytes(type)
                                                   : type.IsValueType() ? 8
                                                                        : 1);
    // Both factors are 64 bits wide, so even the largest count cannot overflow the product.
    if (count * minBits > std::int64_t{8} * segment_.Remaining()) throw IndexOutOfRangeError();
    // Primitive elements are bounded by their own bytes in the data. `ReadBoxes` counts them
    // itself because boxes take more room.
    if (!type.IsPrimitive()) ItemLimit::Count(static_cast<std::size_t>(count));
    return static_cast<std::size_t>(count);
  }

  /// `block` is null unless the elements lie in memory back to back.
  void ReadElements(const Type& type, std::size_t count, void* block, EditElement edit) {
    if (!type.IsPrimitive()) {
      const ByteView mask = ReadMask(count);
      for (std::size_t i = 0; i < count; ++i) {
        // An element with a clear bit is not touched. With `recordType_` each present element has
        // its own type id in front, which must be read before its mask.
        if (IsSet(mask, i)) edit(i, [&](Place element) { ReadObject(recordType_ ? ReadType() : type, element); });
      }
    } else if (const std::size_t size = count * BlockElementBytes(type); block != nullptr) {
      // The bytes go into memory as they are, without conversion of their order.
      std::memcpy(block, segment_.ReadView(static_cast<int>(size)).data(), size);
    } else {
      for (std::size_t i = 0; i < count; ++i) edit(i, [&](Place element) { element.Set(ReadPrimitive(type)); });
    }
  }

  // Elements have their full width here: unlike `ReadValue`, there is no length byte and no zero
  // is left out.
  Boxed ReadPrimitive(const Type& type) {
    return Reflect::VisitScalar(type.Code(),
                                [&]<class T>(std::type_identity<T>) { return Boxed(segment_.ReadElement<T>()); });
  }

  const Type& ReadType() {
    const auto id = segment_.ReadRaw<std::uint16_t>();
    const Type* type = NetConvertBinary::IndexToType(id);
    // Unlike at the top level, an unknown id cannot end the data here, because the collection has
    // announced further elements.
    if (type == nullptr) throw FormatError(fmt::format("No type has the id {}.", id));
    return *type;
  }

  Segment& segment_;
  // Must equal the writer's setting, or type ids would be read as masks or the reverse.
  const bool recordType_;
  const bool ignore_;
};

}  // namespace

Boxed NetConvertBinary::ReadObject(Segment& segment, const Type& type, bool recordType, bool ignore) {
  Boxed object;
  // The object is built directly in the local box, which serves as the outermost place.
  BinaryReader(segment, recordType, ignore).ReadObject(type, {&type.BoxHolder(), &object});
  return object;
}

void NetConvertBinary::ReadArray(Segment& segment, MutableView list, bool recordType, bool ignore) {
  // `FillSequence` relies on this check, since it follows `AsSequence` without one.
  if (!list || list.type->AsSequence() == nullptr) throw ArgumentError("An array or a list is needed.", "list");
  BinaryReader(segment, recordType, ignore).FillSequence(list);
}

}  // namespace Net::Share
