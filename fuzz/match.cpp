// Operation lists applied to a running match. Whatever they hold, a player and a spectator have to end in one state.

#include <cstring>

#include "fuzz/support/Target.h"
#include "game/match/ScenePresenter.h"
#include "game/match/StateHash.h"
#include "platform/app/FileSystem.h"
#include "support/MatchRig.h"

namespace {

using Net::Component::Command;
using Net::Share::Operation;
using Testing::MatchRig;

/// The first byte is the id of the player, plus this if its client also shows the match.
constexpr int kShown = 128;
constexpr int kSpectator = 254;
constexpr int kMostLists = 120;
constexpr int kPatienceFrames = 10'000;

/// How a piece of the input begins; what follows is the operation's buffer.
struct Step {
  std::uint8_t lists = 1;  ///< In how many lists running the operation comes. With 0 it joins the next piece's first.
  std::uint8_t cmd = 0;
  std::uint8_t pid = 0;
  std::uint8_t buttons = 0;
  std::array<float, 4> directions{};
};

Bytes PieceOf(const Operation& operation, std::uint8_t lists = 1) {
  const Step step{lists,
                  operation.Cmd,
                  operation.PID,
                  operation.BtnOperates,
                  {operation.MovingDir.x, operation.MovingDir.y, operation.PlayDir.x, operation.PlayDir.y}};
  Bytes piece = operation.buffer.value_or(Bytes());
  const auto head = std::bit_cast<std::array<std::uint8_t, sizeof step>>(step);
  piece.insert(piece.begin(), head.begin(), head.end());
  return piece;
}

Operation OperationOf(const Step& step, ByteView buffer) {
  Operation operation(step.cmd, step.pid);
  operation.BtnOperates = step.buttons;
  operation.MovingDir = {step.directions[0], step.directions[1]};
  operation.PlayDir = {step.directions[2], step.directions[3]};
  if (!buffer.empty()) operation.buffer = CopyOf(buffer);
  return operation;
}

std::vector<std::vector<Operation>> ListsOf(ByteView input) {
  std::vector<std::vector<Operation>> lists(1);
  for (const ByteView piece : Fuzz::SplitPieces(input)) {
    if (piece.size() < sizeof(Step)) continue;
    Step step;
    std::memcpy(&step, piece.data(), sizeof step);
    const Operation operation = OperationOf(step, piece.subspan(sizeof step));
    lists.back().push_back(operation);
    // Setting a match up takes as long as a whole input should.
    const int repeats = step.cmd == Command::StartInit ? 0 : step.lists - 1;
    if (repeats > 0) lists.insert(lists.end(), repeats, {operation});
    if (step.lists > 0) lists.emplace_back();
  }
  lists.resize(std::min<std::size_t>(lists.size(), kMostLists));
  return lists;
}

/// Loads the example's whole match scene, with its skins, markers and cameras.
std::unique_ptr<MatchPresenter> ShowOnScene(MatchRig& rig) {
  App::Core::Create().Add<App::FileSystem>().LoadSceneAsync("Scenes/Match.scene");
  rig.host.Step(3);
  return std::make_unique<ScenePresenter>();
}

/// The spectator gets all the lists at once, as one who joins late does.
std::uint64_t Play(const std::vector<std::vector<Operation>>& lists, int localPid, bool isShown) {
  MatchRig rig;
  rig.NewMatch(localPid, isShown ? ShowOnScene(rig) : std::make_unique<MatchPresenter>());
  for (const auto& list : lists) localPid == kSpectator ? rig.Receive(list) : rig.Play(list);
  const auto isThrough = [&] { return rig.client->CurrentViewFrame == 2 * lists.size(); };
  for (int frame = 0; frame < kPatienceFrames && !isThrough(); ++frame) rig.host.Step();
  Fuzz::Require(isThrough(), "no list holds the match up");
  return StateHash(MatchRig::World());
}

Bytes Input(std::uint8_t pid, Net::Vector2 move, void (Operation::*press)(bool), std::uint8_t lists) {
  Operation input(0, pid);
  input.MovingDir = move;
  if (press != nullptr) (input.*press)(true);
  return PieceOf(input, lists);
}

}  // namespace

std::vector<Bytes> Fuzz::Seeds() {
  const Bytes init = PieceOf(MatchRig::StartInit({0, 1}));
  const Bytes start = PieceOf(Operation(Command::StartBattle));
  const Bytes end = PieceOf(Operation(Command::Settlement));
  const Bytes charge = Input(0, {}, nullptr, 40);
  return {
      Seed(0, JoinPieces({init, start, Input(1, {1, 0.5F}, nullptr, 3), end})),
      Seed(kShown + 1,
           JoinPieces({init, start, Input(1, {}, &Operation::SetIsSkip, 0), Input(0, {}, &Operation::SetIsFlash, 3)})),
      Seed(0, JoinPieces({init, start, charge, Input(0, {}, &Operation::SetIsPlay, 1), charge, end})),
      Seed(kShown, JoinPieces({init, start, PieceOf(MatchRig::StartInit({3, 0, 200, 201, 202, 203})), start, end}))};
}

void Fuzz::Run(std::uint8_t choice, ByteView input) {
  const auto lists = ListsOf(input);
  Require(Play(lists, choice % kShown, choice >= kShown) == Play(lists, kSpectator, /*isShown=*/false),
          "a player and a spectator agree");
}
