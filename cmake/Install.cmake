# The package that a server, a bot or a tool is built on: every library that needs no engine.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Vortella)
set(include_folder ${CMAKE_INSTALL_INCLUDEDIR}/vortella)

foreach(name base reflect math codec os containers protocol serialization generator binders converters adapters wire
             client server)
  get_target_property(folder vortella_${name} SOURCE_DIR)
  file(RELATIVE_PATH subfolder ${PROJECT_SOURCE_DIR}/src ${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  install(FILES ${headers} DESTINATION ${include_folder}/${subfolder})
  install(TARGETS vortella_${name} EXPORT Vortella INCLUDES DESTINATION ${include_folder})
endforeach()

install(EXPORT Vortella NAMESPACE Vortella:: FILE VortellaTargets.cmake DESTINATION ${package_folder})
write_basic_package_version_file(VortellaConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/VortellaConfig.cmake ${PROJECT_BINARY_DIR}/VortellaConfigVersion.cmake
        DESTINATION ${package_folder})
