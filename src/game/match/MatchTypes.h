#pragma once

/// Makes the match's types known to scene files and to the script, with those of its presentation and the shell.
void RegisterMatchTypes();
