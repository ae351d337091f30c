// The calls and whole objects of `NetConvertBinary`.

#include "platform/base/ItemLimit.h"
#include "serialization/BufferPool.h"
#include "serialization/Messages.h"
#include "serialization/NetConvertBinary.h"

namespace Net::Share {
namespace {

using Reflect::TypeCode;
using Reflect::View;
using Reflect::ViewOf;

// The two-byte type id comes first, because the object form carries neither its type nor its size.
// A reader must be given the same `recordType`.
void WriteTagged(Segment& segment, View value, bool recordType = false, bool ignore = false) {
  const Reflect::Type& type = Messages::TypeOf(value);
  segment.WriteRaw(NetConvertBinary::TypeToIndex(type));
  NetConvertBinary::WriteObject(segment, type, value, recordType, ignore);
}

/// Reads up to the end of the data, or up to an id that no type has.
std::vector<Boxed> ReadAllTagged(Segment& segment, bool recordType, bool ignore) {
  std::vector<Boxed> objects;
  // The data is id, object, id, object, with no count in front, so only the end of the data or an
  // unknown id ends the loop.
  while (segment.Remaining() > 0) {
    const Reflect::Type* type = NetConvertBinary::IndexToType(segment.ReadRaw<std::uint16_t>());
    // An object does not tell its length, so nothing behind an unknown id could be found. The
    // objects read so far are still returned.
    if (type == nullptr) break;
    // Counted before the object is read, so that the limit applies before anything is built for
    // it.
    ItemLimit::Count(1);
    objects.push_back(NetConvertBinary::ReadObject(segment, *type, recordType, ignore));
  }
  return objects;
}

// Reads every object but hands out only the last. Empty data, or an unknown id at the start, gives
// a null box.
Boxed ReadLastTagged(Segment& segment, bool recordType, bool ignore) {
  std::vector<Boxed> objects = ReadAllTagged(segment, recordType, ignore);
  segment.Dispose();
  return objects.empty() ? Boxed() : std::move(objects.back());
}

// A call to "Foo" with a single null parameter gives "函数:Foo 参数:[null]方法".
std::string CallText(const std::string& name, std::span<const Boxed> pars) {
  std::string text = "函数:" + name + " 参数:";
  for (const Boxed& parameter : pars) text += "[" + (parameter ? parameter.ToString() : "null") + "]";
  return text + "方法";
}

// Serves both call forms, which differ only in where the flags come from. They are fetched inside
// `ReadOrLog`, so a failure to read them is treated like one in the name, the mask or the
// parameters.
FuncData ReadCall(Segment& segment, FunctionRef<std::uint8_t()> readFlags, bool ignore) {
  return Messages::ReadOrLog([&](FuncData& call) {
    const std::uint8_t flags = readFlags();
    if ((flags & Messages::kHasName) != 0) {
      call.name = NetConvertBinary::ReadValue(TypeCode::String, segment).Get<std::string>();
    }
    if ((flags & Messages::kHasMask) != 0) {
      call.mask = NetConvertBinary::ReadValue(TypeCode::UInt16, segment).Get<std::uint16_t>();
    }
    call.pars = ReadAllTagged(segment, /*recordType=*/false, ignore);
  });
}

}  // namespace

// The layout is flags, name, mask, parameters, and `ReadCall` reads in that order. An empty name
// and a zero mask take no bytes, so the flags must tell exactly which of the two follow; otherwise
// the reader would take the next bytes for them.
Bytes NetConvertBinary::SerializeModel(const RPCModel& model) {
  const auto write = [&](Segment& segment) {
    segment.WriteByte(Messages::FlagsOf(model));
    if (!model.func.empty()) WriteValue(segment, ViewOf(model.func));
    WriteValue(segment, ViewOf(model.methodMask));
    for (const Boxed& parameter : model.pars) WriteTagged(segment, parameter.Peek());
  };
  return Messages::WriteOrLog(write, [&] { return CallText(model.func, model.pars); });
}

FuncData NetConvertBinary::DeserializeModel(ByteView buffer, bool ignore) {
  Segment segment(buffer);
  const auto readFlags = [&] { return segment.ReadByte(); };
  return ReadCall(segment, readFlags, ignore);
}

// There is no flags byte here: the name is always written, even when empty, and `Deserialize`
// supplies the matching flag itself.
Bytes NetConvertBinary::Serialize(const std::string& name, std::span<const Boxed> pars) {
  const auto write = [&](Segment& segment) {
    WriteValue(segment, ViewOf(name));
    for (const Boxed& parameter : pars) {
      // A null parameter leaves no trace. Three parameters with a null in the middle are read back
      // as two.
      if (parameter) WriteTagged(segment, parameter.Peek());
    }
  };
  return Messages::WriteOrLog(write, [&] { return CallText(name, pars); });
}

FuncData NetConvertBinary::Deserialize(ByteView buffer, bool ignore) {
  Segment segment(buffer);
  const auto impliedFlags = [] { return Messages::kHasName; };
  return ReadCall(segment, impliedFlags, ignore);
}

Segment NetConvertBinary::SerializeView(View value, bool recordType, bool ignore) {
  Segment segment = BufferPool::Take();
  SerializeView(segment, value, recordType, ignore);
  // Must come after the length is set, which is computed from the position. From here the caller
  // can read the segment from its start.
  segment.Rewind();
  return segment;
}

void NetConvertBinary::SerializeView(Segment& segment, View value, bool recordType, bool ignore) {
  if (value) Messages::WriteObjectOrLog(value, [&] { WriteObject(segment, *value.type, value, recordType, ignore); });
  // The length counts from the start of the segment, so it includes whatever was written before
  // this call. A null value adds nothing.
  segment.SetLength(segment.Position - segment.Index);
}

// Expects objects of one type back to back, without type ids, as `SerializeView` writes them. Each
// replaces the one before; an empty segment gives a null box.
Boxed NetConvertBinary::DeserializeLast(Segment& segment, const Reflect::Type& type, bool recordType, bool ignore) {
  Boxed last;
  while (segment.Remaining() > 0) last = ReadObject(segment, type, recordType, ignore);
  segment.Dispose();
  return last;
}

std::optional<Segment> NetConvertBinary::Serialize(const Boxed& value, bool recordType, bool ignore) {
  if (!value) return std::nullopt;
  Segment segment = BufferPool::Take();
  Messages::WriteObjectOrLog(value.Peek(), [&] { WriteTagged(segment, value.Peek(), recordType, ignore); });
  segment.Flush();
  return segment;
}

Boxed NetConvertBinary::Deserialize(Segment& segment, bool ignore) {
  return ReadLastTagged(segment, /*recordType=*/false, ignore);
}

Bytes NetConvertBinary::SerializeComplex(const Boxed& value, bool recordType, bool ignore) {
  // No bytes stand for null, and `DeserializeComplex` turns no bytes back into a null box.
  if (!value) return {};
  return Messages::WriteOrLog([&](Segment& segment) { WriteTagged(segment, value.Peek(), recordType, ignore); },
                              [&] { return value.ToString(); });
}

Boxed NetConvertBinary::DeserializeComplex(ByteView buffer, bool recordType, bool ignore) {
  Segment segment(buffer);
  return ReadLastTagged(segment, recordType, ignore);
}

}  // namespace Net::Share
