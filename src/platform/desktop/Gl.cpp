/*
 * Wraps the OpenGL ES 2 steps that the painters share: laying out a texture, building a program
 * from two shaders and pointing its inputs at a buffer. The attribute list given to a program
 * decides both the slots fixed before linking and the stride and offsets in `ReadFrom`, so its
 * order must match the vertex struct.
 */
#include "platform/desktop/Gl.h"

#include <fmt/core.h>

#include <array>

#include "platform/desktop/Window.h"

namespace Desktop {
namespace {

/// The least that every driver has.
constexpr GLuint kAttributeSlots = 8;
constexpr GLsizei kFloatBytes = sizeof(float);

// `query` and `readLog` must belong to the same kind of object, shader or program.
void Check(GLuint object, GLenum status, decltype(glGetShaderiv) query, decltype(glGetShaderInfoLog) readLog) {
  GLint passed = GL_FALSE;
  query(object, status, &passed);
  if (passed == GL_TRUE) return;
  std::array<char, 512> log{};
  readLog(object, log.size(), nullptr, log.data());
  throw NoWindowError(fmt::format("The graphics driver refuses a shader: {}", log.data()));
}

}  // namespace

void DefineTexture(GLuint texture, Host::PixelSize size, const void* pixels) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // GL's default filter for shrinking wants mipmaps; without them the texture would be incomplete
  // and read as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, std::span<const VertexAttribute> attributes)
    : attributes_(attributes) {
  Compile(GL_VERTEX_SHADER, vertexSource);
  Compile(GL_FRAGMENT_SHADER, fragmentSource);
  for (GLuint slot = 0; slot < attributes.size(); ++slot) {
    // A location takes effect at the next link, so this has to come before `glLinkProgram`.
    glBindAttribLocation(name_, slot, attributes[slot].name);
    vertexBytes_ += attributes[slot].floats * kFloatBytes;
  }
  glLinkProgram(name_);
  Check(name_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog);
}

void GlProgram::ReadFrom(GLuint buffer) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  GLuint slot = 0;
  std::intptr_t offset = 0;
  for (const VertexAttribute& attribute : attributes_) {
    // Attributes of 3, 3, 2 and 4 floats give a stride of 48 bytes and offsets of 0, 12, 24 and
    // 32. GL notes the buffer that is bound now, so it can be refilled later without another call.
    glVertexAttribPointer(slot, attribute.floats, GL_FLOAT, GL_FALSE, vertexBytes_, reinterpret_cast<void*>(offset));
    glEnableVertexAttribArray(slot++);
    offset += attribute.floats * kFloatBytes;
  }
  while (slot < kAttributeSlots) glDisableVertexAttribArray(slot++);
}

void GlProgram::Compile(GLenum kind, const char* source) const {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  glAttachShader(name_, shader);
  glDeleteShader(shader);  // It lives on for as long as it is attached.
  Check(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog);
}

}  // namespace Desktop
