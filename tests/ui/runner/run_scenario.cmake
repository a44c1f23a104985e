# Plays one scenario on a fresh data directory; the scenario's own report decides.
file(REMOVE_RECURSE ${DATA})
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${APP} ${args} --data-dir ${DATA} --script ${SCRIPT}
                RESULT_VARIABLE code TIMEOUT 280)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed (${code})")
endif()
