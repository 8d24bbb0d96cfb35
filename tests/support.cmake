# Support of the tests: child processes with a bound, and Free Pascal as the
# judge of an exported declaration (the export's host tests and the
# end-to-end tests).
add_library(test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/support/process.cpp ${CMAKE_CURRENT_LIST_DIR}/support/pascal_check.cpp)
