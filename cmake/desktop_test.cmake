# bv_desktop_test(NAME name COMMAND command [args...] [TIMEOUT seconds])
# A test that runs COMMAND on a virtual X display of its own (xvfb-run -a, Mesa's llvmpipe), with
# the sanitizers told to ignore the leaks that Mesa, SDL and X11 leave at exit. Desktop tests
# write their pictures under the build tree's tests/desktop/output/.
set(BV_DESKTOP_TEST_OUTPUT ${PROJECT_BINARY_DIR}/tests/desktop/output)
function(bv_desktop_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Mesa's software driver and ALSA leave a few hundred bytes behind in modules they unload
  # before exit, which LeakSanitizer can neither name nor suppress by module. The window tests
  # keep the address and undefined-behaviour checks; the leak check of the game's own code is
  # done by every headless test.
  set(desktop_sanitizer_env "")
  if(BINROVIA_ASAN)
    set(desktop_sanitizer_env "ASAN_OPTIONS=detect_leaks=0;")
  endif()
  add_test(NAME ${T_NAME}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/run_in_xvfb.sh ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS desktop
    ENVIRONMENT "${desktop_sanitizer_env}LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/desktop/lsan.supp:print_suppressions=0;BV_DESKTOP_OUTPUT=${BV_DESKTOP_TEST_OUTPUT}")
endfunction()
