/*
 * Stores accounts in a file of 1024-byte slots, each record a 32-bit length followed by JSON, and
 * checks what a fresh load finds after saving, removing, refusing and damaging them. The tests
 * work on one DataBase object, and Reload builds another on the same file, so what it returns
 * comes from the disk and not from memory. A record's StreamPosition is the offset of its slot,
 * which ties it to the place where it is written.
 */
#include <gmock/gmock.h>

#include "net/server/DataBase.h"
#include "support/ServerSandbox.h"
#include "support/WirePeer.h"

namespace Net::Server {
namespace {

using testing::ElementsAre;
using Testing::Pack;

struct Account : Share::ISerializableData {
  std::string note;
};

void Describe(Reflect::TypeBuilder<Account>& type) {
  type.Class("Test.Account").Base<Share::ISerializableData>().Field("note", &Account::note);
}

using Accounts = DataBase<Account>;

class Records : public testing::Test, public Testing::ServerSandbox {
 protected:
  static std::shared_ptr<Account> Make(std::string key, std::string note = "") {
    return std::make_shared<Account>(Account{{std::move(key)}, std::move(note)});
  }

  /// What a restart finds, as "key@position:note".
  static std::vector<std::string> Reload() {
    std::vector<std::string> found;
    Accounts()
        .Load([&](Account& one) {
          found.push_back(one.UIDKey + '@' + std::to_string(one.StreamPosition) + ':' + one.note);
        })
        .get();
    return found;
  }

  void WriteSlot(int index, const Bytes& bytes) { Os::File(accounts.FilePath()).WriteAt(index * 1024, bytes); }
  static Bytes Image(std::string_view json) { return Pack(static_cast<std::int32_t>(json.size()), json); }

