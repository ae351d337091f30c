#include <gtest/gtest.h>

#include "platform/audio/Soundscape.h"
#include "support/TestEngine.h"

namespace {

using Audio::Soundscape;

const Audio::Sound kClick{
    .eventPath = "e", .loops = true, .samplesPerSecond = 8000, .fullVolumeDistance = 5, .samples = {1, -2}};
const Bytes kClickBank = {'V', 'B', 'K', '1', 1, 0, 1, 0, 'e', 1, 0x40, 0x1F, 0, 0, 5, 0, 2, 0, 0, 0, 1, 0, 0xFE, 0xFF};

TEST(Bank, HasTheDocumentedBytesAndRefusesDamage) {
  EXPECT_EQ(Audio::WriteBank({kClick}), kClickBank);
  EXPECT_EQ(Audio::ReadBank(kClickBank), std::vector{kClick});

  for (std::size_t size = 0; size < kClickBank.size(); ++size) {
    EXPECT_THROW((void)Audio::ReadBank(ByteView(kClickBank).first(size)), FormatError) << size;
  }
  for (const std::size_t magicRateOrLength : {0, 13, 19}) {
    Bytes damaged = kClickBank;
    damaged[magicRateOrLength] = 0xFF;
    EXPECT_THROW((void)Audio::ReadBank(damaged), FormatError) << magicRateOrLength;
  }
}

TEST(Soundscape, ASoundLastsItsLengthDividedByItsPitch) {
  Testing::TestEngine host;
  Soundscape::Current().LoadBank(
      Audio::WriteBank({{.eventPath = "second", .samplesPerSecond = 100, .samples = std::vector<std::int16_t>(100)}}));
  const auto plain = Soundscape::Current().CreateInstance("second");
  const auto high = Soundscape::Current().CreateInstance("second");
  high.SetPitch(2);
  plain.Start();
  high.Start();

  host.Step(35);
  EXPECT_TRUE(plain.IsPlaying());
  EXPECT_FALSE(high.IsPlaying());
  host.Step(30);
  EXPECT_TRUE(Soundscape::Current().Voices().empty());
}

TEST(Soundscape, DistanceCountsFromTheAttenuationObjectAndDirectionFromTheListener) {
  Testing::TestEngine host;
  auto& camera = Host::SceneObject::Create("Camera");
  camera.SetPosition({100, 0, 0});
  camera.Add<Audio::Listener>().attenuationObject = Host::SceneObject::Create("Player");
  Host::SceneObject::Create("Idle ears").Add<Audio::Listener>();

  const Audio::Hearing hearing =
      Soundscape::Current().Hear({.sound = std::make_shared<Audio::Sound>(kClick),
                                  .volume = 0.5f,
                                  .attributes = Audio::Attributes3D{.position = {20, 0, 0}}});

  EXPECT_FLOAT_EQ(hearing.gain, 0.5f * 5 / 20);
  EXPECT_EQ(hearing.direction, (Host::Vector3{-1, 0, 0}));
}

}  // namespace
