/*
 * Packs the asset folders and configuration into the tree; a usage mistake exits with 2, and an
 * exception prints its message and fails.
 */
#include "arena/Terminal.h"
#include "arena/resources/Pack.h"

int main(int argc, char** argv) try {
  if (argc < 4) {
    Arena::PrintLine(stderr, "usage: vortella-pack TREE CONFIGURATION ASSET-FOLDER...");
    return 2;
  }
  Arena::PackResources(argv[2], {argv + 3, argv + argc}, argv[1]);
} catch (const std::exception& error) {
  Arena::PrintLine(stderr, std::string("vortella-pack: ") + error.what());
  return EXIT_FAILURE;
}
