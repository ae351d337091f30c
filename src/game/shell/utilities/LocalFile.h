#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Task.h"
#include "platform/engine/Texture.h"
#include "platform/reflect/Describe.h"

/// Lets the user choose a file, and loads image files one after the other. Main thread only.
class LocalFile {
 public:
  enum class FileType : std::int32_t { None, Text, Texture, Video, Music, WordFile };

  /// What a file dialog is asked with and answers in, member for member as the system's own dialog takes it.
  struct OpenFileName {
    std::int32_t structSize = 0;
    void* dlgOwner = nullptr;
    void* instance = nullptr;
    std::string filter;
    std::string customFilter;
    std::int32_t maxCustFilter = 0;
    std::int32_t filterIndex = 0;
    std::string file;
    std::int32_t maxFile = 0;
    std::string fileTitle;
    std::int32_t maxFileTitle = 0;
    std::string initialDir;
    std::string title;
    std::int32_t flags = 0;
    std::int16_t fileOffset = 0;
    std::int16_t fileExtension = 0;
    std::string defExt;
    void* custData = nullptr;
    void* hook = nullptr;
    std::string templateName;
    void* reservedPtr = nullptr;
    std::int32_t reservedInt = 0;
    std::int32_t flagsEx = 0;
  };

  /// A port to a desktop that has file dialogs sets the two entry points. While they are unset, nothing is ever chosen.
  struct LocalDialog {
    static inline std::function<bool(OpenFileName&)> GetOpenFileName;
    static inline std::function<bool(OpenFileName&)> GetSaveFileName;

    [[nodiscard]] static bool GetOFN(OpenFileName& dialog) { return GetOpenFileName && GetOpenFileName(dialog); }
    [[nodiscard]] static bool GetSFN(OpenFileName& dialog) { return GetSaveFileName && GetSaveFileName(dialog); }
  };

  using TextureCallback = std::function<void(std::shared_ptr<Host::Texture>)>;

  /// The chosen file's full path.
  [[nodiscard]] static std::optional<std::string> GetFile(FileType fileType, const std::string& title);

  /// `path` if a file is there, or else the built-in folder's path with `path` appended as it is.
  [[nodiscard]] static std::string LocalPathCompletion(const std::string& path);

  /// `call` gets null at once when there is no such file, and otherwise the texture in its turn. An error that it
  /// raises is logged, and the queue goes on.
  static void LoadingLocalImages(const std::string& path, TextureCallback call);

  static Host::Routine IELoadingLocalImages();

 private:
  static inline std::deque<std::pair<std::string, TextureCallback>> _LoadTextureCache;
};

void Describe(Reflect::TypeBuilder<LocalFile::FileType>& type);
void Describe(Reflect::TypeBuilder<LocalFile>& type);
