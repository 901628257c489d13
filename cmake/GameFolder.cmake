# build/game/: the game folder as the launcher expects it, laid out by every build.
#
#   OstrelQuendal          the development launcher (built-in digests of updater/ below)
#   OstrelRuntime.bin      the development runtime program: starts bin/TorvikVelMarant
#   bin/TorvikVelMarant    the game program
#   Resources/             the demo game packed into its protected store, with its key (asset.key)
#   updater/               the development updater host and its five files
#
# The demo's key is made once per build folder (demo-asset.key, random, owner only) and protects
# nothing; it stands for the setting a shipped game carries beside its store.
#
# What the programs leave there when a person runs them (the updater host's pc-update/ folder) is
# not part of the layout: game-layout.txt lists what the build puts there, and the tests copy that
# alone.
set(TVM_GAME_DIR ${CMAKE_BINARY_DIR}/game)
set(TVM_DEMO_KEY ${CMAKE_BINARY_DIR}/demo-asset.key)
set(tvm_game_scripts ${PROJECT_SOURCE_DIR}/cmake/game-folder)

add_custom_command(
  OUTPUT ${TVM_DEMO_KEY}
  COMMAND ${CMAKE_COMMAND} -DKEY=${TVM_DEMO_KEY} -P ${tvm_game_scripts}/MakeKey.cmake
  COMMENT "Making the demo's asset key"
  VERBATIM)

# Programs and updater files, each replaced in one step (a running copy keeps its old file).
set(tvm_game_outputs)
set(tvm_game_layout)
function(tvm_game_place source destination)
  add_custom_command(
    OUTPUT ${TVM_GAME_DIR}/${destination}
    COMMAND ${CMAKE_COMMAND} -DSRC=${source} -DDST=${TVM_GAME_DIR}/${destination}
            -P ${tvm_game_scripts}/PlaceFile.cmake
    DEPENDS ${source} ${ARGN} ${tvm_game_scripts}/PlaceFile.cmake
    COMMENT "Game folder: ${destination}"
    VERBATIM)
  set(tvm_game_outputs ${tvm_game_outputs} ${TVM_GAME_DIR}/${destination} PARENT_SCOPE)
  set(tvm_game_layout ${tvm_game_layout} ${destination} PARENT_SCOPE)
endfunction()
tvm_game_place($<TARGET_FILE:OstrelQuendal_dev> OstrelQuendal OstrelQuendal_dev)
tvm_game_place($<TARGET_FILE:ostrel_dev_runtime> OstrelRuntime.bin ostrel_dev_runtime)
tvm_game_place($<TARGET_FILE:TorvikVelMarant> bin/TorvikVelMarant TorvikVelMarant)
tvm_game_place($<TARGET_FILE:ostrel_dev_update_host> updater/OstrelUpdateHost ostrel_dev_update_host)
foreach(name worker.mjs core.mjs pc-asset-codec.mjs settings.json NODE-LICENSE.txt)
  tvm_game_place(${OSTREL_DEV_BUNDLE}/${name} updater/${name})
endforeach()

# The store: packed afresh into a new folder that then takes the old one's place.
file(GLOB_RECURSE tvm_demo_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/game-resources.stamp
  COMMAND ${CMAKE_COMMAND} -DPACK=$<TARGET_FILE:qz_asset_pack> -DKEY=${TVM_DEMO_KEY}
          -DSOURCE=${PROJECT_SOURCE_DIR}/demo -DROOT=${TVM_GAME_DIR}/Resources
          -DSTAMP=${CMAKE_BINARY_DIR}/game-resources.stamp -P ${tvm_game_scripts}/PackResources.cmake
  DEPENDS qz_asset_pack ${TVM_DEMO_KEY} ${tvm_demo_files} ${tvm_game_scripts}/PackResources.cmake
  COMMENT "Game folder: packing demo/ into Resources/"
  VERBATIM)

# One path a line, relative to the game folder; a folder ends with "/".
list(APPEND tvm_game_layout Resources/)
list(JOIN tvm_game_layout "\n" tvm_game_layout_text)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/game-layout.txt CONTENT "${tvm_game_layout_text}\n")

add_custom_target(game_folder ALL DEPENDS ${tvm_game_outputs} ${CMAKE_BINARY_DIR}/game-resources.stamp)
