#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <span>

#include "platform/audio/Bank.h"
#include "platform/os/File.h"

namespace {

using Samples = std::span<const std::int16_t>;

std::map<std::string, Audio::Sound> BuiltSounds() {
  std::map<std::string, Audio::Sound> sounds;
  for (const std::string bank : {"Master", "Master.strings", "战斗音效", "UI音效", "背景音乐"}) {
    for (const auto& sound : Audio::ReadBank(Os::ReadFile(BUILT_ASSETS "/Assets/Res/AudioAssets/" + bank + ".bytes"))) {
      sounds[sound.eventPath] = sound;
    }
  }
  return sounds;
}

/// As a share of full scale.
double Peak(Samples samples) { return std::max(-std::ranges::min(samples), +std::ranges::max(samples)) / 32768.0; }

int ZeroCrossings(Samples samples) {
  int count = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) count += (samples[i - 1] < 0) != (samples[i] < 0);
  return count;
}

TEST(SoundBanks, EffectsAreAudibleAndNeitherClipNorClick) {
  const auto sounds = BuiltSounds();
  for (const std::string event :
       {"战斗音效/碰撞", "战斗音效/闪现", "战斗音效/起跳", "战斗音效/蓄力", "战斗音效/进球", "UI音效/点击"}) {
    SCOPED_TRACE(event);
    const Audio::Sound& sound = sounds.at("event:/音效/" + event);
    const Samples samples = sound.samples;
    EXPECT_FALSE(sound.loops);
    EXPECT_GT(Peak(samples), 0.2);
    EXPECT_LT(Peak(samples), 0.9);
    EXPECT_LT(Peak(samples.first(2)), 0.005);
    EXPECT_LT(Peak(samples.last(20)), 0.005);
    EXPECT_NEAR(std::accumulate(samples.begin(), samples.end(), 0.0) / 32768 / samples.size(), 0, 0.01);
  }
}

TEST(SoundBanks, TheJumpRisesAndTheTouchFalls) {
  const auto sounds = BuiltSounds();
  const auto rise = [&](const char* event) {
    const Samples samples = sounds.at(event).samples;
    return ZeroCrossings(samples.subspan(3000, 1500)) - ZeroCrossings(samples.subspan(1500, 1500));
  };
  EXPECT_GT(rise("event:/音效/战斗音效/起跳"), 0);
  EXPECT_LT(rise("event:/音效/战斗音效/碰撞"), 0);
}

TEST(SoundBanks, TheMusicIsQuietAndLoopsWithoutASeam) {
  const Audio::Sound music = BuiltSounds().at("event:/背景音乐/比赛");
  const Samples samples = music.samples;
  EXPECT_TRUE(music.loops);
  EXPECT_LT(Peak(samples), 0.2);
  EXPECT_GT(Peak(samples.first(40)), 0.002) << "The last bar's notes ring on into the first.";
  const int slopeAtEnd = samples.back() - samples[samples.size() - 2];
  EXPECT_NEAR(samples.front(), samples.back() + slopeAtEnd, 40);
}

}  // namespace
