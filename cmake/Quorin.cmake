# Shared build settings and the helpers every folder uses.

add_library(quorin_common INTERFACE)
target_include_directories(quorin_common INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(quorin_common INTERFACE
  -Wall -Wextra
  # Integer and floating-point results must be bit-exact across builds.
  -ffp-contract=off -fno-fast-math)
# GCC 12 at -O3 reports std::string's operator+ inlined from the standard
# library as an overlapping copy (GCC bug 105329), a false alarm.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(quorin_common INTERFACE -Wno-restrict)
endif()
if(QUORIN_WERROR)
  target_compile_options(quorin_common INTERFACE -Werror)
endif()
if(QUORIN_SANITIZE)
  target_compile_options(quorin_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorin_common INTERFACE -fsanitize=address,undefined)
endif()
if(QUORIN_TSAN)
  target_compile_options(quorin_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(quorin_common INTERFACE -fsanitize=thread)
endif()

if(QUORIN_FUZZ)
  # Everything is instrumented for coverage; fuzz targets add the driver.
  # Undefined behaviour stops the run, as in the sanitizer build, so that a
  # fuzz test fails on it instead of printing and going on.
  target_compile_options(quorin_common INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(quorin_common INTERFACE -fsanitize=address,undefined)
endif()

# quorin_library(NAME SOURCES ... [DEPS ...])
# A static library of one source folder, linked against quorin_common.
function(quorin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC quorin_common ${ARG_DEPS})
endfunction()

# quorin_test(NAME SOURCES ... [DEPS ...] [LABELS ...])
# One GoogleTest binary; every test case becomes a CTest test. A binary
# labelled "audio" joins the target audio_tests (the ThreadSanitizer run
# builds only those and runs ctest -L audio).
function(quorin_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE quorin_common ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # One ENVIRONMENT per variable: a ";" inside one value would split the list.
    PROPERTIES ENVIRONMENT "QUORIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT "QUORIN_BINARY_DIR=${PROJECT_BINARY_DIR}"
               LABELS "${ARG_LABELS}")
  if("audio" IN_LIST ARG_LABELS)
    if(NOT TARGET audio_tests)
      add_custom_target(audio_tests)
    endif()
    add_dependencies(audio_tests ${name})
  endif()
endfunction()

# quorin_benchmark(NAME SOURCES ... [DEPS ...])
# A Google Benchmark program on the shared main; its sources define
# quorin::bench::VectorPath().
function(quorin_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE quorin_common ${ARG_DEPS} quorin_bench_main)
endfunction()

# quorin_fuzzer(NAME SOURCES ... [DEPS ...] [CORPUS dir])
# A libFuzzer target. CTest replays its seed corpus and runs it briefly.
function(quorin_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE quorin_common ${ARG_DEPS})
  if(ARG_CORPUS)
    add_test(NAME fuzz.${name}
      COMMAND ${name} -max_total_time=10 -rss_limit_mb=2048 ${ARG_CORPUS})
  endif()
endfunction()
