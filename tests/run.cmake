# make run and make run-logoglow: drive C: the user's working folder, which
# no make target deletes, the programs on the PATH from drive D:, through a
# stand-in for DOSBox that keeps the configuration it is given.
add_test(NAME MakeRun.KeepsTheFilesInAWorkingFolder
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make_run_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(MakeRun.KeepsTheFilesInAWorkingFolder PROPERTIES FIXTURES_REQUIRED dos_programs LABELS dos)
