# The layer check, run by the build: every quoted include in src/ must name a file of the
# including file's own layer or of one below it. Usage:
#   cmake -DSOURCE_DIR=<src> -DSTAMP=<file touched when the check passes> -P check_layers.cmake

cmake_minimum_required(VERSION 3.22)

# The layer each file of src/ belongs to. Each game's rules, deal and keys, with the kit
# pieces they use, are the pure model under the play loops.
function(layer_of path out)
  if(path MATCHES "^games/[a-z]+/[a-z]+_(rules|deal|keys)\\.(h|cpp)$" OR
     path MATCHES "^games/kit/(fixed_pile|move_list|table_hash|game_keys)\\.(h|cpp)$")
    set(${out} rules PARENT_SCOPE)
  elseif(path MATCHES "^games/")
    set(${out} play PARENT_SCOPE)
  elseif(path MATCHES "^([a-z]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# What each layer may include, bottom up. The solver reaches into input for the number of
# games alone; the play loops ask it for a hint and for a winnable deal.
set(allowed_dos    dos)
set(allowed_pc     pc dos)
set(allowed_host   host pc dos)
set(allowed_screen screen pc dos)
set(allowed_input  input screen pc dos)
set(allowed_cards  cards input screen pc dos)
set(allowed_scores scores cards input screen pc dos)
set(allowed_rules  rules cards pc dos)
set(allowed_solver solver rules cards pc dos input/game_count.h)
set(allowed_play   play solver rules scores cards input screen pc dos)
set(allowed_app    app solver play rules scores cards input screen host pc dos)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(faults)
foreach(source ${sources})
  layer_of(${source} layer)
  if(NOT DEFINED allowed_${layer})
    list(APPEND faults "src/${source}: in no layer (add its folder to cmake/check_layers.cmake)")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT EXISTS ${SOURCE_DIR}/${included})
      continue()  # not one of ours (a header beside a test, a system one in quotes)
    endif()
    layer_of(${included} included_layer)
    if(NOT included_layer IN_LIST allowed_${layer} AND NOT included IN_LIST allowed_${layer})
      string(REPLACE ";" ", " may "${allowed_${layer}}")
      list(APPEND faults "src/${source} (layer ${layer}) includes ${included} (layer \
${included_layer}), but ${layer} may include only ${may}")
    endif()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" "\n" report "${faults}")
  message(FATAL_ERROR "An include runs back up a layer:\n${report}")
endif()
file(TOUCH ${STAMP})
