#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <span>

#include "platform/engine/Screen.h"

namespace Desktop {

/// Owns a texture, a buffer or the like of the current context.
template <auto Generate, auto Delete>
class GlObject {
 public:
  GlObject() { Generate(1, &name_); }
  ~GlObject() { Delete(1, &name_); }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  operator GLuint() const { return name_; }

 private:
  GLuint name_ = 0;
};

using GlBuffer = GlObject<glGenBuffers, glDeleteBuffers>;
using GlTexture = GlObject<glGenTextures, glDeleteTextures>;
using GlFramebuffer = GlObject<glGenFramebuffers, glDeleteFramebuffers>;
using GlRenderbuffer = GlObject<glGenRenderbuffers, glDeleteRenderbuffers>;

/// Binds `texture` and makes it a smoothly filtered picture of four bytes a pixel. `pixels` may be null.
void DefineTexture(GLuint texture, Host::PixelSize size, const void* pixels);

template <class T>
void FillBuffer(GLenum kind, GLuint buffer, std::span<const T> items, GLenum usage) {
  glBindBuffer(kind, buffer);
  glBufferData(kind, static_cast<GLsizeiptr>(items.size_bytes()), items.data(), usage);
}

/// A member of a vertex, which consists of floats only.
struct VertexAttribute {
  const char* name;
  int floats;
};

class GlProgram {
 public:
  /// `attributes` are a vertex's members, in order, and must outlive the program. Throws `NoWindowError`.
  GlProgram(const char* vertexSource, const char* fragmentSource, std::span<const VertexAttribute> attributes);
  ~GlProgram() { glDeleteProgram(name_); }
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(name_, name); }
  void Use() const { glUseProgram(name_); }

  /// Takes the vertices of the next draws from `buffer`.
  void ReadFrom(GLuint buffer) const;

 private:
  void Compile(GLenum kind, const char* source) const;

  GLuint name_ = glCreateProgram();
  std::span<const VertexAttribute> attributes_;
  GLsizei vertexBytes_ = 0;
};

}  // namespace Desktop
