# Runs silent_constructor.js once per class of CLASSES (a ;-list, passed with | between names):
# each run must end the script without an exception, without a log line and without running
# anything after the `new`.
string(REPLACE "|" ";" classes "${CLASSES}")
foreach(class ${classes})
  execute_process(COMMAND ${RUNNER} --define CLASS=${class} ${SCRIPT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "cc.${class}: the script ran to its end:\n${out}")
  endif()
  if(out MATCHES "not reached|no class|Error" OR err MATCHES "not reached|no class")
    message(FATAL_ERROR "cc.${class}: not a silent failure:\n${out}${err}")
  endif()
  if(err MATCHES "jsb: ERROR")
    message(FATAL_ERROR "cc.${class}: the constructor logged:\n${err}")
  endif()
  if(NOT out MATCHES "0 passed, 1 failed")
    message(FATAL_ERROR "cc.${class}: unexpected runner output:\n${out}")
  endif()
endforeach()
list(LENGTH classes n)
message(STATUS "${n} silent constructors")
