#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The JSON records of a resource package. Their keys are case-sensitive, and other keys are ignored. Each `Parse`
// raises `FormatError` for a text that is not such a record.

/// The files of one asset group.
struct FilesHashBook {
  struct FileHash {
    std::string p;  ///< Relative to the package's asset folder.
    std::string h;  ///< The file's short MD5.
    std::int64_t Size = 0;
  };

  /// Also refuses a book that has a path leading out of the asset folder.
  [[nodiscard]] static FilesHashBook Parse(std::string_view json);

  std::vector<FileHash> Files;
};

struct BuildInfo {
  [[nodiscard]] static BuildInfo Parse(std::string_view json);

  std::string BuildID;
};

/// The asset groups that the application is made of.
struct VFSConfig {
  struct Group {
    /// What the group's hash book and its manifest are called.
    [[nodiscard]] std::string FileName() const;

    std::string GroupName;
  };

  [[nodiscard]] static VFSConfig Parse(std::string_view json);

  std::vector<Group> Groups;
};

/// Raises `FormatError` unless `path`, which came from the server, stays below whatever folder it is joined to.
void RequireContainedPath(std::string_view path);
