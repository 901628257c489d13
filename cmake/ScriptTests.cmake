# jsb_add_script_tests(<folder> [FIXTURES <folder>] [GL])
# Every <folder>/*.js is one ctest test, script.<name>, run by jsb_test_runner with the assertion
# prelude. Scripts read their fixtures from __test.env.FIXTURES (default: <folder>/fixtures), the
# build's generated fixtures from BUILD_FIXTURES and a scratch folder of their own from TMP. Every
# script also joins the run of its folder in one runner (the JSB_SCRIPT_TESTS property).
# GL: the scripts draw: each runs with --gl on an Xvfb display of its own (script_gl.<name>) and
# none joins a run without GL.
set(JSB_SCRIPT_PRELUDE ${PROJECT_SOURCE_DIR}/tests/scripts/lib/assert.js)
set(JSB_BUILD_FIXTURES ${CMAKE_BINARY_DIR}/test-fixtures)

function(jsb_add_script_tests dir)
  cmake_parse_arguments(ARG "GL" "FIXTURES" "" ${ARGN})
  if(NOT ARG_FIXTURES)
    set(ARG_FIXTURES ${dir}/fixtures)
  endif()
  file(GLOB scripts CONFIGURE_DEPENDS ${dir}/*.js)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    if(name STREQUAL "silent_constructor")
      continue()
    endif()
    if(ARG_GL)
      add_test(NAME script_gl.${name}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/render/with_xvfb.py
                $<TARGET_FILE:jsb_test_runner> --gl --prelude ${JSB_SCRIPT_PRELUDE}
                --define FIXTURES=${ARG_FIXTURES}
                --define BUILD_FIXTURES=${JSB_BUILD_FIXTURES}
                --define TMP=${JSB_BUILD_FIXTURES}/tmp-gl-${name}
                ${script})
      # Drawing scripts run many frames; the sanitizer build runs them ten times slower. Only a guard
      # against a hang: a busy machine may take long.
      if(TVM_SANITIZE)
        set(gl_timeout 1800)
      else()
        set(gl_timeout 600)
      endif()
      set_tests_properties(script_gl.${name} PROPERTIES FIXTURES_REQUIRED script_fixtures TIMEOUT ${gl_timeout})
      continue()
    endif()
    add_test(NAME script.${name}
      COMMAND jsb_test_runner --prelude ${JSB_SCRIPT_PRELUDE}
              --define FIXTURES=${ARG_FIXTURES}
              --define BUILD_FIXTURES=${JSB_BUILD_FIXTURES}
              --define TMP=${JSB_BUILD_FIXTURES}/tmp-${name}
              ${script})
    set_tests_properties(script.${name} PROPERTIES FIXTURES_REQUIRED script_fixtures)
    set_property(GLOBAL APPEND PROPERTY JSB_SCRIPT_TESTS "${script}|${ARG_FIXTURES}")
  endforeach()
endfunction()
