/*
 * Plays a generated hum through `AudioManager` into speakers that record, and compares how loud
 * the channels come out. The fixture writes the banks, but each test calls `Init` itself, so that
 * it can first store settings or damage a bank.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/shell/AudioManager.h"
#include "platform/app/FileSystem.h"
#include "platform/audio/speakers/Speakers.h"
#include "platform/engine/Settings.h"
#include "support/TestEngine.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kHum = "event:/hum";

// Sums of absolute sample values. They have no unit and mean something only as ratios between
// recordings of equal length.
struct Loudness {
  double left = 0;
  double right = 0;
};

class Sound : public testing::Test {
 protected:
  Sound() {
    App::Core::Create().Add<App::FileSystem>();
    Audio::Sound hum{.eventPath = kHum, .loops = true, .samplesPerSecond = 8000};
    // A square wave: ten samples up, ten down. At 8000 samples per second that is 400 Hz, and the
    // 8000 samples hold 400 whole periods, so the loop closes without a click.
    for (int i = 0; i < 8000; ++i) hum.samples.push_back(i / 10 % 2 == 0 ? 8000 : -8000);
    for (const char* name : {"Master", "Master.strings", "UI音效", "背景音乐"}) WriteBank(name, Audio::WriteBank({}));
    WriteBank("战斗音效", Audio::WriteBank({hum}));
  }

  void WriteBank(const std::string& name, const Bytes& image) {
    host_.WriteAsset("Assets/Res/AudioAssets/" + name + ".bytes", std::string(AsText(image)));
  }

  Loudness Listen(const Audio::EventInstance& instance) {
    host_.Step();
    (void)speakers_.Record(4096);  // The mixer fades a change in.
    const std::vector<float> samples = speakers_.Record(4096);
    // Stopped here, or the hum would sound on in the next recording.
    instance.Stop();
    Loudness sum;
    // Left and right samples alternate, starting with the left.
    for (std::size_t i = 0; i < samples.size(); ++i) (i % 2 == 0 ? sum.left : sum.right) += std::abs(samples[i]);
    return sum;
  }

  // The engine has to exist before the speakers and the manager, and members are built in this
  // order.
  Testing::TestEngine host_;
  Audio::Speakers speakers_{Audio::Speakers::Output::Recording};
  AudioManager& audio_ = *AudioManager::Instance();
};

TEST_F(Sound, IsLouderOnItsSideAndFollowsTheVolume) {
  ASSERT_TRUE(speakers_.IsOpen());
  audio_.Init();
  EXPECT_EQ(Host::Settings::Current().GetFloat("soundVoulme"), 1) << "the first start stores the full volume";

  const Loudness fromLeft = Listen(audio_.PlayAudio3D(kHum, {-10, 0, 0}));
  const Loudness fromRight = Listen(audio_.PlayAudio3D(kHum, {10, 0, 0}));
  EXPECT_GT(fromLeft.left, 2 * fromLeft.right);
  EXPECT_GT(fromRight.right, 2 * fromRight.left);

  const Loudness full = Listen(audio_.PlayAudio(kHum));
  audio_.SetSoundVoulme(0.25f);
  EXPECT_NEAR(Listen(audio_.PlayAudio(kHum)).left / full.left, 0.25, 0.02);
  audio_.SetSoundSwitch(false);
  EXPECT_NEAR(Listen(audio_.PlayAudio(kHum)).left / full.left, 0, 0.001);
}

TEST_F(Sound, TakesTheStoredVolumeUntilItIsSwitchedOn) {
  Host::Settings& settings = Host::Settings::Current();
  settings.SetFloat("soundVoulme", 0.3f);
  audio_.Init();
  // A stored volume survives `Init`; the full volume is written only if there is none.
  EXPECT_EQ(audio_.PlayAudio(kHum).Volume(), 0.3f);

  audio_.SetSoundSwitch(true);
  // Switching on overwrites the stored 0.3 with the full volume.
  EXPECT_EQ(settings.GetFloat("soundVoulme"), 1);
  EXPECT_EQ(settings.GetInt("SoundEffect"), 1);
}

TEST_F(Sound, ADamagedBankCostsOnlyItselfAndIsTriedAgain) {
  WriteBank("Master", {1, 2, 3});
  audio_.Init();
  // The hum is in another bank than the damaged one, so it still plays.
  EXPECT_TRUE(audio_.PlayAudio(kHum).IsPlaying());
  EXPECT_FALSE(audio_.PlayAudio("").IsValid());
  EXPECT_FALSE(audio_.PlayAudio3D("event:/none", {}).IsValid());
  // Two errors for three failures: an empty path gives an invalid instance without a log entry.
  EXPECT_THAT(host_.log.TakeErrors(), ElementsAre(HasSubstr("damaged"), HasSubstr("event:/none")));

  WriteBank("Master", Audio::WriteBank({}));
  audio_.Init();
  // The second `Init` loads just the bank that failed, which therefore comes last, and does not
  // list the others twice.
  EXPECT_THAT(audio_.mLoadInit.mHaveLoadBank,
              ElementsAre("Master.strings", "战斗音效", "UI音效", "背景音乐", "Master"));
}

}  // namespace
