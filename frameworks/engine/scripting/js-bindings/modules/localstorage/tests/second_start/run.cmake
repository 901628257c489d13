# Runs WRITE and then READ, each in a runner of its own, on the same writable FOLDER.
file(REMOVE_RECURSE ${FOLDER})
foreach(script ${WRITE} ${READ})
  execute_process(COMMAND ${RUNNER} --writable ${FOLDER} --prelude ${PRELUDE} ${script}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed:\n${out}${err}")
  endif()
endforeach()
if(NOT EXISTS ${FOLDER}/jsb.sqlite)
  message(FATAL_ERROR "no jsb.sqlite in ${FOLDER}")
endif()
