# A toolchain for 32-bit ARM, whose programs are static and run under an emulator. scripts/cross-check uses it to show
# that a phone computes the same bits, and unpacks the libraries into build/armv7/root/ first.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu cortex-a9)

# Code that no test reaches is dropped, and with it every call into an omitted folder.
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--gc-sections")
set(VORTELLA_OMITTED_FOLDERS
    platform/codec/crypto platform/audio/speakers platform/http platform/script platform/desktop
    game/shell/update game/shell/utilities game/boot flood load examples/arena)

cmake_path(SET armv7_root NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../build/armv7/root)
set(CMAKE_FIND_ROOT_PATH ${armv7_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${armv7_root}/usr/include ${armv7_root}/usr/include/arm-linux-gnueabihf)

set(ZLIB_USE_STATIC_LIBS ON)
set(fmt_DIR ${CMAKE_CURRENT_LIST_DIR}/armv7)
