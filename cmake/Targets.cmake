# One folder is one target, and its sources are the files in it.

# A toolchain may list VORTELLA_OMITTED_FOLDERS, whose dependencies it lacks. Each becomes an empty library.
function(vortella_folders)
  foreach(folder IN LISTS ARGN)
    if(folder IN_LIST VORTELLA_OMITTED_FOLDERS)
      cmake_path(GET folder FILENAME name)
      add_library(Vortella::${name} INTERFACE IMPORTED GLOBAL)
    else()
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

# vortella_library(<name> [PUBLIC <libraries>...] [PRIVATE <libraries>...])
# Makes the current folder the library Vortella::<name>, whose target is vortella_<name>.
function(vortella_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  add_library(vortella_${name} STATIC ${sources})
  add_library(Vortella::${name} ALIAS vortella_${name})
  set_target_properties(vortella_${name} PROPERTIES EXPORT_NAME ${name})
  target_compile_features(vortella_${name} PUBLIC cxx_std_20)
  target_include_directories(vortella_${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
  target_link_libraries(vortella_${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# vortella_test(<name> <libraries>...)
# Makes the current folder the program <name>_test. Each case runs in a process of its own, labelled with the folder.
function(vortella_test name)
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${name}_test ${sources})
  target_link_libraries(${name}_test PRIVATE ${ARGN} test_support GTest::gmock_main)
  # Test code gains nothing from the optimiser and is most of what a build compiles.
  target_compile_options(${name}_test PRIVATE -O0)
  file(RELATIVE_PATH label ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(label MATCHES "/determinism$")
    add_dependencies(determinism_tests ${name}_test)
  endif()
  gtest_discover_tests(${name}_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${label} TIMEOUT 300
                                  ENVIRONMENT TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp
                                  ENVIRONMENT_MODIFICATION ALSOFT_DRIVERS=set:null)
endfunction()
