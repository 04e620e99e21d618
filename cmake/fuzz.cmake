# Fuzz targets: fuzz/<name>.cpp, each an LLVMFuzzerTestOneInput over one reader of outside or
# stored input. The plain build links each with fuzz/CorpusMain.cpp, which runs it on every
# file of tests/fuzz/<name>/ (CTest label fuzz, under the sanitizers in the asan build).
# With PAIRFALL_LIBFUZZER (scripts/fuzz: clang 14 into build-fuzz/) they link libFuzzer instead.
option(PAIRFALL_LIBFUZZER "Link the fuzz targets with libFuzzer (clang)" OFF)
set(PAIRFALL_FUZZ_TARGETS bundle record refresh template language msg settings fonts notifications
  remotesettings script)
enable_testing()
add_library(fuzz_support STATIC ${CMAKE_SOURCE_DIR}/fuzz/FuzzSupport.cpp)
target_include_directories(fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/fuzz)
# Each target links the layer its reader lives in, and only the objects it needs from it:
# small, quick links. The engine goes in whole (its lazily opened libraries are symbols of
# engine_core that the linker must see before the code calling them). Templates name
# components, whose registrations need their libraries whole: every library in the plain
# build; in the libFuzzer build the layers up to services, as clang 14 does not compile the
# layers above (component types of those layers are then unknown to it: logged and skipped).
pairfall_whole_archives(PAIRFALL_FUZZ_ENGINE ${PAIRFALL_ENGINE_LIBS} engine_core)
set(PAIRFALL_FUZZ_LAYER_bundle game_data)
set(PAIRFALL_FUZZ_LAYER_record game_data)
set(PAIRFALL_FUZZ_LAYER_refresh game_data)
set(PAIRFALL_FUZZ_LAYER_language game_services)
set(PAIRFALL_FUZZ_LAYER_msg game_services)
target_link_libraries(fuzz_support PUBLIC game_data)
target_compile_definitions(fuzz_support PRIVATE PAIRFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_custom_target(fuzz_all)
foreach(t ${PAIRFALL_FUZZ_TARGETS})
  if(PAIRFALL_LIBFUZZER)
    add_executable(fuzz_${t} ${CMAKE_SOURCE_DIR}/fuzz/${t}.cpp)
    target_link_options(fuzz_${t} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${t} ${CMAKE_SOURCE_DIR}/fuzz/${t}.cpp ${CMAKE_SOURCE_DIR}/fuzz/CorpusMain.cpp)
    # Only a corpus runner: no debug information in the output (small on disk, quick to link).
    target_link_options(fuzz_${t} PRIVATE -Wl,--strip-debug)
    add_test(NAME fuzz.${t} COMMAND fuzz_${t} ${CMAKE_SOURCE_DIR}/tests/fuzz/${t})
    set_tests_properties(fuzz.${t} PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
  if(t STREQUAL "template" AND PAIRFALL_LIBFUZZER)
    pairfall_whole_archives(whole ${PAIRFALL_ENGINE_LIBS} engine_core game_frame game_data game_home_state game_ui
      game_services)
    target_link_options(fuzz_${t} PRIVATE "${whole}")
    target_link_libraries(fuzz_${t} PRIVATE game_services fuzz_support)
  elseif(t STREQUAL "template")
    target_link_libraries(fuzz_${t} PRIVATE ${PAIRFALL_WHOLE} fuzz_support)
  else()
    target_link_options(fuzz_${t} PRIVATE "${PAIRFALL_FUZZ_ENGINE}")
    target_link_libraries(fuzz_${t} PRIVATE ${PAIRFALL_FUZZ_LAYER_${t}} fuzz_support)
  endif()
  set_target_properties(fuzz_${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_all fuzz_${t})
endforeach()
