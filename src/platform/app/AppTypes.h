/*
 * Declares the reflected descriptions of `FileSystem` and `UiKit`, and their registration.
 */
#pragma once

#include "platform/app/FileSystem.h"
#include "platform/app/UiKit.h"

namespace App {

void Describe(Reflect::TypeBuilder<FileSystem>& type);
void Describe(Reflect::TypeBuilder<UiKit>& type);

void RegisterAppTypes();

}  // namespace App
