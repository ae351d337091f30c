find_package(PkgConfig REQUIRED)
pkg_check_modules(bullet REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(${bench} PRIVATE Vortella::physics PkgConfig::bullet)
