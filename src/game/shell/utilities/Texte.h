#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/reflect/Describe.h"

/// Derived forms of texts that the script must not keep in the clear: it writes a text to a property and reads the
/// derived form back. A character is a UTF-16 code unit, and texts are hashed as UTF-8. Main thread only.
class Texte {
 public:
  /// The application supplies these, and a server that checks the derived forms needs the same. None has a default.
  struct Secrets {
    /// Of 7, 5, 6, 5 and 10 characters. The salt is all of them in a row, backwards.
    std::array<std::string, 5> saltPieces;
    std::string key;                   ///< 24 bytes.
    std::string initialisationVector;  ///< 16 bytes, as Base64.
  };
  static Secrets secrets;

  /// Bytes 4 to 11 of the digest, in upper-case digits.
  [[nodiscard]] static std::string GetMD5_16(std::string_view text);

  /// Salted; only as many characters count as the salt has. Raises `InvalidOperationError` when there is no salt, since
  /// every text would then have the same form.
  [[nodiscard]] static std::string GetMD5_32(std::string_view s);

  /// A token for `s` on this device. Raises `InvalidOperationError` without a key or a device identifier.
  [[nodiscard]] static std::string GetMD5_32JJJ(std::string_view s);

  /// As Base64. When either argument is empty, the text comes back as it is; any failure raises an error.
  [[nodiscard]] static std::string AESEncrypt(std::string_view EncryptString, std::string_view EncryptKey);

  [[nodiscard]] static const std::string& txt() { return _txt; }
  [[nodiscard]] static const std::string& txt1() { return _txt1; }
  [[nodiscard]] static const std::string& txt2() { return _txt2; }
  /// After either 32-digit form, its last intermediate digest.
  [[nodiscard]] static const std::string& txt3() { return _txt3; }

  static void SetTxt(const std::string& value) { _txt = GetMD5_32(value); }
  static void SetTxt1(const std::string& value) { _txt1 = GetMD5_32(value); }
  static void SetTxt2(const std::string& value) { _txt2 = GetMD5_32JJJ(value); }
  static void SetTxt3(const std::string& value) { _txt3 = GetMD5_16(value); }

 private:
  static inline std::string _txt;
  static inline std::string _txt1;
  static inline std::string _txt2;
  static inline std::string _txt3;
};

void Describe(Reflect::TypeBuilder<Texte>& type);
