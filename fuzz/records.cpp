// The player-record file. However damaged it is, adding a record costs none of those that could be read.

#include <set>

#include "fuzz/support/Target.h"
#include "net/protocol/Models.h"
#include "net/server/DataBase.h"
#include "net/wire/Fields.h"

namespace {

constexpr int kSlotBytes = 256;

struct Account : Net::Share::ISerializableData {
  DateTime joined;
  std::shared_ptr<TolkServer::Models::SkinInfo> skins;
};

void Describe(Reflect::TypeBuilder<Account>& type) {
  type.Class("Fuzz.Account")
      .Base<Net::Share::ISerializableData>()
      .Field("joined", &Account::joined)
      .Field("skins", &Account::skins);
}

struct Accounts : Net::Server::DataBase<Accounts, Account> {
  // `WriteFile` steps by the same constant, so the file and its reader agree on where a slot
  // begins.
  Accounts() { DataSize = kSlotBytes; }

  std::set<std::string> LoadKeys() {
    Load().get();
    std::set<std::string> keys;
    for (const auto& account : Players()) keys.insert(account->UIDKey);
    return keys;
  }
};

/// Each piece is a slot, with or without the length in front of it.
void WriteFile(const std::filesystem::path& path, ByteView input, bool addLengths) {
  // Nothing of the previous input's file may remain, since a shorter input would not cover it.
  std::filesystem::remove(path);
  Os::File file(path);
  for (std::int64_t position = 0; const ByteView piece : Fuzz::SplitPieces(input)) {
    Bytes slot = addLengths ? Net::Wire::PackFields(static_cast<std::int32_t>(piece.size())) : Bytes();
    Net::Wire::AppendBytes(slot, piece);
    file.WriteAt(position, slot);
    // The step is one slot whatever the piece's length. A bare piece of 300 bytes at 0 runs 44
    // bytes into the next slot, and the piece after it is written over them from 256 on.
    position += kSlotBytes;
  }
}

}  // namespace

std::vector<Bytes> Fuzz::Seeds() {
  const auto text = [](std::string_view json) { return CopyOf(AsBytes(json)); };
  const Bytes ann = text(R"({"UIDKey":"ann","StreamPosition":256,"joined":"2021-03-04T05:06:07.25Z"})");
  const Bytes bob = text(R"({"UIDKey":"bob","skins":{"ObtainSkins":[1,2],"CurrentSkin":2}})");
  // The first seed gets lengths and holds `ann` twice, at 0 and 512, with a `StreamPosition` of
  // 256, which is where `bob` lies. The second goes in bare, as four zero bytes and then a
  // serialised record.
  return {Seed(1, JoinPieces({ann, bob, ann})), Seed(0, JoinPieces({Bytes(4), Accounts().OnSerialize({{"cy"}})}))};
}

void Fuzz::Run(std::uint8_t choice, ByteView input) {
  Accounts accounts;
  WriteFile(accounts.FilePath(), input, choice % 2 == 1);
  std::set<std::string> keys = accounts.LoadKeys();
  // The input may already hold a readable `new`; then nothing is added, and the same keys have to
  // come back.
  if (keys.insert("new").second) accounts.AddPlayerAndSave(std::make_shared<Account>(Account{{"new"}}));
  Require(Accounts().LoadKeys() == keys, "a restart finds the same records and the new one");
}
