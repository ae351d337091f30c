/*
 * Feeds configuration text to `GlobalData::Init` and checks the fields and the paths built from
 * them, then tests `Unescape`, whose escapes the announcement may contain. The tests use their own
 * `data` rather than the shared instance.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "game/shell/GlobalData.h"
#include "game/shell/Unescape.h"
#include "support/TestEngine.h"

namespace {

class GlobalDataTest : public testing::Test {
 protected:
  Testing::TestEngine host;
  GlobalData data;
};

TEST_F(GlobalDataTest, ReadsEveryKeyAndLeavesTheMatchAlone) {
  data.RedScore = 3;
  data.ResourceServerBaseUrl = "http://127.0.0.1/";
  data.Init(R"(
[Skin]
SkinStartIndex=1
SkinEndIndex=7
[VFS]
DownloadedResDirName=v2
[Announcement]
AnnouncementText=Kick off\nat noon
[Network]
Ip=127.0.0.1
  Port =  6666
[ClientInfo]
Versions=1.2
ClientSize=12.5)");
  EXPECT_EQ(std::pair(data.SkinStartIndex, data.SkinEndIndex), std::pair(1, 7));
  // The raw string holds a backslash and an n, which become a line break, while plain spaces
  // become no-break spaces.
  EXPECT_EQ(data.AnnouncementText, "Kick\u00A0off\nat\u00A0noon");
  EXPECT_EQ(data.Ip, "127.0.0.1");
  EXPECT_EQ(data.Port, 6666);
  EXPECT_EQ(data.ClientVersion, "1.2");
  // The file gives the size in millions of bytes: 12.5 becomes 12,500,000.
  EXPECT_EQ(data.ClientSize, 12'500'000);
  EXPECT_EQ(data.DownloadedResURLDirName(), "http://127.0.0.1/files/VRTLRes/gnu_linux_64/v2");
  EXPECT_EQ(data.LocalFilePath(), host.folder / "data/vfs/gnu_linux_64");
  EXPECT_EQ(data.RedScore, 3);
}

TEST_F(GlobalDataTest, WhatIsMissingGoesBackToItsDefault) {
  data.Init("[Network]\nIp=old\nPort=1");
  // Ip and Port do not occur in this text and are reset, and a size that is no number reads as 0.
  data.Init("[ClientInfo]\nClientSize=abc");
  EXPECT_EQ(data.Ip, "");
  EXPECT_EQ(data.Port, 0);
  EXPECT_EQ(data.ClientSize, 0);
  EXPECT_THAT(data.DownloadedResURLDirName(), testing::EndsWith("/0"));
}

TEST_F(GlobalDataTest, AStoredFileOverridesTheDownloadedOne) {
  // The temporary stream closes at the end of the statement, so the file is complete before `Init`
  // looks for it.
  std::ofstream(host.folder / "dataGlobalData") << "[Network]\nPort=2";
  data.Init("[Network]\nIp=remote\nPort=1");
  // The stored text replaces the other as a whole; keys are not merged, or Ip would be "remote".
  EXPECT_EQ(data.Ip, "");
  EXPECT_EQ(data.Port, 2);
}

TEST_F(GlobalDataTest, AMalformedAnnouncementStopsTheReadingThere) {
  EXPECT_THROW(data.Init("[Skin]\nSkinEndIndex=4\n[Announcement]\nAnnouncementText=a\\\n[Network]\nPort=1"),
               ArgumentError);
  EXPECT_EQ(data.SkinEndIndex, 4);
  EXPECT_EQ(data.Port, 0);
}

TEST(Unescape, ResolvesEachKindOfEscape) {
  EXPECT_EQ(Unescape(R"(\t\e\x4a1\u7EA2\uD83D\uDE00\cj\1011\7\.\\\蓝)"), "\t\x1BJ1红😀\nA1\a.\\蓝");
  // A lone backslash, too few digits, a digit that is not hexadecimal, and `\c` without a letter
  // after it.
  for (const char* text : {"\\", "\\x4", "\\xg0", "\\u123", "\\c", "\\c1"}) {
    EXPECT_THROW(std::ignore = Unescape(text), ArgumentError) << text;
  }
}

}  // namespace
