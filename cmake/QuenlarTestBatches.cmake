# quenlar_test_batches(<target> [BATCH <tests>]): ctest runs the GoogleTest program <target> in batches of whole
# suites (at least <tests> tests each, 24 by default) instead of one process per test. A test program under the
# sanitizers costs more to start than most of its tests take to run, so a process per test would spend most of the
# suite's time starting processes. Every test of the program still runs, each batch in a process of its own, and
# a failing batch prints the names of the tests that failed.
#
# The batches are listed when ctest starts (`--gtest_list_tests`), so a new test needs no new CMake run.
set(_quenlar_batches_script "${CMAKE_CURRENT_LIST_DIR}/QuenlarTestBatchesAdd.cmake")

function(quenlar_test_batches target)
  cmake_parse_arguments(B "" "BATCH" "" ${ARGN})
  if(NOT B_BATCH)
    set(B_BATCH 24)
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(quenlar_batch_program [==[$<TARGET_FILE:${target}>]==])
set(quenlar_batch_name [==[${target}]==])
set(quenlar_batch_size ${B_BATCH})
include([==[${_quenlar_batches_script}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
