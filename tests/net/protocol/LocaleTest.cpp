// Number texts are written and read the same way whatever locale the process runs in: a phone set to German must not
// send "1,5" or fail to read "1.5".

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "containers/NDebug.h"
#include "containers/NetConvertBase.h"
#include "net/protocol/Color.h"
#include "net/protocol/Models.h"
#include "net/protocol/ProtocolTypes.h"
#include "net/protocol/Quaternion.h"
#include "net/protocol/Rect.h"
#include "net/protocol/Vector3.h"
#include "platform/base/NumberText.h"
#include "platform/codec/Json.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Registry.h"
#include "support/TempFolder.h"

namespace {

/// Makes a locale with a decimal comma and grouped thousands the process's C and C++ locale, and puts back "C" after.
class CommaLocale {
 public:
  CommaLocale() {
    const std::string path = (folder_ / kName).string();
    // Warnings about the locale's sources are of no interest: whether the locale loads is what counts.
    (void)std::system(fmt::format("localedef -i de_DE -f UTF-8 '{}' >/dev/null 2>&1", path).c_str());
    setenv("LOCPATH", folder_.Path().c_str(), 1);
    if (std::setlocale(LC_ALL, kName) == nullptr) {
      unsetenv("LOCPATH");
      throw std::runtime_error("localedef could not make " + path + "; the package locales is missing");
    }
    // Built from a facet rather than by name, since a named C++ locale keeps a little of glibc's memory for good.
    std::locale::global(std::locale(std::locale::classic(), new Comma));
  }
  ~CommaLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

 private:
  struct Comma : std::numpunct<char> {
    [[nodiscard]] char do_decimal_point() const override { return ','; }
    [[nodiscard]] char do_thousands_sep() const override { return '.'; }
    [[nodiscard]] std::string do_grouping() const override { return "\3"; }
  };

  static constexpr const char* kName = "de_DE.UTF-8";
  Testing::TempFolder folder_;
};

/// Every way in which these libraries turn numbers into text or text into numbers, each giving a text.
std::vector<std::string> NumberTexts() {
  using namespace Net;
  using TolkServer::Models::SettlementInfo;
  using TolkServer::Models::SettlementInfoKV;
  const auto read = [](const Reflect::Type& type, std::string_view text) {
    return Codec::Json::Write(Share::NetConvertBase::StringToValue(type, text));
  };
  TolkServer::Models::SettlementInfos settlement;
  settlement.SettlementInfos_.push_back(std::make_shared<SettlementInfoKV>(
      SettlementInfoKV{3, std::make_shared<SettlementInfo>(SettlementInfo{2, 1.5f})}));
  std::string logged;
  const auto handler = NDebug::BindLogAll([&](const std::string& line) { logged = line; });
  NDebug::LogWarning(1234.5F);
  NDebug::RemoveLogAll(handler);

  return {
      FloatText(1.5f),
      FloatText(1234567.25),
      FixedText(-1234.5, 2),
      FloatText(ParseText<float>(" 1.5 ")),
      FloatText(ParseText<double>("-1234.25")),
      TryParseText<double>("1,5") ? "read" : "refused",
      Vector3(1.5f, -2, 1234.5f).ToString(),
      Vector3(1.5f, -2, 1234.5f).ToString("F3"),
      Quaternion(0.5f, 0, 0, 1).ToString(),
      Rect(1, 2, 3.5f, 4).ToString(),
      Color(1, 0.5f, 0, 1).ToString(),
      read(Reflect::TypeOf<Host::Vector3>(), "(1.5, -2, 3)"),
      read(Reflect::TypeOf<float>(), "2.5"),
      Codec::Json::Write(Codec::Json::Read(Reflect::TypeOf<SettlementInfo>(), R"({"Goal":2,"Score":-1234.25})")),
      settlement.GetIdentify(),
      logged.substr(logged.find(']')),
  };
}

TEST(NumberTexts, DoNotDependOnTheLocale) {
  Net::RegisterProtocolTypes();
  const std::vector<std::string> inC = NumberTexts();
  EXPECT_EQ(inC[6], "(1.5, -2.0, 1234.5)");
  EXPECT_EQ(inC[13], R"({"Goal":2,"Score":-1234.25})");
  EXPECT_EQ(inC[14], "321.5");

  const CommaLocale comma;
  ASSERT_EQ(std::to_string(1.5), "1,500000") << "the C locale has not taken";
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',') << "nor the C++ one";
  EXPECT_EQ(NumberTexts(), inC);
}

}  // namespace
