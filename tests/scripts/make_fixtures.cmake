# Compiles the bytecode fixtures of the script tests (runs as a ctest fixture).
file(MAKE_DIRECTORY ${OUT}/jsc)
file(COPY ${SRC}/jsc/ DESTINATION ${OUT}/jsc)
execute_process(COMMAND ${JSBC} ${SRC}/jsc/compiled.js -o ${OUT}/jsc/compiled.jsc RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "jsbc failed on compiled.js")
endif()
# A bytecode file whose source says something else proves which of the two ran.
file(WRITE ${OUT}/jsc/compiled.js "compiledFrom = 'source';\n")
# Damaged and foreign bytecode must fall back to their sources.
file(WRITE ${OUT}/jsc/corrupt.jsc "this is not bytecode at all")
file(READ ${OUT}/jsc/compiled.jsc head LIMIT 64 HEX)
file(WRITE ${OUT}/jsc/foreign.jsc "${head}")
