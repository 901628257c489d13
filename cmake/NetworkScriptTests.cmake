# jsb_add_network_script_tests(<folder>)
# Every <folder>/*.js is one ctest test, script.<name>, run by jsb_test_runner beside the loopback
# peers of tests/network (an HTTP server plain and over TLS, WebSocket and Socket.IO servers plain
# and over TLS, a hostile WebSocket peer of raw frames, a throwaway CA), started for the test and
# stopped after it. Scripts read the peers' ports and the CA file from __test.env (HTTP_PORT,
# HTTPS_PORT, WS_PORT, WSS_PORT, SIO_PORT, SIOS_PORT, WS_HOSTILE_PORT, CA_FILE) and a scratch folder
# of their own from TMP. The peers' set-up (certificates, npm ci of the pinned Node packages into
# the build folder) is the ctest fixture network_peers.
set(NETWORK_PEERS_SOURCE ${PROJECT_SOURCE_DIR}/tests/network)
set(NETWORK_PEERS_DIR ${CMAKE_BINARY_DIR}/network-peers)

# run_with_peers(<command...>): the command line of a test that runs beside the peers.
set(NETWORK_PEERS_RUN ${Python3_EXECUTABLE} ${NETWORK_PEERS_SOURCE}/run_with_peers.py --peers ${NETWORK_PEERS_DIR} --)

function(jsb_add_network_script_tests dir)
  file(GLOB scripts CONFIGURE_DEPENDS ${dir}/*.js)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME script.${name}
      COMMAND ${NETWORK_PEERS_RUN} $<TARGET_FILE:jsb_test_runner> --prelude ${JSB_SCRIPT_PRELUDE}
              --define TMP=${JSB_BUILD_FIXTURES}/tmp-${name} @PEERS@ ${script})
    # Each starts its own peers (Python and Node servers): counted as more than one processor, so
    # that a loaded machine does not starve their handshakes.
    set_tests_properties(script.${name} PROPERTIES FIXTURES_REQUIRED network_peers TIMEOUT 600 PROCESSORS 3)
  endforeach()
endfunction()
