/*
 * Supplies the adapters and sample data from which fuzz inputs are built. The adapters are made
 * once and shared by all callers, who pick one by its index. The sample values cover numbers,
 * text, dates, lists and the game's models, while the sample operation list differs between calls
 * only in its frame number.
 */
#include "fuzz/support/Forms.h"

#include "net/protocol/Color.h"
#include "net/protocol/Models.h"
#include "net/protocol/NetCmd.h"
#include "net/protocol/Quaternion.h"
#include "net/protocol/Rect.h"
#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"
#include "platform/codec/Protobuf.h"
#include "serialization/adapters/SerializeAdapters.h"
#include "serialization/converters/NetConvert.h"

namespace Fuzz {
namespace {

using namespace Net::Share;
using namespace TolkServer::Models;

// Stands in for an adapter where none is installed: calls go through `NetConvert` and operation
// lists through protobuf, so callers need no special case.
struct DefaultForm final : ISerializeAdapter {
  Bytes OnSerializeRpc(const RPCModel& model) override { return NetConvert::Serialize(model); }
  FuncData OnDeserializeRpc(ByteView buffer) override { return NetConvert::Deserialize(buffer); }
  Bytes OnSerializeOpt(const OperationList& list) override { return Codec::Protobuf::Encode(list); }
  OperationList OnDeserializeOpt(ByteView buffer) override { return Codec::Protobuf::Decode<OperationList>(buffer); }
};

}  // namespace

const std::vector<Form>& Forms() {
  using namespace Net::Adapter;
  // The order matters, because `Connection` takes an index from the input's first byte: moving an
  // entry changes what a stored input tries.
  static const std::vector<Form> forms = {std::make_shared<DefaultForm>(), std::make_shared<SerializeFastAdapter>(),
                                          std::make_shared<SerializeAdapter3>(), std::make_shared<SerializeAdapter2>(),
                                          std::make_shared<SerializeAdapter>()};
  return forms;
}

std::vector<Boxed> SampleValues() {
  const PlayerInfo player{.PlayerID = "7", .Name = "名字", .PlayerState_ = PlayerState::在线, .RunkScore = 1.5F};
  const RoomPlayerInfos room{.TotalBattleFrames = 90,
                             ._RoomPlayerInfos = {std::make_shared<RoomPlayerInfo>(RoomPlayerInfo{.PID = 3})}};
  const DateTime date = DateTime::FromTicks(DateTime::kUnixEpochTicks + 12345);
  // The numbers are chosen to need room: -300 does not fit in one byte, nor 2^40 in 32 bits. The
  // dereference relies on the literal being a valid decimal.
  return BoxAll(-300, std::uint64_t{1} << 40, 0.25, true, u'é', "text", date, *Decimal::TryParse("-12.5"),
                AgainstType::排位赛, Bytes{1, 2, 3}, std::vector<float>{1, -2}, std::vector<DateTime>{date},
                List<std::int32_t>{4, 5}, Net::Vector3(1, 2, 3), Net::Quaternion(0, 1, 0, 0), Net::Rect(1, 2, 3, 4),
                Net::Color(1, 0, 0.5F, 1), SampleList(5), room, PlayerInfos{{player}},
                PrivacyChatDatas{{player}, {{"7", "hello", 9}}}, UnreadRecord{{"a", std::nullopt}},
                SkinInfo{{1, 2}, 2});
}

OperationList SampleList(std::uint16_t frame) {
  Operation input(0, /*pid=*/3);
  input.MovingDir = {1, -0.5F};
  input.SetIsPlay(true);
  // One operation carries movement and the other a command with bytes, so both kinds pass through
  // a form.
  return {frame, {input, Operation(Net::Component::Command::StartInit, Bytes{8, 1})}};
}

}  // namespace Fuzz
