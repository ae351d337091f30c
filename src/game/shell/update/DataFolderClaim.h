#pragma once

#include <filesystem>

/// Keeps every other process out of the data folder `folder` until this one ends, when the system lets it go, however
/// the process ends. A second claim of the same folder by this process changes nothing. Main thread.
///
/// Raises `IoError` when another process holds the folder, before anything in it is touched, and when the folder or
/// its lock file cannot be made.
void ClaimDataFolder(const std::filesystem::path& folder);
