include(operations/Operations.cmake)
target_link_libraries(${bench} PRIVATE bench_operations Vortella::adapters)
