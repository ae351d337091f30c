#include <gtest/gtest.h>

#include "platform/codec/IniFile.h"

namespace Codec {
namespace {

IniFile Opened(const std::string& text) {
  IniFile file;
  file.Open(text);
  return file;
}

TEST(IniFile, KeepsTheFirstOfEachSectionAndKeyAndSkipsEverythingElse) {
  const IniFile file = Opened(
      "Early=1\n"
      "  [Net]\t\r\n"
      "\u3000 Ip =  a=b c \r"
      "Ip=second\n"
      "Empty=\n"
      "=nameless\n"
      "; comment\n"
      "[]\n"
      "Late=yes\n"
      "[ Net ]\n"
      "Ip=spaced\n"
      "[Net]\n"
      "Port=5");
  EXPECT_EQ(file.ReadString("Net", "Ip"), "a=b c");
  EXPECT_EQ(file.ReadString("Net", "Empty", "none"), "");
  EXPECT_EQ(file.ReadString("Net", "Late"), "yes");
  EXPECT_EQ(file.ReadString(" Net ", "Ip"), "spaced");
  for (const char* key : {"Early", "", "ip", "Port"}) EXPECT_EQ(file.ReadString("Net", key, "none"), "none") << key;
  EXPECT_EQ(Opened("\uFEFF[A]\nk=1").ReadInteger("A", "k"), 1);
}

TEST(IniFile, ReadsNumbersInEveryStyleOrGivesTheFallback) {
  const struct {
    const char* text;
    int integer;
    double real;
  } cases[] = {{"42", 42, 42},     {"+42", 42, 42},       {"-42", -42, -42},  {"42-", -42, -42},
               {"(42)", -42, -42}, {"1,200", 1200, 1200}, {"12.0", 12, 12},   {"12.5", 9, 12.5},
               {".5", 9, 0.5},     {"1e3", 1000, 1000},   {"25e-2", 9, 0.25}, {"¤5", 5, 5},
               {"(¤5)", -5, -5},   {"3e9", 9, 3e9},       {"abc", 9, 9},      {"", 9, 9},
               {"--1", 9, 9},      {"(-1)", 9, 9},        {"0x10", 9, 9},     {"1.2,3", 9, 9},
               {"1e999", 9, 9},    {"nan", 9, 9}};
  for (const auto& [text, integer, real] : cases) {
    const IniFile file = Opened(std::string("[A]\nk=") + text);
    EXPECT_EQ(file.ReadInteger("A", "k", 9), integer) << text;
    EXPECT_EQ(file.ReadReal("A", "k", 9), real) << text;
  }
}

}  // namespace
}  // namespace Codec
