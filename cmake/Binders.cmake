# vortella_binders(<target> <name> TYPES <function> HEADERS <headers>... LIBRARIES <libraries>...)
#
# Generates binders as part of the build. <function> returns a std::vector<const Reflect::Type*>; <headers> declare it,
# the types and any hand-written dictionary binders; <libraries> define them, and must not include <target>.
# <target> and whatever links it can then include "<name>.h" and hand Binding::<name>() to NetConvertFast2::AddBinders.
#
# A cross build runs the generator through CMAKE_CROSSCOMPILING_EMULATOR, or imports the host's as bindgen_<name>.
function(vortella_binders target name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" TYPES "HEADERS;LIBRARIES")
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name})

  if(NOT TARGET bindgen_${name})
    list(TRANSFORM arg_HEADERS REPLACE ".+" "\"\\0\"")
    list(JOIN arg_HEADERS "\n#include " includes)
    list(JOIN arg_HEADERS ", " headers)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/bindgen/main.cpp.in ${name}Main.cpp @ONLY)
    add_executable(bindgen_${name} ${CMAKE_CURRENT_BINARY_DIR}/${name}Main.cpp)
    target_link_libraries(bindgen_${name} PRIVATE vortella_bindgen ${arg_LIBRARIES})
  endif()

  add_custom_command(OUTPUT ${folder}/${name}.h COMMAND bindgen_${name} ${folder} DEPENDS bindgen_${name}
                     COMMENT "Generating ${name}")
  target_sources(${target} PRIVATE ${folder}/${name}.h)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${folder}>)
endfunction()
