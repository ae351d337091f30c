#include "soundbanks/Sounds.h"

#include "soundbanks/Track.h"

// Whatever has a pitch is in C major, so that the effects agree with the music.
namespace Synth {
namespace {

/// A hollow thump with a slap at its start.
Track Touch() {
  return Track(0.25)
      .Tone({.seconds = 0.25, .attackSeconds = 0.002}, {220, 60}, kWarm)
      .Tone({.seconds = 0.08, .attackSeconds = 0.002, .gain = 0.4}, {520, 330})
      .Noise({.seconds = 0.05, .attackSeconds = 0.002, .gain = 0.7}, {1800, 700});
}

/// A rush of air with a glint.
Track Flash() {
  return Track(0.4)
      .Noise({.seconds = 0.35, .attackSeconds = 0.07}, {500, 3200})
      .Tone({.startSeconds = 0.04, .seconds = 0.35, .attackSeconds = 0.03, .gain = 0.3}, {Hertz(79), Hertz(96)});
}

Track Jump() { return Track(0.25).Tone({.seconds = 0.25, .attackSeconds = 0.01}, {Hertz(60), Hertz(84)}, kWarm); }

/// A fifth that swells and climbs an octave. It ends by itself, since the match only fades it out.
Track Charge() {
  Track track(1.6);
  for (const int key : {48, 55}) track.Tone({.seconds = 1.6, .attackSeconds = 1}, {Hertz(key), Hertz(key + 12)}, kWarm);
  return track;
}

/// A rising chord over a crowd.
Track Goal() {
  Track track(2.2);
  double start = 0;
  for (const int key : {67, 72, 76, 79}) {
    track.Tone({.startSeconds = start, .seconds = 0.6}, Hertz(key), kWarm);
    start += 0.11;
  }
  for (const int key : {60, 76, 79, 84})
    track.Tone({.startSeconds = start, .seconds = 1.7, .gain = 0.5}, Hertz(key), kWarm);
  return track.Noise({.seconds = 2.2, .attackSeconds = 0.6, .gain = 0.6}, {700, 1100});
}

Track Click() { return Track(0.08).Tone({.seconds = 0.08, .attackSeconds = 0.002}, Hertz(84), kMallet); }

using Chord = std::array<int, 4>;

constexpr double kBeatSeconds = 0.6;
constexpr double kBarSeconds = 4 * kBeatSeconds;

/// A held chord, a bass on the strong beats, and the chord's notes picked one by one.
void AddBar(Track& track, double start, const Chord& chord, const std::array<int, 8>& picking) {
  for (const int key : chord) {
    track.Tone({.startSeconds = start, .seconds = 2 * kBarSeconds, .attackSeconds = 0.7, .gain = 0.16}, Hertz(key));
  }
  for (const int beat : {0, 2}) {
    const Envelope bass{
        .startSeconds = start + beat * kBeatSeconds, .seconds = 1.6, .attackSeconds = 0.02, .gain = 0.6};
    track.Tone(bass, Hertz(chord[0] - 12), kWarm);
  }
  for (int i = 0; i < std::ssize(picking); ++i) {
    const Envelope note{.startSeconds = start + i * kBeatSeconds / 2, .seconds = 0.9, .gain = i % 2 == 0 ? 0.3 : 0.2};
    track.Tone(note, Hertz(chord[picking[i]] + 12), kMallet);
  }
}

Track Music() {
  constexpr Chord kC{60, 64, 67, 72};
  constexpr Chord kAm{57, 64, 69, 72};
  constexpr Chord kF{53, 60, 65, 69};
  constexpr Chord kG{55, 62, 67, 71};
  constexpr std::array kBars{kC, kAm, kF, kG, kAm, kF, kC, kG};
  constexpr std::array kRising{0, 1, 2, 3, 2, 1, 2, 3};
  constexpr std::array kFalling{3, 2, 1, 2, 3, 1, 2, 1};

  Track track(kBars.size() * kBarSeconds, /*loops=*/true);
  for (int bar = 0; bar < std::ssize(kBars); ++bar) {
    AddBar(track, bar * kBarSeconds, kBars[bar], bar % 2 == 0 ? kRising : kFalling);
  }
  return track;
}

}  // namespace

std::map<std::string, std::vector<Audio::Sound>> ComposeBanks() {
  return {
      // The game loads these two as well, though it has no events in them.
      {"Master", {}},
      {"Master.strings", {}},
      {"战斗音效",
       {Touch().ToSound("event:/音效/战斗音效/碰撞", 0.8), Flash().ToSound("event:/音效/战斗音效/闪现", 0.5),
        Jump().ToSound("event:/音效/战斗音效/起跳", 0.35), Charge().ToSound("event:/音效/战斗音效/蓄力", 0.35),
        Goal().ToSound("event:/音效/战斗音效/进球", 0.7)}},
      {"UI音效", {Click().ToSound("event:/音效/UI音效/点击", 0.3)}},
      {"背景音乐", {Music().ToSound("event:/背景音乐/比赛", 0.16)}},
  };
}

}  // namespace Synth
