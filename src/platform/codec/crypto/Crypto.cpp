#include "platform/codec/crypto/Crypto.h"

#include <fmt/core.h>
#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "platform/base/Errors.h"

namespace Codec {
namespace {

constexpr std::size_t kAesBlockBytes = 16;
constexpr std::size_t kFileBlockBytes = 1 << 16;

void Check(int result) {
  if (result != 1) throw Error("The cryptographic library failed.");
}

class Md5Stream {
 public:
  Md5Stream() { Check(EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr)); }

  void Add(ByteView bytes) { Check(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size())); }

  Md5Digest Finish() {
    Md5Digest digest;
    Check(EVP_DigestFinal_ex(context_.get(), digest.data(), nullptr));
    return digest;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

const EVP_CIPHER* AesFor(ByteView key) {
  if (key.size() == 16) return EVP_aes_128_cbc();
  if (key.size() == 24) return EVP_aes_192_cbc();
  if (key.size() == 32) return EVP_aes_256_cbc();
  throw ArgumentError("An AES key has 16, 24 or 32 bytes.", "key");
}

}  // namespace

Md5Digest Md5(ByteView bytes) {
  Md5Stream md5;
  md5.Add(bytes);
  return md5.Finish();
}

Md5Digest Md5OfFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string block(kFileBlockBytes, '\0');
  Md5Stream md5;
  while (file.read(block.data(), kFileBlockBytes).gcount() > 0) {
    md5.Add(AsBytes(block).first(static_cast<std::size_t>(file.gcount())));
  }
  if (!file.eof()) throw IoError("Could not read " + path.string() + ".");
  return md5.Finish();
}

std::string Hex(ByteView bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
  return text;
}

std::string ShortMd5(const Md5Digest& digest) { return Hex(ByteView(digest).subspan(4, 8)); }

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView initialisationVector) {
  if (initialisationVector.size() != kAesBlockBytes) {
    throw ArgumentError("An AES initialisation vector has 16 bytes.", "initialisationVector");
  }
  // Freeing the context wipes the key schedule.
  const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Check(EVP_EncryptInit_ex(context.get(), AesFor(key), nullptr, key.data(), initialisationVector.data()));
  Bytes cipher((plain.size() / kAesBlockBytes + 1) * kAesBlockBytes);
  int written = 0;
  Check(EVP_EncryptUpdate(context.get(), cipher.data(), &written, plain.data(), static_cast<int>(plain.size())));
  Check(EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &written));
  return cipher;
}

}  // namespace Codec
