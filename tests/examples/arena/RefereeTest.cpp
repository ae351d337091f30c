#include <fmt/core.h>
#include <gmock/gmock.h>

#include <limits>

#include "arena/server/Referee.h"
#include "net/protocol/Models.h"
#include "net/protocol/NetCmd.h"
#include "platform/codec/Protobuf.h"

namespace Arena {
namespace {

using Net::Component::Command;
using Net::Share::Operation;
using testing::ElementsAre;
using testing::Pair;

/// An input that is known by its buttons.
Operation Input(int pid, int buttons, Net::Vector2 move = {}, Net::Vector2 aim = {}) {
  Operation input(0, static_cast<std::uint8_t>(pid));
  input.BtnOperates = static_cast<std::uint8_t>(buttons);
  input.MovingDir = move;
  input.PlayDir = aim;
  return input;
}

Operation Settlement(std::string_view content) { return {Command::Settlement, CopyOf(AsBytes(content))}; }

class RefereeTest : public testing::Test {
 protected:
  /// The next list: an input as "id:buttons", and a command as its number.
  std::string Next() {
    const auto list = referee_.NextList();
    EXPECT_EQ(list.frame, frame_++);
    std::string text;
    for (const Operation& entry : list.Entries()) {
      text += text.empty() ? "" : " ";
      text += entry.Cmd == 0 ? fmt::format("{}:{}", entry.PID, entry.BtnOperates) : std::to_string(entry.Cmd);
    }
    return text;
  }

  /// The lists before that frame which are not empty.
  std::map<int, std::string> Until(int frame) {
    std::map<int, std::string> lists;
    while (frame_ < frame) {
      if (const std::string list = Next(); !list.empty()) lists[frame_ - 1] = list;
    }
    return lists;
  }

  void KickOff() {
    ASSERT_EQ(Next(), "55");
    for (const std::size_t seat : {0, 1}) referee_.Receive(seat, Operation(Command::InitComplete));
    ASSERT_EQ(Next(), "56");
  }

  void ExpectVerdict(int settlements, bool agreed) {
    ASSERT_TRUE(referee_.GetVerdict());
    EXPECT_EQ(referee_.GetVerdict()->settlements, settlements);
    EXPECT_EQ(referee_.GetVerdict()->agreed, agreed);
  }

  const std::vector<Entrant> entrants_ = {{"Ada", "10000"}, {"Ada", "10001"}};
  Referee referee_{{.players = 2, .computers = 2, .frames = 100, .patienceFrames = 20}, entrants_};
  int frame_ = 0;
};

TEST_F(RefereeTest, ListZeroCarriesTheRoom) {
  const auto list = referee_.NextList();
  ASSERT_EQ(list.Entries().size(), 1U);
  const auto room = Codec::Protobuf::Decode<TolkServer::Models::RoomPlayerInfos>(list.Entries()[0].buffer.value());
  std::vector<std::string> players;
  for (const auto& info : room._RoomPlayerInfos) {
    players.push_back(fmt::format("{} {} <{}> {}", info->PID, *info->PlayerName, *info->Identify, info->SkinID));
  }
  EXPECT_EQ(room.TotalBattleFrames, 100);
  EXPECT_THAT(players, ElementsAre("0 Ada <10000> 0", "1 Ada <10001> 1", "200 Bot 1 <Bot 1> 0", "201 Bot 2 <Bot 2> 1"));
}

TEST_F(RefereeTest, WaitsForEveryPlayerToLoadButNotForEver) {
  referee_.Receive(1, Operation(Command::InitComplete));  // Before it was asked.
  EXPECT_EQ(Next(), "55");
  for (int twice = 0; twice < 2; ++twice) referee_.Receive(0, Operation(Command::InitComplete));
  referee_.Receive(0, Input(0, 1));
  EXPECT_THAT(Until(200), ElementsAre(Pair(20, "56"), Pair(100, "53")));
}

TEST_F(RefereeTest, AShortMatchBeginsHalfwayAtTheLatest) {
  referee_ = Referee({.frames = 10}, entrants_);
  EXPECT_THAT(Until(20), ElementsAre(Pair(0, "55"), Pair(5, "56"), Pair(10, "53")));
}

TEST_F(RefereeTest, RelaysOnlyWhatItsSenderMaySay) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::size_t seat;
    Operation sent;
    const char* relayed;
  } kCases[] = {
      {"stamped", 1, Input(0, 4), "1:4"},
      {"in another's name", 0, Input(1, 4), "0:4"},
      {"a computer, by its driver", 0, Input(201, 2), "201:2"},
      {"a computer, by another", 1, Input(201, 2), ""},
      {"a computer that is not there", 0, Input(202, 2), ""},
      {"a player's own computer that is not there", 1, Input(101, 2), ""},
      {"two keys at once", 0, Input(0, 1, {1, -1}, {0, 1}), "0:1"},
      {"a long move", 0, Input(0, 1, {0, 2.1F}), ""},
      {"an aim whose square overflows", 0, Input(0, 1, {}, {3e38F, 0}), ""},
      {"an infinite move", 0, Input(0, 1, {-kInfinity, 0}), ""},
      {"an aim that is no number", 0, Input(0, 1, {}, {0, kNaN}), ""},
      {"a settlement", 0, Settlement("early"), ""},
      {"a set-up", 0, Operation(Command::StartInit), ""},
      {"a start", 0, Operation(Command::StartBattle), ""},
      {"a late answer", 0, Operation(Command::InitComplete), ""},
      {"an unknown command", 0, Operation(99), ""},
  };
  KickOff();
  for (const auto& [what, seat, sent, relayed] : kCases) {
    referee_.Receive(seat, sent);
    EXPECT_EQ(Next(), relayed) << what;
  }
}

