// Every decoder by itself. What it accepts is written and printed again, as a relay or a log would.

#include <functional>

#include "fuzz/support/Forms.h"
#include "fuzz/support/Target.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/RawHeaders.h"
#include "platform/codec/Json.h"
#include "platform/codec/Protobuf.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/UnZipHelper.h"
#include "serialization/converters/NetConvertOld.h"

namespace {

using namespace Net::Share;

// A pair that fits together: read takes what write gives, so a written sample is a seed for the
// same converter.
struct Converter {
  std::function<Bytes(const Boxed&)> write;
  std::function<std::vector<Boxed>(ByteView)> read;
};

/// For a form that does not name the type, which the first byte then chooses among those of the samples.
Converter Typed(std::function<Bytes(const Boxed&)> write, std::function<Boxed(const Reflect::Type&, ByteView)> read) {
  // The position in this list is the type byte, so the order of the samples decides what an input
  // means. The remainder keeps each byte in range: with 5 types, 7 chooses the same one as 2.
  std::vector<const Reflect::Type*> types;
  for (const Boxed& sample : Fuzz::SampleValues()) types.push_back(sample.GetType());
  return {[=](const Boxed& value) {
            return Fuzz::Seed(std::ranges::find(types, value.GetType()) - types.begin(), write(value));
          },
          [=](ByteView bytes) { return BoxAll(read(*types[bytes[0] % types.size()], bytes.subspan(1))); }};
}

// Wraps the value as a parameter of a call, and gives back all the parameters it reads. The form
// is captured by value, as the converter outlives the loop that made it.
Converter Calls(const Fuzz::Form& form) {
  return {[=](const Boxed& value) {
            return form->OnSerializeRpc({NetCmd::CallRpc, "Call", BoxAll(value, 1)});
          },
          [=](ByteView bytes) { return form->OnDeserializeRpc(bytes).pars; }};
}

Converter Lists(const Fuzz::Form& form) {
  return {[=](const Boxed& value) { return form->OnSerializeOpt(value.Get<OperationList>()); },
          [=](ByteView bytes) { return BoxAll(form->OnDeserializeOpt(bytes)); }};
}

Bytes InRawHeaders(const Boxed& value) { return Net::Wire::PackRawDatagram({.payload = value.Get<Bytes>()}); }

std::vector<Boxed> OutOfRawHeaders(ByteView bytes) {
  // A datagram that does not parse counts as a default one, so no error is raised for it.
  return BoxAll(CopyOf(Net::Wire::ParseRawDatagram(bytes).value_or(Net::Wire::RawDatagram()).payload));
}

std::vector<Converter> AllConverters() {
  std::vector<Converter> converters = {
      Typed([](const Boxed& value) { return Codec::Protobuf::Encode(value); },
            [](const Reflect::Type& type, ByteView bytes) { return Codec::Protobuf::Decode(type, bytes); }),
      Typed([](const Boxed& value) { return CopyOf(AsBytes(Codec::Json::Write(value))); },
            [](const Reflect::Type& type, ByteView bytes) { return Codec::Json::Read(type, AsText(bytes)); }),
      {[](const Boxed& value) { return CopyOf(AsBytes(NetConvertOld::Serialize("Call", BoxAll(value)))); },
       [](ByteView bytes) { return NetConvertOld::Deserialize(AsText(bytes)).pars; }},
      {[](const Boxed& value) { return NetConvertBinary::SerializeComplex(value, /*recordType=*/true); },
       [](ByteView bytes) { return BoxAll(NetConvertBinary::DeserializeComplex(bytes, /*recordType=*/true)); }},
      {[](const Boxed& value) { return UnZipHelper::Compress(value.Get<Bytes>()); },
       [](ByteView bytes) { return BoxAll(UnZipHelper::Decompress(bytes).size()); }},
      {InRawHeaders, OutOfRawHeaders}};
  // Six converters stand before these, so form 0 has index 6 for calls and 7 for lists, and form 1
  // has 8 and 9. Seeds and Run both depend on this order.
  for (const Fuzz::Form& form : Fuzz::Forms()) converters.insert(converters.end(), {Calls(form), Lists(form)});
  return converters;
}

}  // namespace

std::vector<Bytes> Fuzz::Seeds() {
  std::vector<Bytes> seeds;
  for (std::size_t choice = 0; const Converter& converter : AllConverters()) {
    for (const Boxed& value : SampleValues()) {
      // Not every converter suits every sample, for example raw headers want bytes; a pair that
      // fails just gives no seed.
      IgnoringErrors([&] { seeds.push_back(Seed(choice, converter.write(value))); });
    }
    // Counted per converter and not per seed, so that a failed sample shifts nothing and Run picks
    // the converter that wrote the seed.
    ++choice;
  }
  return seeds;
}

void Fuzz::Run(std::uint8_t choice, ByteView input) {
  static const std::vector<Converter> converters = AllConverters();
  // Typed reads bytes[0] without a check of its own, so an empty input has to stop here.
  if (input.empty()) return;
  const Converter& converter = converters[choice % converters.size()];
  for (const Boxed& value : converter.read(input)) {
    std::ignore = value.ToString();
    if (value) converter.write(value);
  }
}
