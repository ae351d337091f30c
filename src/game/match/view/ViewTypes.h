#pragma once

/// Makes the presentation's components known to scene files and to the script.
void RegisterViewTypes();

/// The pointer helpers alone; `RegisterViewTypes` includes them.
void RegisterPointerHelperTypes();
