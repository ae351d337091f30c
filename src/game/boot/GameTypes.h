#pragma once

/// Registers every type that the game's scene files, its peers and its script name. Call it before the first scene
/// is loaded.
void RegisterGameTypes();
