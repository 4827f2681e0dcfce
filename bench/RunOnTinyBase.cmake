# Runs one bench once on a copy of the tests' tiny synthetic base, so that a bench that no
# longer runs fails the suite; its figures at that size mean nothing.
#   cmake -DBENCH=path/to/bench_x -DBASE=tiny-base-folder -DWORK=folder-of-its-own -P RunOnTinyBase.cmake
# The copy is the bench's own: several benches add rows of their own to the base they are given.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${BASE}/" DESTINATION "${WORK}/base")
execute_process(
    COMMAND "${BENCH}" --base "${WORK}/base"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
message("${out}")
file(REMOVE_RECURSE "${WORK}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${BENCH} ended with ${status}:\n${err}")
endif()
# Every bench prints its figures as "name: value unit".
if(NOT out MATCHES "[a-z0-9_]+: [-0-9.]+")
    message(FATAL_ERROR "${BENCH} printed no figure:\n${err}")
endif()
