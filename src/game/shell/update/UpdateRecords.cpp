#include "game/shell/update/UpdateRecords.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/codec/Json.h"
#include "platform/codec/crypto/Crypto.h"
#include "platform/reflect/Boxed.h"

static void Describe(Reflect::TypeBuilder<FilesHashBook::FileHash>& type) {
  using FileHash = FilesHashBook::FileHash;
  type.Record("FilesHashBook+FileHash")
      .Field("p", &FileHash::p)
      .Field("h", &FileHash::h)
      .Field("Size", &FileHash::Size);
}

static void Describe(Reflect::TypeBuilder<FilesHashBook>& type) {
  type.Record("FilesHashBook").Field("Files", &FilesHashBook::Files);
}

static void Describe(Reflect::TypeBuilder<BuildInfo>& type) {
  type.Record("BuildInfo").Field("BuildID", &BuildInfo::BuildID);
}

static void Describe(Reflect::TypeBuilder<VFSConfig::Group>& type) {
  type.Record("VFSConfig+Group").Field("GroupName", &VFSConfig::Group::GroupName);
}

static void Describe(Reflect::TypeBuilder<VFSConfig>& type) {
  type.Record("VFSConfig").Field("Groups", &VFSConfig::Groups);
}

FilesHashBook FilesHashBook::Parse(std::string_view json) {
  auto book = Codec::Json::Read<FilesHashBook>(json);
  for (const FileHash& file : book.Files) {
    RequireContainedPath(file.p);
    const std::string_view name = SplitText(file.p, "/").back();
    if (name.empty() || name == ".") throw FormatError(fmt::format("The path \"{}\" names no file.", file.p));
  }
  return book;
}

BuildInfo BuildInfo::Parse(std::string_view json) { return Codec::Json::Read<BuildInfo>(json); }

VFSConfig VFSConfig::Parse(std::string_view json) { return Codec::Json::Read<VFSConfig>(json); }

std::string VFSConfig::Group::FileName() const { return Codec::ShortMd5(Codec::Md5(AsBytes(GroupName))) + ".json"; }

void RequireContainedPath(std::string_view path) {
  const auto parts = SplitText(path, "/");
  if (path.starts_with('/') || path.find('\0') != std::string_view::npos || std::ranges::count(parts, "..") > 0) {
    throw FormatError(fmt::format("The path \"{}\" would leave the package root.", path));
  }
}
