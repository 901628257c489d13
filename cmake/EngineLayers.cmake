# engine_add_layer(<name> [DIR <folder>] [DEPENDS <layers>...] [LIBS <libraries>...])
# One layer of the engine (docs/structure.md, "Engine layers"): the target engine_<name>, made of the
# .cpp files directly in frameworks/engine/<folder> (<folder> defaults to <name>; subfolders are
# not part of it), a static library, or an INTERFACE library when the folder holds only headers.
# DEPENDS names the layers right below it, which must have been added already; LIBS are outside
# libraries it uses.
#
# The layer compiles against an include root of its own in the build tree,
# engine-include/<name>/, which holds a link to each header of its folder and of the folders of
# every layer below, and nothing else: an include of a higher layer's header is "No such file".
# Links are made per header (not per folder) so that "../" from a header leads nowhere and a
# subfolder that is a layer of its own stays out of its parent's reach. engine_<name>_headers
# compiles every header of the layer once against that root, so a header that only higher layers
# include is checked too.
set(ENGINE_SOURCE_DIR ${PROJECT_SOURCE_DIR}/frameworks/engine)
set(ENGINE_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/engine-include)

function(engine_add_layer name)
  cmake_parse_arguments(ARG "" "DIR" "DEPENDS;LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${name})
  endif()
  set(target engine_${name})

  # Its folder and those of every layer below.
  set(folders ${ARG_DIR})
  set(dep_targets)
  foreach(dep ${ARG_DEPENDS})
    if(NOT TARGET engine_${dep})
      message(FATAL_ERROR "engine layer ${name}: add the layer ${dep} below it first")
    endif()
    get_property(dep_folders GLOBAL PROPERTY ENGINE_LAYER_FOLDERS_${dep})
    list(APPEND folders ${dep_folders})
    list(APPEND dep_targets engine_${dep})
  endforeach()
  list(REMOVE_DUPLICATES folders)

  set(root ${ENGINE_INCLUDE_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${folders})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${ENGINE_SOURCE_DIR} ${ENGINE_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      file(CREATE_LINK ${ENGINE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
    endforeach()
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS ${ENGINE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PRIVATE ${root})
    target_link_libraries(${target} PUBLIC ${dep_targets} ${ARG_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${dep_targets} ${ARG_LIBS})
  endif()

  # Every header of the layer, compiled once against the layer's root (never linked).
  file(GLOB own_headers CONFIGURE_DEPENDS RELATIVE ${ENGINE_SOURCE_DIR} ${ENGINE_SOURCE_DIR}/${ARG_DIR}/*.h)
  list(SORT own_headers)
  set(content "// Generated: every header of the engine layer ${name}, against its include root.\n")
  foreach(header ${own_headers})
    string(APPEND content "#include \"${header}\"\n")
  endforeach()
  set(check ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "${content}" @ONLY)
  add_library(${target}_headers OBJECT ${check})
  target_include_directories(${target}_headers PRIVATE ${root})
  target_link_libraries(${target}_headers PRIVATE ${target})

  set_property(GLOBAL PROPERTY ENGINE_LAYER_FOLDERS_${name} ${folders})
  set_property(GLOBAL PROPERTY ENGINE_LAYER_DIR_${name} ${ARG_DIR})
  set_property(GLOBAL APPEND PROPERTY ENGINE_LAYERS ${name})
endfunction()
