#pragma once

/// Makes the shell's types known to scene files and to the script.
void RegisterShellTypes();
