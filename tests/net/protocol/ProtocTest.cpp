// Holds our protobuf bytes, and docs/records.proto with them, against the stock protobuf compiler.

#include <gtest/gtest.h>

#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "net/protocol/ProtocolTypes.h"
#include "platform/codec/Json.h"
#include "platform/codec/Protobuf.h"
#include "platform/reflect/Registry.h"
#include "support/Protoc.h"

namespace {

namespace Protobuf = Codec::Protobuf;
namespace Protoc = Testing::Protoc;

/// One value twice: as JSON, which names our members, and as protoc prints it, which names the fields of the file.
struct Sample {
  // Looked up with `FindType`, so `RegisterProtocolTypes` has to run before a sample is used.
  const char* type;
  const char* json;
  // Compared as an exact string. The fields therefore stand on one line in the byte order of their
  // names, capitals before lower case and `_` between them, whatever the order in `json`.
  const char* text;
};

// An empty entry in a list must survive, and a member set to empty is kept apart from one left
// out: `{}` becomes `operations { }`, while `{"buffer":""}` becomes `operations { buffer: "" }`.
// The scores and time stamps of 4000000000 and -5000000000 do not fit a signed 32-bit integer, so
// a narrowed field would show here.
const Sample kSamples[] = {
    {"Net.Share.OperationList",
     R"({"frame":65535,"operations":[{"PID":4,"BtnOperates":6,"MovingDir":{"x":2},"PlayDir":{"x":0.5,"y":-1}},{},{"Cmd":53,"buffer":"YWI="},{"buffer":""}]})",
     R"(frame: 65535 operations { BtnOperates: 6 MovingDir { x: 2 } PID: 4 PlayDir { x: 0.5 y: -1 } } operations { } operations { Cmd: 53 buffer: "ab" } operations { buffer: "" })"},
    {"TolkServer.Models.RoomPlayerInfos",
     R"({"TotalBattleFrames":5400,"_RoomPlayerInfos":[{"PlayerName":"Ada","Identify":"a","IsReady":true,"PID":1,"SkinID":-2},{"PlayerName":"","PID":100}]})",
     R"(TotalBattleFrames: 5400 _RoomPlayerInfos { Identify: "a" IsReady: true PID: 1 PlayerName: "Ada" SkinID: -2 } _RoomPlayerInfos { PID: 100 PlayerName: "" })"},
    {"TolkServer.Models.SettlementInfos",
     R"({"SettlementInfos_":[{"Key":3,"Value":{"Goal":2,"Score":150}},{"Value":{}}],"PlayerInfos":[{"Key":4,"Value":{"PID":5}}]})",
     R"(PlayerInfos { Key: 4 Value { PID: 5 } } SettlementInfos_ { Key: 3 Value { Goal: 2 Score: 150 } } SettlementInfos_ { Value { } })"},
    {"TolkServer.Models.PlayerInfos",
     R"({"PlayerInfos_":[{"PlayerID":"p","Name":"n","PlayerState_":"战斗","RunkScore":1.5,"QualifyingScore":4000000000,"RunkRankings":7,"SinkID":8,"Identify":"i","PID":9}]})",
     R"(PlayerInfos_ { Identify: "i" Name: "n" PID: 9 PlayerID: "p" PlayerState_: IN_BATTLE QualifyingScore: 4000000000 RunkRankings: 7 RunkScore: 1.5 SinkID: 8 })"},
    {"TolkServer.Models.PrivacyChatDatas",
     R"({"PlayerInfos":[{}],"ChatDatas":[{"PlayerID":"p","Content":"hi","TimeStamp":-5000000000}]})",
     R"(ChatDatas { Content: "hi" PlayerID: "p" TimeStamp: -5000000000 } PlayerInfos { })"},
    {"TolkServer.Models.SkinInfo", R"({"ObtainSkins":[0,3],"CurrentSkin":3})",
     "CurrentSkin: 3 ObtainSkins: 0 ObtainSkins: 3"},
    {"TolkServer.Models.UnreadRecord", R"({"UnreadPlayerID":["a",""]})", R"(UnreadPlayerID: "a" UnreadPlayerID: "")"},
    {"TolkServer.Models.RoomInfo", R"({"RoomName":"r","MaxCount":6,"CurrentCount":2})",
     R"(CurrentCount: 2 MaxCount: 6 RoomName: "r")"},
    {"Net.Share.Constituency", R"({"name":"A","online":3,"status":"s","ip":"h","port":7000})",
     R"(ip: "h" name: "A" online: 3 port: 7000 status: "s")"},
    {"Net.Share.Constituency", "{}", ""},
    {"Net.Vector3", R"({"x":1,"y":2,"z":3})", "x: 1 y: 2 z: 3"},
    {"Net.Vector4", R"({"x":1,"y":2,"z":3,"w":4})", "w: 4 x: 1 y: 2 z: 3"},
    {"Net.Quaternion", R"({"x":1,"y":2,"z":3,"w":4})", "w: 4 x: 1 y: 2 z: 3"},
    {"Net.Rect", R"({"x":1,"y":2,"width":3,"height":4})", "m_Height: 4 m_Width: 3 m_XMin: 1 m_YMin: 2"},
    {"Net.Color", R"({"r":1,"g":2,"b":3,"a":4,"hex":"F00"})", R"(a: 4 b: 3 g: 2 hex: "F00" r: 1)"},
    {"Net.Color32", R"({"r":255,"g":2,"b":3,"a":4})", "a: 4 b: 3 g: 2 r: 255"},
};

// Checks each direction against protoc separately. A round trip through our own code alone would
// miss a mistake that encoder and decoder share, such as the same wrong field number in both.
TEST(Protoc, ReadsWhatWeWriteAndWritesWhatWeRead) {
  Net::RegisterProtocolTypes();
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.type);
    const Reflect::Type& type = *Reflect::FindType(sample.type);
    // A misspelt key in a sample raises an error here instead of being dropped, which would leave
    // the member untested.
    const Boxed value = Codec::Json::Read(type, sample.json, {.rejectUnknownKeys = true});
    EXPECT_EQ(Protoc::Decode(type.Name(), Protobuf::Encode(value)), sample.text);
    const Boxed decoded = Protobuf::Decode(type, Protoc::Encode(type.Name(), sample.text));
    // Comparing the JSON of both values checks the contents of the records rather than the
    // identity of the objects that hold them.
    EXPECT_EQ(Codec::Json::Write(decoded), Codec::Json::Write(value));
  }
}

