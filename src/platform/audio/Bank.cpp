/*
 * Turns a sound bank's bytes into sounds and back. The readers cut what they take from the front
 * of one shared view, so the order of the calls is the format, and `WriteBank` must put the fields
 * in the order in which `TakeSound` takes them. Numbers are stored with the lowest byte first.
 */
#include "platform/audio/Bank.h"

#include <limits>
#include <string_view>

#include "platform/base/Errors.h"

namespace Audio {
namespace {

constexpr std::string_view kMagic = "VBK1";
constexpr std::uint32_t kMaxSamplesPerSecond = 192'000;

[[noreturn]] void ThrowDamaged(const std::string& reason) { throw FormatError("The sound bank is damaged: " + reason); }

// The count has 64 bits, so a length worked out from the bank is compared before it can be cut
// short.
ByteView Take(ByteView& rest, std::uint64_t count) {
  if (count > rest.size()) ThrowDamaged("it ends too soon.");
  const ByteView taken = rest.first(static_cast<std::size_t>(count));
  rest = rest.subspan(taken.size());
  return taken;
}

// Bytes 0x22 0x56 give 0x5622, which is 22050. The sum is kept in 32 bits, so no wider type fits.
template <class Unsigned>
Unsigned TakeNumber(ByteView& rest) {
  const ByteView bytes = Take(rest, sizeof(Unsigned));
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return static_cast<Unsigned>(value);
}

template <class Unsigned>
void PutNumber(Bytes& image, std::size_t value) {
  // A path of 65536 bytes raises an error here; cut to 16 bits its length would read as 0.
  if (value > std::numeric_limits<Unsigned>::max()) throw OverflowError("The sounds do not fit in a bank.");
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) image.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Sound TakeSound(ByteView& rest) {
  Sound sound;
  sound.eventPath = AsText(Take(rest, TakeNumber<std::uint16_t>(rest)));
  sound.loops = TakeNumber<std::uint8_t>(rest) != 0;
  sound.samplesPerSecond = TakeNumber<std::uint32_t>(rest);
  sound.fullVolumeDistance = TakeNumber<std::uint16_t>(rest);
  // `Sound::Seconds` divides by the rate, so 0 must not pass.
  if (sound.samplesPerSecond == 0 || sound.samplesPerSecond > kMaxSamplesPerSecond) ThrowDamaged("a bad sample rate.");
  // Doubled in 32 bits, 0x80000000 samples would wrap to 0 bytes.
  ByteView samples = Take(rest, std::uint64_t{TakeNumber<std::uint32_t>(rest)} * 2);
  while (!samples.empty()) sound.samples.push_back(static_cast<std::int16_t>(TakeNumber<std::uint16_t>(samples)));
  return sound;
}

}  // namespace

std::vector<Sound> ReadBank(ByteView image) {
  if (AsText(Take(image, kMagic.size())) != kMagic) ThrowDamaged("it does not begin as a bank does.");
  std::vector<Sound> sounds;
  for (auto count = TakeNumber<std::uint16_t>(image); count > 0; --count) sounds.push_back(TakeSound(image));
  if (!image.empty()) ThrowDamaged("there are bytes after its last sound.");
  return sounds;
}

Bytes WriteBank(const std::vector<Sound>& sounds) {
  Bytes image = CopyOf(AsBytes(kMagic));
  PutNumber<std::uint16_t>(image, sounds.size());
  for (const Sound& sound : sounds) {
    PutNumber<std::uint16_t>(image, sound.eventPath.size());
    image.insert(image.end(), sound.eventPath.begin(), sound.eventPath.end());
    PutNumber<std::uint8_t>(image, sound.loops ? 1 : 0);
    PutNumber<std::uint32_t>(image, sound.samplesPerSecond);
    PutNumber<std::uint16_t>(image, sound.fullVolumeDistance);
    PutNumber<std::uint32_t>(image, sound.samples.size());
    // The cast keeps the bits: -1 is written as 0xFFFF and read back as -1.
    for (const std::int16_t sample : sound.samples) PutNumber<std::uint16_t>(image, static_cast<std::uint16_t>(sample));
  }
  return image;
}

}  // namespace Audio
