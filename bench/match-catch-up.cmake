target_link_libraries(${bench} PRIVATE Vortella::match)
target_include_directories(${bench} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(${bench} PRIVATE ARENA_ASSETS="${PROJECT_SOURCE_DIR}/examples/arena/assets")
