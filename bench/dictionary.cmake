target_link_libraries(${bench} PRIVATE Vortella::containers)