// A length prefix takes one byte up to 127, two up to 16383 and three for 20,000. With one-byte
// field tags, a buffer of 119 bytes makes an operation of 123 and a list of 127; at 120 the list's
// prefix grows, at 124 the operation's, and at 128 the buffer's own. The sizes step over each of
// these edges at every level of nesting.
TEST(Protoc, AgreesOnListsWhoseLengthsTakeSeveralBytes) {
  using namespace Net::Share;
  for (const std::size_t size : {119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 20'000}) {
    // The second list has no operations, so its message holds just the frame.
    const List<OperationList> lists{{1, {Operation(53, Bytes(size, 'a'))}}, OperationList(2)};
    const std::string text =
        R"(lists { frame: 1 operations { Cmd: 53 buffer: ")" + std::string(size, 'a') + R"(" } } lists { frame: 2 })";
    // A bare list has no message of its own in protobuf; it is written as `OperationLists`, whose
    // repeated field is `lists`.
    EXPECT_EQ(Protobuf::Encode(lists), Protoc::Encode("OperationLists", text)) << size;
  }
}

TEST(ProtobufRecords, DamagedBytesRaiseAnErrorOrReadAsAnotherValue) {
  Net::RegisterProtocolTypes();
  for (const Sample& sample : kSamples) {
    const Reflect::Type& type = *Reflect::FindType(sample.type);
    const Bytes whole = Protobuf::Encode(Codec::Json::Read(type, sample.json));
    for (std::size_t i = 0; i < whole.size(); ++i) {
      // Exactly as long as its contents, so that the address sanitizer sees a read past the end.
      const Bytes cut = CopyOf(ByteView(whole).first(i));
      // A cut can fall exactly between two fields, and what remains is then a valid, shorter
      // message. In that case it has to encode back to the same bytes. Otherwise `FormatError` is
      // the one exception accepted here; another type would fail the test.
      try {
        EXPECT_EQ(Protobuf::Encode(Protobuf::Decode(type, cut)), cut) << sample.type << " cut at " << i;
      } catch (const FormatError&) {
      }
      for (const std::uint8_t garbage : {0x00, 0x0B, 0x7F, 0xFF}) {
        // Starts from a fresh copy each time, so one byte is damaged at a time and a failure
        // points to a single position.
        Bytes damaged = whole;
        damaged[i] = garbage;
        // The result is not compared, since a changed byte may still be legal, for example a
        // different letter inside a string. What counts is that decoding ends in a value or in an
        // `Error`, not in another exception or a crash.
        try {
          (void)Protobuf::Decode(type, damaged);
        } catch (const Error&) {
        }
      }
    }
  }
}

}  // namespace
