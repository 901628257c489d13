# jsb_generate_module(<target> <declaration folder> [LINK libs...])
# Runs the binding generator on a module's declarations at build time and builds the generated
# natives into a static library <target>. The generated code is not committed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(JSBGEN ${PROJECT_SOURCE_DIR}/frameworks/engine/scripting/js-bindings/generator/jsbgen.py)

function(jsb_generate_module target decl_dir)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB decls CONFIGURE_DEPENDS ${decl_dir}/*.jsb)
  list(SORT decls)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated/${target})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${JSBGEN} --list --out ${out_dir} ${decls}
                  OUTPUT_VARIABLE names RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "binding declarations of ${target}: ${err}")
  endif()
  string(STRIP "${names}" names)
  string(REPLACE "\n" ";" names "${names}")
  set(outputs)
  foreach(n ${names})
    if(NOT "${n}" STREQUAL "")
      list(APPEND outputs ${out_dir}/${n})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${Python3_EXECUTABLE} ${JSBGEN} --out ${out_dir} ${decls}
    DEPENDS ${decls} ${JSBGEN}
    COMMENT "Generating the ${target} bindings")
  add_library(${target} STATIC ${outputs})
  target_include_directories(${target} PUBLIC ${out_dir})
  target_link_libraries(${target} PUBLIC jsb_runtime ${ARG_LINK})
  target_precompile_headers(${target} PRIVATE
    <jsapi.h>
    ${PROJECT_SOURCE_DIR}/frameworks/engine/scripting/js-bindings/manual/jsb_generated_support.h)
endfunction()
