#include "game/shell/utilities/Texte.h"

#include <algorithm>

#include "platform/base/Utf.h"
#include "platform/codec/Base64.h"
#include "platform/codec/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/reflect/Boxed.h"

namespace {

constexpr std::size_t kDigestDigits = 32;

std::u16string Salt() {
  std::u16string salt;
  for (const std::string& piece : Texte::secrets.saltPieces) salt += ToUtf16(piece);
  if (salt.empty()) throw InvalidOperationError("Texte has no salt.");
  return {salt.rbegin(), salt.rend()};
}

/// The rest of the longer text is dropped.
std::string Interleave(std::u16string_view a, std::u16string_view b) {
  std::u16string mixed;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) mixed += {a[i], b[i]};
  return ToUtf8(mixed);
}

/// Repeated to a digest's length, then backwards.
std::u16string Scramble(std::u16string id) {
  for (std::size_t i = 0; id.size() < kDigestDigits; ++i) id += id[i];
  return {id.rbegin(), id.rend()};
}

}  // namespace

Texte::Secrets Texte::secrets;

std::string Texte::GetMD5_16(std::string_view text) {
  std::string digits = Codec::ShortMd5(Codec::Md5(AsBytes(text)));
  for (char& digit : digits) digit = static_cast<char>(digit >= 'a' ? digit - 'a' + 'A' : digit);
  return digits;
}

std::string Texte::GetMD5_32(std::string_view s) {
  const std::string first = GetMD5_16(Interleave(ToUtf16(s), Salt()));
  SetTxt3(Interleave(ToUtf16(first), ToUtf16(GetMD5_16(first))));
  return Codec::Hex(Codec::Md5(AsBytes(_txt3)));
}

std::string Texte::GetMD5_32JJJ(std::string_view s) {
  const std::u16string id = ToUtf16(Host::Application::Current().DeviceId());
  if (id.empty()) throw InvalidOperationError("The device has no identifier.");
  if (secrets.key.empty()) throw InvalidOperationError("Texte has no key.");
  const std::u16string device = Scramble(id);
  const std::string mixed = Interleave(ToUtf16(GetMD5_32(s)), device) + ToUtf8(device.substr(kDigestDigits));
  return AESEncrypt(std::to_string(id.size()) + "_" + mixed, secrets.key);
}

std::string Texte::AESEncrypt(std::string_view EncryptString, std::string_view EncryptKey) {
  if (EncryptString.empty() || EncryptKey.empty()) return std::string(EncryptString);
  const Bytes vector = Codec::Base64::Decode(secrets.initialisationVector);
  return Codec::Base64::Encode(Codec::AesCbcEncrypt(AsBytes(EncryptString), AsBytes(EncryptKey), vector));
}

void Describe(Reflect::TypeBuilder<Texte>& type) {
  type.LiveClass("Texte", Reflect::Scripted())
      .StaticProperty("txt", &Texte::txt, &Texte::SetTxt)
      .StaticProperty("txt1", &Texte::txt1, &Texte::SetTxt1)
      .StaticProperty("txt2", &Texte::txt2, &Texte::SetTxt2);
}
