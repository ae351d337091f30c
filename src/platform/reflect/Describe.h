#pragma once

/// All that a header needs in order to declare its type's description, either beside the type or as a static member:
///
///     void Describe(Reflect::TypeBuilder<Goal>& type);
///
/// The definition includes TypeBuilder.h, which shows what it can say.
namespace Reflect {

class Type;

template <class T>
class TypeBuilder;

}  // namespace Reflect
