# What the comparisons of operation lists share: the sample list, and the code that protoc generates as the peer.
include_guard(GLOBAL)
find_package(Protobuf REQUIRED)

protobuf_generate_cpp(generated_sources generated_headers ${PROJECT_SOURCE_DIR}/docs/records.proto)
add_library(bench_operations STATIC ${CMAKE_CURRENT_LIST_DIR}/Operations.cpp ${generated_sources})
target_include_directories(bench_operations SYSTEM PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(bench_operations PUBLIC bench_harness Vortella::protocol PRIVATE protobuf::libprotobuf)
set_source_files_properties(${generated_sources} PROPERTIES COMPILE_OPTIONS -w)
# The generated code checks itself unless told not to, which would flatter us.
target_compile_definitions(bench_operations PRIVATE NDEBUG)
