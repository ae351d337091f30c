#include "game/shell/utilities/LocalFile.h"

#include <filesystem>

#include "game/shell/MainProjectCall.h"
#include "platform/base/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/http/Request.h"

namespace {

using FileType = LocalFile::FileType;
using namespace std::string_literals;

/// An explorer-style dialog in which file and path must exist, and which leaves the current directory alone.
constexpr std::int32_t kOpenFlags = 0x81808;
constexpr std::int32_t kMaxFile = 256;
constexpr std::int32_t kMaxFileTitle = 64;

/// Of the record as the dialog takes it, with a pointer in the place of each text.
constexpr std::int32_t kStructSize = sizeof(void*) == 8 ? 152 : 88;

std::string Filter(FileType fileType) {
  // clang-format off
  switch (fileType) {
    case FileType::None:     return "All Files(*.*)\0*.*\0\0"s;
    case FileType::Text:     return "Text Files(*文本文件)\0*.txt\0"s;
    case FileType::Texture:  return "Texure Files(*图片文件)\0*.png;*.jpg\0"s;
    case FileType::Video:    return "Video Files(*视频文件)\0*.mp4;*.mov\0"s;
    case FileType::Music:    return "Music Files(*音频文件)\0*.wav;*.mp3\0"s;
    case FileType::WordFile: return "Word Files(*Word文档)\0*.doc;*.docx;*.docx;*.pdf\0"s;
  }
  // clang-format on
  return {};
}

std::string BuiltInFolder() { return Host::Application::Current().builtInFolder.string(); }

bool IsFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

std::optional<std::string> LocalFile::GetFile(FileType fileType, const std::string& title) {
  OpenFileName dialog{.structSize = kStructSize,
                      .filter = Filter(fileType),
                      .file = std::string(kMaxFile, '\0'),
                      .maxFile = kMaxFile,
                      .fileTitle = std::string(kMaxFileTitle, '\0'),
                      .maxFileTitle = kMaxFileTitle,
                      .initialDir = ReplaceAll(BuiltInFolder(), "/", "\\"),
                      .title = title,
                      .flags = kOpenFlags};
  if (!LocalDialog::GetOFN(dialog)) return std::nullopt;
  return dialog.file.substr(0, dialog.file.find('\0'));
}

std::string LocalFile::LocalPathCompletion(const std::string& path) {
  return IsFile(path) ? path : BuiltInFolder() + path;
}

void LocalFile::LoadingLocalImages(const std::string& path, TextureCallback call) {
  std::string file = LocalPathCompletion(path);
  if (!IsFile(file)) {
    if (call) call(nullptr);
    return;
  }
  _LoadTextureCache.emplace_back(std::move(file), std::move(call));
  if (_LoadTextureCache.size() == 1) MainProjectCall::Instance()->StartRoutine(IELoadingLocalImages());
}

Host::Routine LocalFile::IELoadingLocalImages() {
  // If the routine is stopped with its host, what it leaves in the queue must not keep the next one from starting.
  struct EmptyAtEnd {
    ~EmptyAtEnd() { _LoadTextureCache.clear(); }
  } const emptyAtEnd;

  for (; !_LoadTextureCache.empty(); _LoadTextureCache.pop_front()) {
    const auto handler = std::make_shared<Http::BufferHandler>();
    const Http::Request request{.address = Http::FileAddress(_LoadTextureCache.front().first), .handler = handler};
    co_await Http::Get(request);
    if (const TextureCallback& call = _LoadTextureCache.front().second) {
      Host::Log::Guard([&] { call(std::make_shared<Host::Texture>(std::move(handler->body))); });
    }
  }
}

void Describe(Reflect::TypeBuilder<FileType>& type) {
  type.Enum("LocalFile+FileType", Reflect::Scripted())
      .Enumerator("None", FileType::None)
      .Enumerator("Text", FileType::Text)
      .Enumerator("Texture", FileType::Texture)
      .Enumerator("Video", FileType::Video)
      .Enumerator("Music", FileType::Music)
      .Enumerator("WordFile", FileType::WordFile);
}

void Describe(Reflect::TypeBuilder<LocalFile>& type) {
  type.LiveClass("LocalFile", Reflect::Scripted())
      .StaticMethod("GetFile", &LocalFile::GetFile)
      .StaticMethod("LocalPathCompletion", &LocalFile::LocalPathCompletion)
      .StaticMethod("LoadingLocalImages", &LocalFile::LoadingLocalImages);
}
