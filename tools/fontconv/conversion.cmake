# The converter's conversion steps, under both its front ends: the command
# line of the host build and the browser's of the browser build.
add_library(conversion STATIC ${CMAKE_CURRENT_LIST_DIR}/conversion.cpp)
target_include_directories(conversion PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(conversion PUBLIC font_formats)
