# Installs the Node peers' pinned packages into the build folder (npm ci of the committed lock
# file), again only when the lock file changed. Never touches the source tree.
#   cmake -DSRC=<tests/network> -DDEST=<build>/network-peers -P install_peers.cmake
file(MAKE_DIRECTORY ${DEST})
file(SHA256 ${SRC}/package-lock.json want)
set(stamp ${DEST}/node_modules/.installed-lock)
if(EXISTS ${stamp})
  file(READ ${stamp} have)
  if(have STREQUAL want)
    return()
  endif()
endif()
file(COPY_FILE ${SRC}/package.json ${DEST}/package.json)
file(COPY_FILE ${SRC}/package-lock.json ${DEST}/package-lock.json)
find_program(NPM npm REQUIRED)
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
                WORKING_DIRECTORY ${DEST} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "npm ci of the network test peers failed (${rc})")
endif()
file(WRITE ${stamp} "${want}")
