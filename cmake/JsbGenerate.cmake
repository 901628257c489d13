# jsb_generate_module(<target> <declaration folder> [LINK libs...] [SOURCES files...])
# Runs the binding generator on a module's declarations at build time and builds the generated
# tables, with the module's hand-written SOURCES, into a static library <target>. The generated code
# is not committed.
#
# jsb_add_module(<name> [SOURCES files...] [LINK libs...])
# A binding module in the current folder: its declarations (*.jsb) and hand-written sources make
# the target jsb_module_<name>, over the runtime and the engine layer.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(JSBGEN ${PROJECT_SOURCE_DIR}/frameworks/engine/scripting/js-bindings/generator/jsbgen.py)

function(jsb_generate_module target decl_dir)
  cmake_parse_arguments(ARG "" "" "LINK;SOURCES" ${ARGN})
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
  add_library(${target} STATIC ${outputs} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${out_dir} ${decl_dir})
  target_link_libraries(${target} PUBLIC jsb_runtime ${ARG_LINK})
  target_precompile_headers(${target} PRIVATE
    <jsapi.h>
    ${PROJECT_SOURCE_DIR}/frameworks/engine/scripting/js-bindings/runtime/jsb_generated_support.h)
endfunction()

function(jsb_add_module name)
  cmake_parse_arguments(ARG "" "" "LINK;SOURCES" ${ARGN})
  jsb_generate_module(jsb_module_${name} ${CMAKE_CURRENT_SOURCE_DIR} LINK ${ARG_LINK} SOURCES ${ARG_SOURCES})
endfunction()
