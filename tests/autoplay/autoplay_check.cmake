# Runs `binrovia --autoplay` on a fresh store and checks what a player would: the level is won,
# its completed key is stored, and the win dialog came with at least a quarter of the countdown
# left. With MODE=determinism it plays twice with the same seed and expects the same timeline.
#
#   cmake -DBINROVIA=... -DLEVEL=N -DDATA=DIR [-DMODE=determinism] -P autoplay_check.cmake

function(autoplay dir out_var)
  file(REMOVE_RECURSE "${dir}")
  execute_process(COMMAND "${BINROVIA}" --headless --data-dir "${dir}" --seed 7 --autoplay ${LEVEL}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--autoplay ${LEVEL} exited with ${rc}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "determinism")
  autoplay("${DATA}/first" first)
  autoplay("${DATA}/second" second)
  if(NOT first STREQUAL second)
    file(WRITE "${DATA}/first.txt" "${first}")
    file(WRITE "${DATA}/second.txt" "${second}")
    message(FATAL_ERROR "two runs with the same seed differ: compare ${DATA}/first.txt and ${DATA}/second.txt")
  endif()
  message(STATUS "the same timeline twice")
  return()
endif()

autoplay("${DATA}/store" timeline)
message(STATUS "${timeline}")

# The win dialog of level N: "win dialog: 59.4 s left of 160 (37%)", the last one in the run.
string(REGEX MATCHALL "win dialog: [0-9]+\\.[0-9] s left of [0-9]+" wins "${timeline}")
list(LENGTH wins count)
if(NOT count EQUAL LEVEL)
  message(FATAL_ERROR "expected ${LEVEL} win dialogs (levels 1 to ${LEVEL}), saw ${count}")
endif()
list(GET wins -1 last)
string(REGEX MATCH "([0-9]+)\\.([0-9]) s left of ([0-9]+)" _ "${last}")
math(EXPR tenths "${CMAKE_MATCH_1} * 10 + ${CMAKE_MATCH_2}")
math(EXPR countdown_tenths "${CMAKE_MATCH_3} * 10")
math(EXPR four_times "${tenths} * 4")
if(four_times LESS countdown_tenths)
  message(FATAL_ERROR "level ${LEVEL}: ${last}, under a quarter of the countdown")
endif()

# The completed key, read back from the store the run left.
set(script "${DATA}/completed.cfg")
file(WRITE "${script}" "expect key \"level${LEVEL} is completed\" 1\n")
execute_process(COMMAND "${BINROVIA}" --headless --data-dir "${DATA}/store" --exec "${script}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: the completed key is not stored\n${out}\n${err}")
endif()
