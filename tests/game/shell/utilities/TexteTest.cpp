/*
 * Compares the hashes and the encrypted device token with what md5sum and openssl compute in a
 * shell. The fixture fills the static secrets with test values and empties them afterwards, so
 * that no other test depends on them.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "game/shell/utilities/Texte.h"
#include "platform/os/File.h"
#include "support/Shell.h"
#include "support/TestEngine.h"

namespace {

using Testing::Shell;

// `printf` adds no line break, which would change the hash. The text stands in single quotes and
// must not contain one.
std::string Md5Sum(const std::string& text) { return Shell("printf %s '" + text + "' | md5sum | head -c 32"); }

// The middle 16 of the 32 digits, in capitals.
std::string ShortSum(const std::string& text) {
  return Shell("printf %s '" + text + "' | md5sum | tr a-f A-F | cut -c 9-24 | head -c 16");
}

// "ab" and "12" give "a1b2". A longer `b` is cut off, and a shorter one throws.
std::string Zip(const std::string& a, const std::string& b) {
  std::string mixed;
  for (std::size_t i = 0; i < a.size(); ++i) mixed += {a[i], b.at(i)};
  return mixed;
}

class Secrets : public testing::Test {
 protected:
  Secrets() {
    Texte::secrets = {.saltPieces = {"abcdefg", "hijkl", "mnopqr", "stuvw", "0123456789"},
                      .key = "AAAAAAAABBBBBBBBCCCCCCCC",
                      .initialisationVector = "AAECAwQFBgcICQoLDA0ODw=="};
  }
  ~Secrets() override { Texte::secrets = {}; }

  Testing::TestEngine host_;
};

TEST_F(Secrets, TheHashedFormsAgreeWithMd5sum) {
  EXPECT_EQ(Texte::GetMD5_16("abc"), "3CD24FB0D6963F7D");

  // The characters of the text alternate with 9, 8, 7 and 6. 密 takes three bytes in UTF-8 but
  // counts as one character.
  const std::string first = ShortSum("p9a8s7密6");
  const std::string last = ShortSum(Zip(first, ShortSum(first)));
  Texte::SetTxt("pas密");
  EXPECT_EQ(Texte::txt(), Md5Sum(last));
  EXPECT_EQ(Texte::txt3(), last);

  // A difference in the 34th character is ignored and one in the 33rd is not, so exactly 33 count.
  const std::string counted(33, 'x');
  EXPECT_EQ(Texte::GetMD5_32(counted + "1"), Texte::GetMD5_32(counted + "2"));
  EXPECT_NE(Texte::GetMD5_32(counted), Texte::GetMD5_32(counted.substr(1) + "y"));
}

TEST_F(Secrets, OpensslOpensTheDeviceTokenForIdentifiersOfAnyLength) {
  const std::string drawn = Host::Application::Current().DeviceId();
  const std::string longer = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  // Each identifier, repeated to 32 characters when it is shorter, and then backwards.
  const std::pair<std::string, std::string> ids[] = {{drawn, {drawn.rbegin(), drawn.rend()}},
                                                     {"0123456789", "10987654321098765432109876543210"},
                                                     {longer, {longer.rbegin(), longer.rend()}}};
  for (const auto& [id, scrambled] : ids) {
    SCOPED_TRACE(id);
    Os::ReplaceFile(Host::Application::Current().PersistentDataPath() / "device-id", AsBytes(id));
    Texte::SetTxt2("secret");

    const std::string opened =
        Shell(fmt::format("echo {} | openssl enc -d -aes-192-cbc -a -A -K {} -iv {}", Texte::txt2(),
                          "414141414141414142424242424242424343434343434343", "000102030405060708090a0b0c0d0e0f"));

    const std::string hashed = Texte::GetMD5_32("secret");
    // For the identifier of 40 characters this is "40_", then 32 hash digits mixed with 32
    // characters, then the 8 left over.
    EXPECT_EQ(opened, fmt::format("{}_{}{}", id.size(), Zip(hashed, scrambled), scrambled.substr(hashed.size())));
  }
}

TEST_F(Secrets, AFailureNeverPassesForAResult) {
  // `AESEncrypt` returns the text as it is for an empty key, whereas `SetTxt2` throws without one.
  EXPECT_EQ(Texte::AESEncrypt("text", ""), "text");
  EXPECT_THROW((void)Texte::AESEncrypt("text", "short key"), ArgumentError);
  Os::ReplaceFile(Host::Application::Current().PersistentDataPath() / "device-id", {});
  EXPECT_THROW(Texte::SetTxt2("text"), InvalidOperationError);
  // A usable identifier again, so that the next failures come from the secrets alone.
  Os::ReplaceFile(Host::Application::Current().PersistentDataPath() / "device-id", AsBytes("0123456789"));
  Texte::secrets.initialisationVector = "not base64!";
  EXPECT_THROW((void)Texte::AESEncrypt("text", Texte::secrets.key), FormatError);
  Texte::secrets.key.clear();
  EXPECT_THROW(Texte::SetTxt2("text"), InvalidOperationError);
  Texte::secrets.saltPieces = {};
  EXPECT_THROW(Texte::SetTxt("text"), InvalidOperationError);
}

}  // namespace
