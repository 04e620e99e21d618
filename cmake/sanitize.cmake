# The sanitizer build (CMake preset asan, scripts/test --asan): the preset sets the compile
# and link flags; here every executable gets the run-time defaults, so the game, the tools and
# the tests (also when CTest lists them during the build) stop at the first report and read
# the checked-in leak suppressions without any environment set.
option(PAIRFALL_SANITIZERS "Executables carry the sanitizer run-time defaults (preset asan)" OFF)
if(PAIRFALL_SANITIZERS)
  # Tests that bound a whole process's run allow for the leak scan at its exit.
  add_compile_definitions(PAIRFALL_SANITIZED=1)
  set(PAIRFALL_SANITIZER_DEFAULTS ${CMAKE_SOURCE_DIR}/cmake/sanitize/SanitizerDefaults.cpp)
  set_source_files_properties(${PAIRFALL_SANITIZER_DEFAULTS} PROPERTIES
    COMPILE_DEFINITIONS "PAIRFALL_LSAN_SUPPRESSIONS=\"${CMAKE_SOURCE_DIR}/cmake/sanitize/lsan.supp\"")
  function(pairfall_add_sanitizer_defaults)
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${t} PRIVATE ${PAIRFALL_SANITIZER_DEFAULTS})
        # Timings under the sanitizers mean nothing; each benchmark would be one more large link.
        if(t MATCHES "^bench_")
          set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        endif()
      endif()
    endforeach()
  endfunction()
  # Executables are declared after this file is read: add the source once all exist.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pairfall_add_sanitizer_defaults)
endif()
