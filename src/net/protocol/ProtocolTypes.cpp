#include "net/protocol/ProtocolTypes.h"

#include "net/protocol/Color.h"
#include "net/protocol/Constituency.h"
#include "net/protocol/DataModel.h"
#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "net/protocol/Parameter.h"
#include "net/protocol/Quaternion.h"
#include "net/protocol/RPCFun.h"
#include "net/protocol/RPCMethod.h"
#include "net/protocol/Rect.h"
#include "platform/math/MathTypes.h"
#include "platform/reflect/Registry.h"

namespace Net::Share {

void Describe(Reflect::TypeBuilder<Operation>& type) {
  type.Record("Net.Share.Operation", Reflect::Protobuf::AllFields)
      .Field("Cmd", &Operation::Cmd)
      .Field("PID", &Operation::PID)
      .Field("BtnOperates", &Operation::BtnOperates)
      .Field("MovingDir", &Operation::MovingDir)
      .Field("PlayDir", &Operation::PlayDir)
      .Field("buffer", &Operation::buffer)
      .Constructor<std::uint8_t>(Reflect::Scripted());
}

void Describe(Reflect::TypeBuilder<OperationList>& type) {
  type.Record("Net.Share.OperationList", Reflect::Protobuf::AllFields)
      .Field("frame", &OperationList::frame)
      .Field("operations", &OperationList::operations)
      .Constructor<std::uint16_t>();
}

void Describe(Reflect::TypeBuilder<Constituency>& type) {
  type.Class("Net.Share.Constituency", Reflect::Protobuf::PublicMembers)
      .Field("name", &Constituency::name)
      .Field("online", &Constituency::online)
      .Field("status", &Constituency::status)
      .Field("ip", &Constituency::ip)
      .Field("port", &Constituency::port);
}

void Describe(Reflect::TypeBuilder<Parameter>& type) {
  type.Class("Net.Share.Parameter").Field("typeName", &Parameter::typeName).Field("jsonStr", &Parameter::jsonStr);
}

void Describe(Reflect::TypeBuilder<DataModel>& type) {
  type.Class("Net.Share.DataModel", Reflect::Protobuf::PublicMembers)
      .Field("buffers", &DataModel::buffers)
      .Field("count", &DataModel::count);
}

}  // namespace Net::Share

namespace Net {

void RegisterProtocolTypes() {
  using namespace Share;
  using namespace TolkServer::Models;
  Host::RegisterMathTypes();
  Reflect::Register<Vector2, Vector3, Vector4, Quaternion, Rect, Color, Color32, Operation, std::vector<Operation>,
                    OperationList, List<OperationList>, RPCModel, RPCMethod, RevdBuffer, RPCFun, Parameter, DataModel,
                    Constituency>("Net");
  Reflect::Register<AgainstType, PlayerState, PlayerInfo, PlayerInfos, ChatData, PrivacyChatDatas, UnreadRecord,
                    VerificationCode, SkinInfo, RoomInfo, RoomPlayerInfo, RoomPlayerInfos, SettlementInfo,
                    SettlementInfoKV, PlayerInfoKV, SettlementInfos>("TolkServer");
}

}  // namespace Net