TEST_F(RefereeTest, AnInputKeepsItsDirectionsAndLosesItsPayload) {
  KickOff();
  Operation sent = Input(0, 4, {0.25F, -1}, {0.5F, 0});
  sent.buffer = Bytes(5000);
  referee_.Receive(1, sent);
  const Operation relayed = referee_.NextList().operations.value().at(0);
  EXPECT_EQ(Codec::Protobuf::Encode(relayed), Codec::Protobuf::Encode(Input(1, 4, {0.25F, -1}, {0.5F, 0})));
}

TEST_F(RefereeTest, TakesOneInputAPlayerAFrameAndKeepsTheLatestFew) {
  KickOff();
  for (int buttons = 1; buttons <= 50; ++buttons) referee_.Receive(1, Input(0, buttons));
  for (const Operation& input : {Input(200, 7), Input(0, 1), Input(0, 2)}) referee_.Receive(0, input);
  EXPECT_THAT(Until(20), ElementsAre(Pair(2, "0:1 1:48 200:7"), Pair(3, "0:2 1:49"), Pair(4, "1:50")));
}

TEST_F(RefereeTest, TheFirstSettlementAfterTheOrderCounts) {
  for (const char* second : {"3:1", "3:2"}) {
    referee_ = Referee({.frames = 2}, entrants_);
    referee_.Receive(0, Settlement("too early"));
    for (int frame = 0; frame <= 2; ++frame) (void)referee_.NextList();
    referee_.Receive(0, Settlement("3:1"));
    referee_.Receive(0, Settlement("second thoughts"));
    EXPECT_FALSE(referee_.GetVerdict());
    referee_.Receive(1, Settlement(second));
    ExpectVerdict(2, second == std::string("3:1"));
  }
}

TEST_F(RefereeTest, ASilentPlayerDelaysTheVerdictOnlySoLong) {
  KickOff();
  Until(101);
  referee_.Receive(0, Settlement("0:0"));
  referee_.Receive(0, Input(0, 1));
  EXPECT_THAT(Until(120), ElementsAre());
  EXPECT_FALSE(referee_.GetVerdict());
  Next();
  ExpectVerdict(1, true);
}

TEST_F(RefereeTest, NobodyWaitsForALeaver) {
  Next();
  referee_.Receive(0, Operation(Command::InitComplete));
  referee_.Leave(1);
  EXPECT_THAT(Until(101), ElementsAre(Pair(1, "56"), Pair(100, "53")));
  referee_.Receive(0, Settlement("0:0"));
  ExpectVerdict(1, true);
}

}  // namespace
}  // namespace Arena
