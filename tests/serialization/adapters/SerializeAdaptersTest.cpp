/*
 * Sends one set of sample values through the forms of a remote call and checks what comes back
 * from whole, truncated, damaged and oversized calls. CallForms pairs a writer with a reader for
 * each form, and every EveryCallForm test runs once for each pair. A sample's flags decide which
 * forms it is sent through. The remaining tests cover operation lists, which three adapters write
 * alike and SerializeAdapter reduces to a frame number.
 */
#include <gmock/gmock.h>

#include <limits>
#include <random>

#include "net/protocol/Models.h"
#include "platform/base/ItemLimit.h"
#include "serialization/ValueTypes.h"
#include "serialization/adapters/SerializeAdapters.h"
#include "serialization/converters/NetConvert.h"
#include "serialization/converters/NetConvertOld.h"
#include "serialization/samples/Samples.h"
#include "support/Hex.h"
#include "support/LogCapture.h"

namespace Net::Adapter {
namespace {

using namespace Share;
using namespace TolkServer::Models;
using Shop::Dump;
using Testing::ToHex;

// Each form is one bit, so a sample can name several; kAll is 1 + 2 + 4 + 8 + 16 = 31.
enum Form : unsigned { kDefault = 1, kByteId = 2, kBinary = 4, kBinder = 8, kText = 16, kAll = 31 };

struct CallForm {
  const char* name;
  Form form;
  std::function<Bytes(const RPCModel&)> write;
  std::function<FuncData(ByteView)> read;
};

template <class Adapter>
CallForm CallsOf(const char* name, Form form) {
  // Writing and reading each make a new adapter, so nothing kept in an adapter object can help the
  // reader.
  return {name, form, [](const RPCModel& model) { return Adapter().OnSerializeRpc(model); },
          [](ByteView bytes) { return Adapter().OnDeserializeRpc(bytes); }};
}

std::vector<CallForm> CallForms() {
  return {
      {"Default", kDefault, [](const RPCModel& model) { return NetConvert::Serialize(model); },
       [](ByteView bytes) { return NetConvert::Deserialize(bytes); }},
      {"Text", kText,
       [](const RPCModel& model) { return CopyOf(AsBytes(NetConvertOld::Serialize(model.func, model.pars))); },
       [](ByteView bytes) { return NetConvertOld::Deserialize(AsText(bytes)); }},
      CallsOf<SerializeAdapter>("SerializeAdapter", kBinary),
      CallsOf<SerializeAdapter2>("SerializeAdapter2", kBinary),
      CallsOf<SerializeAdapter3>("SerializeAdapter3", kBinder),
      CallsOf<SerializeFastAdapter>("SerializeFastAdapter", kByteId),
  };
}

Operation Kick() {
  Operation operation(0, 7);
  operation.SetIsPlay(true);
  operation.MovingDir = {0.6F, -0.8F};
  operation.PlayDir = {0, 1};
  return operation;
}

// Puts a filled operation, a default one and one with raw bytes next to each other, so that a
// reader which takes a byte too many or too few in one spoils the next.
OperationList Frame() { return {65535, {Kick(), Operation(), Operation(55, Bytes{1, 0, 255})}}; }

/// A value, and the forms that have a place for all of it.
struct Sample {
  Boxed value;
  // Narrow this when a form cannot carry the value; the tests of that form then skip the sample
  // instead of failing.
  unsigned forms = kAll;
};

std::vector<Sample> Samples() {
  const auto room = std::make_shared<RoomPlayerInfos>();
  room->TotalBattleFrames = 5400;
  room->_RoomPlayerInfos = {std::make_shared<RoomPlayerInfo>(RoomPlayerInfo{"红方", "id", true, 1, -3})};
  return {
      {true},
      {u'球'},
      {std::int8_t{-128}},
      {std::uint8_t{255}},
      {std::int16_t{-1}},
      {std::uint16_t{65535}},
      {0},
      {std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<std::uint32_t>::max()},
      {std::numeric_limits<std::int64_t>::min()},
      {std::numeric_limits<std::uint64_t>::max()},
      {0.1F},
      {-1e300},
      {""},
      {"进球 😀"},
      {Decimal::FromInteger(-1250, 2), kDefault | kBinary | kBinder},
      {DateTime::FromCivil({.year = 2021, .month = 3, .day = 4, .second = 7}), kDefault | kBinary | kBinder},
      {PlayerState::战斗, kDefault | kBinary | kText},
      {Bytes{0, 1, 255}},
      {std::vector<bool>{true, false}},
      {std::vector<double>{0, 0.5}},
      {std::vector<std::string>{"a", ""}},
      {List<std::int32_t>{-1, 0, 1}},
      {List<std::string>{"a", "b"}},
      {List<Bytes>{{1}, {2, 3}}, kDefault | kBinary},
      {Vector2(1, -2)},
      {Vector3(0, 2, 0)},
      {Quaternion(1, 0, 0, 0)},
      {Rect(0, 0, 10, 10), kAll & ~kText},
      {Color(Host::Color{1, 0.5F, 0, 1})},
      {Host::Vector4{1, 2, 3, 4}},
      {Host::Color32{1, 2, 0, 255}},
      {Host::Rect{0, 0, 10, 10}, kAll & ~kText},
      {Kick()},
      {std::vector{Kick(), Operation()}},
      {Frame(), kAll & ~kBinary},
      {room, kDefault | kBinary | kText},
  };
}

/// Absent when the bytes are refused, by an error of our own or by the flag.
std::optional<FuncData> TryRead(const CallForm& form, const Bytes& bytes) {
  // Only errors derived from Error count as a refusal. Anything else passes through, and
  // ADamagedCallRaisesOnlyOurOwnErrors relies on that to fail.
  try {
    FuncData call = form.read(bytes);
    return call.error ? std::nullopt : std::optional(std::move(call));
  } catch (const Error&) {
    return std::nullopt;
  }
}

class EveryCallForm : public testing::TestWithParam<CallForm> {
 protected:
  /// Calls `check` with each sample that the form carries and the bytes of a call that has it twice.
  static void ForEachCall(FunctionRef<void(const Boxed&, const Bytes&)> check) {
    for (const auto& [value, forms] : Samples()) {
      if ((forms & GetParam().form) == 0) continue;
      SCOPED_TRACE(Dump(value));
      // The value goes in twice: the second copy is found only if reading the first stopped
      // exactly at its end, and a truncated call can hold at most one whole copy.
      check(value, GetParam().write({0, "Go", {value, value}}));
    }
  }
};

TEST_P(EveryCallForm, BringsBackEverySample) {
  ForEachCall([](const Boxed& value, const Bytes& bytes) {
    const FuncData call = GetParam().read(bytes);
    EXPECT_EQ(call.name, "Go");
    // ASSERT_EQ leaves only this lambda, so the remaining samples are still checked.
    ASSERT_EQ(call.pars.size(), 2U);
    for (const Boxed& parameter : call.pars) EXPECT_EQ(Dump(parameter), Dump(value));
  });
}

TEST_P(EveryCallForm, ATruncatedCallIsRefusedOrHasFewerParameters) {
  ForEachCall([](const Boxed& value, const Bytes& bytes) {
    const std::string expected = Dump(value);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      // An exact copy, so that the address sanitizer sees a read past its end.
      const auto call = TryRead(GetParam(), CopyOf(ByteView(bytes).first(size)));
      if (!call) continue;
      // Some forms accept a call cut between two parameters. That is allowed as long as the second
      // is missing and whatever did arrive is intact.
      ASSERT_LT(call->pars.size(), 2U) << size;
      for (const Boxed& parameter : call->pars) ASSERT_EQ(Dump(parameter), expected) << size;
    }
  });
}

TEST_P(EveryCallForm, ADamagedCallRaisesOnlyOurOwnErrors) {
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(7);
  ForEachCall([&](const Boxed&, const Bytes& bytes) {
    for (int round = 0; round < 100; ++round) {
      Bytes damaged = bytes;
      // A byte may be replaced by its own value or hit twice, so some rounds change little or
      // nothing; the test therefore asks nothing of the result except the kind of error.
      for (int i = 0; i < 2; ++i) damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
      ASSERT_NO_THROW(TryRead(GetParam(), damaged)) << ToHex(damaged);
    }
  });
}

TEST_P(EveryCallForm, ItemsCountAgainstTheLimitAndNumbersDoNot) {
  const struct {
    const char* name;
    std::vector<Boxed> pars;
    bool fits;
  } cases[] = {
      {"a few texts", {List<std::string>(90, "a")}, true},
      {"many texts", {List<std::string>(101, "a")}, false},
      {"many objects", {std::vector<Operation>(101)}, false},
      {"many over two parameters", {List<std::string>(60, "a"), List<std::string>(60, "a")}, false},
      {"many parameters", std::vector<Boxed>(101, Boxed(0)), false},
      {"many numbers", {List<std::int32_t>(1000), Bytes(1000)}, true},
  };
  for (const auto& [name, pars, fits] : cases) {
    const Bytes bytes = GetParam().write({0, "Go", pars});
    // Set up after the write, so that only reading runs under the limit. Two lists of 60 texts
    // pass one by one but make 120 together, which shows that the count runs on across parameters.
    const ItemLimit limit(100);
    const auto call = TryRead(GetParam(), bytes);
    // A form may refuse the whole call or deliver a null in place of the parameter that broke the
    // limit, so the last parameter must also be there for the call to count as fitting.
    EXPECT_EQ(call && call->pars.at(pars.size() - 1), fits) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Serialization, EveryCallForm, testing::ValuesIn(CallForms()),
                         [](const auto& info) { return info.param.name; });

template <class Adapter>
class BinderLists : public testing::Test {
 protected:
  Adapter adapter_;
};

using BinderListAdapters = testing::Types<SerializeAdapter2, SerializeAdapter3, SerializeFastAdapter>;
TYPED_TEST_SUITE(BinderLists, BinderListAdapters);

TYPED_TEST(BinderLists, ComeBackWholeOrNotAtAll) {
  const Bytes bytes = this->adapter_.OnSerializeOpt(Frame());
  // The three adapters must agree byte for byte, since a peer may use another of them to read the
  // list.
  EXPECT_EQ(bytes, SerializeAdapter3().OnSerializeOpt(Frame()));
  EXPECT_EQ(Dump(this->adapter_.OnDeserializeOpt(bytes)), Dump(Frame()));
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    // The view ends at size while the array goes on, so the reader has to respect the length it
    // was given. An empty input is refused as well.
    EXPECT_THROW((void)this->adapter_.OnDeserializeOpt(ByteView(bytes).first(size)), IndexOutOfRangeError);
  }
}

TEST(SerializeAdapter3, SendsAListLargerThanADefaultSegment) {
  Operation widest(255, Bytes(70000, 1));
  widest.PID = widest.BtnOperates = 255;
  widest.MovingDir = widest.PlayDir = {0.1F, 0.1F};
  // The list copies widest here, with its 70000 bytes. The buffer is then cut to one byte before
  // resize adds 4999 more copies, so both one huge item and a great many items have to fit.
  OperationList list(65535, {widest});
  widest.buffer = Bytes(1);
  list.operations->resize(5000, widest);

  SerializeAdapter3 adapter;
  EXPECT_EQ(Boxed(adapter.OnDeserializeOpt(adapter.OnSerializeOpt(list))), Boxed(list));
}

TEST(SerializeAdapter, CarriesOnlyTheFrameAndSaysSo) {
  const Testing::LogCapture log;
  SerializeAdapter adapter;
  EXPECT_EQ(ToHex(adapter.OnSerializeOpt(OperationList(5))), "01 01 05");
  EXPECT_THAT(log.Lines(), testing::IsEmpty());

  // The three operations are dropped and only the frame number 65535 comes back; the log must say
  // how many were lost. The list without operations above logs nothing.
  const OperationList read = adapter.OnDeserializeOpt(adapter.OnSerializeOpt(Frame()));
  EXPECT_EQ(Dump(read), Dump(OperationList(65535)));
  EXPECT_TRUE(log.Has("[Error] SerializeAdapter carries no operations: 3 of frame 65535 are dropped."));

  const Bytes bytes = adapter.OnSerializeOpt(OperationList(65535));
  // No bytes at all read as frame 0, without an error, which is why the loop over truncated inputs
  // starts at 1.
  EXPECT_EQ(adapter.OnDeserializeOpt(ByteView(bytes).first(0)).frame, 0);
  for (std::size_t size = 1; size < bytes.size(); ++size) {
    EXPECT_THROW((void)adapter.OnDeserializeOpt(CopyOf(ByteView(bytes).first(size))), IndexOutOfRangeError) << size;
  }
}

}  // namespace
}  // namespace Net::Adapter
