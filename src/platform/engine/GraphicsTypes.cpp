/*
 * Describes what is drawn, and the components that draw it, as named fields for the reflection
 * registry. Assets, plain value records and components each get their own kind of description, and
 * components name their base so that lookups by type can follow it. RegisterGraphicsTypes passes
 * the types on and is called from RegisterEngineTypes. The quoted names are separate from the C++
 * members: renaming a member leaves them alone, while changing a quoted name affects whatever
 * refers to the field by it.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Light.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Ribbon.h"

namespace Host {

using Reflect::Scripted;
using Reflect::TypeBuilder;

// Exposes no fields, so through this description a texture can be passed around but not looked
// into.
void Describe(TypeBuilder<Texture>& type) { type.LiveClass("Host.Texture", Scripted()); }

void Describe(TypeBuilder<RenderTexture>& type) { type.LiveClass("Host.RenderTexture", Scripted()).Base<Texture>(); }

void Describe(TypeBuilder<Material>& type) {
  // MeshRenderer holds its material by value, but the texture inside is a shared pointer: a copied
  // material has its own colour and the same texture.
  type.Record("Host.Material")
      .Field("color", &Material::color)
      .Field("texture", &Material::texture)
      .Field("lit", &Material::lit)
      .Field("additive", &Material::additive);
}

void Describe(TypeBuilder<Gradient::Key>& type) {
  // The outer type is part of the name, which keeps this key apart from "Host.Curve+Key" and from
  // the keyboard's "Host.Key".
  type.Record("Host.Gradient+Key").Field("at", &Gradient::Key::at).Field("value", &Gradient::Key::value);
}

void Describe(TypeBuilder<Gradient>& type) { type.Record("Host.Gradient").Field("keys", &Gradient::keys); }

void Describe(TypeBuilder<Curve::Key>& type) {
  type.Record("Host.Curve+Key").Field("at", &Curve::Key::at).Field("value", &Curve::Key::value);
}

void Describe(TypeBuilder<Curve>& type) { type.Record("Host.Curve").Field("keys", &Curve::keys); }

void Describe(TypeBuilder<Mesh>& type) {
  // These are the five lists that Mesh::Complete checks against each other; normals, uvs and
  // colors may stay empty.
  type.Class("Host.Mesh")
      .Field("vertices", &Mesh::vertices)
      .Field("indices", &Mesh::indices)
      .Field("normals", &Mesh::normals)
      .Field("uvs", &Mesh::uvs)
      .Field("colors", &Mesh::colors);
}

void Describe(TypeBuilder<MeshRenderer>& type) {
  // Two renderers can point to one mesh, while each has its own material.
  type.LiveClass("Host.MeshRenderer")
      .Base<Component>()
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("shadow", &MeshRenderer::shadow);
}

void Describe(TypeBuilder<Camera>& type) {
  // Naming Component as the base is what lets ComponentType accept "Camera"; without it the
  // DerivesFrom test there would have no link to follow.
  type.LiveClass("Host.Camera")
      .Base<Component>()
      .Field("isMain", &Camera::isMain)
      .Field("order", &Camera::order)
      .Field("verticalDegrees", &Camera::verticalDegrees)
      .Field("orthographicHalfHeight", &Camera::orthographicHalfHeight)
      .Field("nearPlane", &Camera::nearPlane)
      .Field("farPlane", &Camera::farPlane)
      .Field("viewport", &Camera::viewport)
      .Field("background", &Camera::background)
      .Field("layerMask", &Camera::layerMask);
}

void Describe(TypeBuilder<Light>& type) {
  // There is no field for a direction, because the light follows its object's forward axis: turn
  // the object to aim it.
  type.LiveClass("Host.Light")
      .Base<Component>()
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambient", &Light::ambient);
}

void Describe(TypeBuilder<EmitterShape>& type) {
  using enum EmitterShape;
  // The names are listed by hand, so a new shape needs an entry here as well as in the enum.
  type.Enum("Host.EmitterShape").Enumerator("Sphere", Sphere).Enumerator("Circle", Circle).Enumerator("Cone", Cone);
}

void Describe(TypeBuilder<ParticleEffect>& type) {
  // A new setting needs a Field here too; a member left out is not among the settings that scene
  // files fill and Instantiate copies.
  type.LiveClass("Host.ParticleEffect")
      .Base<Component>()
      .Field("playOnEnable", &ParticleEffect::playOnEnable)
      .Field("looping", &ParticleEffect::looping)
      .Field("durationSeconds", &ParticleEffect::durationSeconds)
      .Field("simulationSpeed", &ParticleEffect::simulationSpeed)
      .Field("burst", &ParticleEffect::burst)
      .Field("perSecond", &ParticleEffect::perSecond)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("shape", &ParticleEffect::shape)
      .Field("radius", &ParticleEffect::radius)
      .Field("coneDegrees", &ParticleEffect::coneDegrees)
      .Field("worldSpace", &ParticleEffect::worldSpace)
      .Field("lifetimeSeconds", &ParticleEffect::lifetimeSeconds)
      .Field("startSpeed", &ParticleEffect::startSpeed)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("startColor", &ParticleEffect::startColor)
      .Field("acceleration", &ParticleEffect::acceleration)
      .Field("colorOverLife", &ParticleEffect::colorOverLife)
      .Field("sizeOverLife", &ParticleEffect::sizeOverLife)
      .Field("material", &ParticleEffect::material);
}

void Describe(TypeBuilder<Ribbon>& type) {
  // Holds what lines and trails have in common. Both name Ribbon as their base, and through it
  // they count as components.
  type.LiveClass("Host.Ribbon")
      .Base<Component>()
      .Field("colorGradient", &Ribbon::colorGradient)
      .Field("widthCurve", &Ribbon::widthCurve)
      .Field("width", &Ribbon::width)
      .Field("material", &Ribbon::material);
}

void Describe(TypeBuilder<LineRenderer>& type) {
  type.LiveClass("Host.LineRenderer")
      .Base<Ribbon>()
      .Field("points", &LineRenderer::points)
      .Field("worldSpace", &LineRenderer::worldSpace);
}

void Describe(TypeBuilder<TrailRenderer>& type) {
  type.LiveClass("Host.TrailRenderer")
      .Base<Ribbon>()
      .Field("lifetimeSeconds", &TrailRenderer::lifetimeSeconds)
      .Field("spacing", &TrailRenderer::spacing);
}

void Detail::RegisterGraphicsTypes() {
  // Bases stand ahead of the types that name them: Texture before RenderTexture, and Ribbon before
  // LineRenderer and TrailRenderer. Component was registered earlier, by RegisterEngineTypes.
  Reflect::Register<Texture, RenderTexture, Material, Gradient, Curve, Mesh, MeshRenderer, Camera, Light, EmitterShape,
                    ParticleEffect, Ribbon, LineRenderer, TrailRenderer>("Host");
}

}  // namespace Host
