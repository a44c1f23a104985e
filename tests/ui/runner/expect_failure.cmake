# Plays a scenario that must fail: exit code 1 and the FILE:LINE: prefix on the failing step.
string(RANDOM LENGTH 8 suffix)
set(data "${CMAKE_CURRENT_BINARY_DIR}/runner-data-${suffix}")
execute_process(COMMAND ${APP} --read-url http://127.0.0.1:9 --write-url http://127.0.0.1:9
                        --data-dir ${data} --script ${SCRIPT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
file(REMOVE_RECURSE ${data})
if(NOT code EQUAL 1)
  message(FATAL_ERROR "expected exit code 1, got ${code}\n${out}\n${err}")
endif()
string(FIND "${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected '${EXPECT}' in the runner's report:\n${err}")
endif()
message(STATUS "failed as expected: ${err}")