  Accounts accounts;
};

TEST_F(Records, SurviveSavingRemovalAndARestart) {
  accounts.Load().get();
  for (const char* key : {"ann", "bob", "cy"}) accounts.AddPlayerAndSave(Make(key, "é"));
  const Bytes file = Os::ReadFile(folder / "Data/UserData.db");
  EXPECT_EQ(CopyOf(ByteView(file).subspan(2048)), Image(R"({"UIDKey":"cy","StreamPosition":2048,"note":"é"})"));
  EXPECT_EQ(std::filesystem::status(accounts.FilePath()).permissions(), std::filesystem::perms(0600));

  EXPECT_TRUE(accounts.Remove("bob"));
  EXPECT_FALSE(accounts.Remove("bob"));
  EXPECT_THAT(Reload(), ElementsAre("ann@0:é", "cy@2048:é"));

  EXPECT_TRUE(accounts.AddPlayer(Make("dee")));
  const auto edited = std::make_shared<Account>(*accounts["ann"]);
  edited->note = "new";
  accounts.SetItem("ann", edited);
  accounts.SaveAll().get();
  EXPECT_THAT(Reload(), ElementsAre("ann@0:new", "dee@1024:", "cy@2048:é"));

  // The replacement comes without a position set by the test, yet Remove still has to clear the
  // slot at 2048, or cy would load again.
  accounts.SetItem("cy", Make("cy"));
  EXPECT_TRUE(accounts.Remove("cy"));
  EXPECT_THAT(Reload(), ElementsAre("ann@0:new", "dee@1024:"));
  EXPECT_THAT(log.Lines(), testing::IsEmpty());
}

TEST_F(Records, AreNeverWrittenOverANeighbour) {
  const auto removed = Make("old");
  accounts.AddPlayerAndSave(removed);
  accounts.Remove(*removed);
  for (const char* key : {"ann", "bob"}) accounts.AddPlayerAndSave(Make(key));

  // The removed record was in slot 0, which ann now holds, so saving or deleting through the old
  // object must leave that slot alone.
  EXPECT_THROW(accounts.Save(*removed), InvalidOperationError);
  accounts.Delete(*removed);
  EXPECT_THROW(accounts.Save(*Make("never added")), InvalidOperationError);
  EXPECT_THROW(accounts.AddPlayerAndSave(Make("ann", "impostor")), InvalidOperationError);
  EXPECT_THAT([&] { accounts.Save(*Make("")); },
              testing::ThrowsMessage<Error>(testing::HasSubstr("UIDKey字段必须赋值")));

  // ann now needs 4 + 45 + 1000 = 1049 bytes. SaveAll reports that but still writes bob, and ann's
  // earlier record stays on disk.
  accounts["ann"]->note.assign(1000, 'x');
  accounts["bob"]->note = "saved";
  EXPECT_THROW(accounts.SaveAll().get(), OverflowError);
  // An instance that has not loaded must still find the end of the used slots, or it would write
  // over ann at 0.
  Accounts().AddPlayerAndSave(Make("added before loading"));
  EXPECT_THAT(Reload(), ElementsAre("ann@0:", "bob@1024:saved", "added before loading@2048:"));
}

TEST_F(Records, TooLargeToAddIsRefusedBeforeItIsListed) {
  accounts.Load().get();
  accounts.AddPlayerAndSave(Make("ann"));
  // {"UIDKey":"big","StreamPosition":1024,"note":""} has 48 bytes, so 4 + 48 + 973 is one too many for its slot.
  EXPECT_THAT([&] { accounts.AddPlayerAndSave(Make("big", std::string(973, 'x'))); },
              testing::ThrowsMessage<OverflowError>(testing::HasSubstr("\"big\" needs 1025 bytes")));
  EXPECT_FALSE(accounts.Contains("big"));
  EXPECT_THROW(accounts.AddPlayerAndSave(Make("")), ArgumentError);
  EXPECT_FALSE(accounts.Contains(""));
  // 4 + 48 + 972 = 1024 fills the slot to its last byte, at the position the refused record was
  // offered.
  accounts.AddPlayerAndSave(Make("bob", std::string(972, 'y')));
  accounts.AddPlayerAndSave(Make("big"));

  EXPECT_NO_THROW(accounts.SaveAll().get());
  EXPECT_THAT(Reload(), ElementsAre("ann@0:", "bob@1024:" + std::string(972, 'y'), "big@2048:"));
  EXPECT_EQ(std::filesystem::file_size(accounts.FilePath()), 2048 + 4 + 48);

  // A freed slot that a refused record was offered goes to the next one: 4 + 44 + 977 at offset 0.
  accounts.Remove("ann");
  EXPECT_THROW(accounts.AddPlayerAndSave(Make("cy", std::string(977, 'x'))), OverflowError);
  accounts.AddPlayerAndSave(Make("dee"));
  EXPECT_EQ(accounts["dee"]->StreamPosition, 0);
}

TEST_F(Records, ADamagedSlotCostsOnlyItsOwnRecord) {
  WriteSlot(0, Image(R"({"UIDKey":"ann","StreamPosition":7168,"note":"first"})"));
  WriteSlot(1, Pack(-1));
  // 1021 plus the 4 bytes of the length is one byte more than a slot.
  WriteSlot(2, Pack(1021));
  WriteSlot(3, Image("{ no JSON"));
  WriteSlot(5, Image(R"({"UIDKey":"ann","note":"second"})"));
  WriteSlot(6, Image(R"({"UIDKey":"bob"})"));
  // Claims 500 bytes where the file ends after one. With slots 1, 2 and 3 this makes the four
  // logged errors; slot 4, which was skipped, is silent.
  WriteSlot(7, Pack(500, '{'));
  accounts.Load().get();
  EXPECT_EQ(log.Count("UserData.db异常！详细信息:"), 4);
  EXPECT_EQ(log.Count("有账号冲突:ann"), 1);
  EXPECT_EQ(accounts.Players().size(), 2U);
  EXPECT_EQ(accounts["ann"]->note, "first");
  EXPECT_EQ(accounts["ann"]->StreamPosition, 0);

  // New records go to the unused slot 4 and then past the end, so the damaged slots 1, 2, 3 and 7
  // and the duplicate in 5 are not reused.
  for (const char* key : {"cy", "dee"}) accounts.AddPlayer(Make(key));
  EXPECT_EQ(accounts["cy"]->StreamPosition, 4 * 1024);
  EXPECT_EQ(accounts["dee"]->StreamPosition, 8 * 1024);
}

TEST_F(Records, AFileThatCannotBeOpenedFailsTheTask) {
  // A directory under the file's name cannot be opened as a file, whatever the permissions.
  std::filesystem::create_directory(Accounts::I().FilePath());
  EXPECT_THROW(Accounts::I().Load().get(), IoError);
}

}  // namespace
}  // namespace Net::Server
