/*
 * Runs a duel server on the port given as the first argument, or on 6666, until standard input
 * yields a character or ends.
 */
#include <cstdlib>
#include <iostream>

#include "DuelServer.h"

int main(int argc, char** argv) try {
  Duel::DuelServer server;
  server.Log = [](const std::string& line) { std::cerr << line + '\n'; };
  server.Start(argc > 1 ? static_cast<std::uint16_t>(std::atoi(argv[1])) : 6666);
  std::cout << "listening on port " << server.Port << "; Enter stops it" << std::endl;
  std::cin.get();
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return EXIT_FAILURE;
}
