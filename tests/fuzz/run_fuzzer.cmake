# The fuzzers' build, seeds and short runs, shared by the fuzz tests and
# scripts/fuzz.sh. Everything lives under FUZZ_BINARY_DIR: build/ (clang,
# separate from the main build), and per target <target>/seeds and
# <target>/corpus.
#
#   -DSTEP=build   configure and build every target with CLANGXX, and make the
#                  seeds: TXF fonts from MKTXF (both image formats, both byte
#                  orders, tiny atlases), F0 fonts from MKTXF, and texts with
#                  every kind of colour escape, whole and cut
#   -DSTEP=run     fuzz TARGET for SECONDS seconds on its corpus and seeds;
#                  any crash, sanitizer report or leak fails
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

set(fuzz_build ${FUZZ_BINARY_DIR}/build)

if(STEP STREQUAL "build")
  if(NOT DEFINED JOBS)
    set(JOBS 4)
  endif()
  run(${CMAKE_COMMAND} -S ${FUZZ_SOURCE_DIR} -B ${fuzz_build} -DCMAKE_CXX_COMPILER=${CLANGXX}
      -DCMAKE_BUILD_TYPE=Debug)
  run(${CMAKE_COMMAND} --build ${fuzz_build} -j${JOBS})

  set(seeds ${FUZZ_BINARY_DIR}/txf_fuzz/seeds)
  file(MAKE_DIRECTORY ${seeds})
  set(variants
    "bytes|--chars 65-67"
    "bitmap|--chars 65-67 --image bitmap"
    "swapped|--chars 65,97,0x3B1 --byte-order swapped"
    "swapped-bitmap|--chars 48-50 --image bitmap --byte-order swapped --gap 0")
  foreach(variant ${variants})
    string(REPLACE "|" ";" fields "${variant}")
    list(GET fields 0 name)
    list(GET fields 1 options)
    separate_arguments(options)
    run(${MKTXF} ${options} --size 6 --atlas 16x16 "DejaVu Sans" ${seeds}/${name}.txf
        OUTPUT_QUIET)
  endforeach()

  set(seeds ${FUZZ_BINARY_DIR}/f0_fuzz/seeds)
  file(MAKE_DIRECTORY ${seeds})
  run(${MKTXF} --format f0 --chars 72,101,108,111 --size 6 --atlas 32x16 "DejaVu Sans"
      ${seeds}/hello.f0 OUTPUT_QUIET)
  run(${MKTXF} --format f0 --chars 48-50 --size 5 --atlas 32x16 "DejaVu Sans"
      ${seeds}/digits.f0 OUTPUT_QUIET)

  set(seeds ${FUZZ_BINARY_DIR}/txf_text_fuzz/seeds)
  file(MAKE_DIRECTORY ${seeds})
  string(ASCII 27 esc)
  set(texts
    "plain|Hello, World"
    "m|A${esc}Mr0bBC"
    "t|${esc}Trgbrgb${esc}?Hi"
    "l|x${esc}Labcdefy${esc}Mabcz"
    "f|${esc}Fabcdefghijkl12${esc}M!!!3"
    "cut-f|ab${esc}Fabcdef"
    "cut-m|ab${esc}Mx"
    "lone|ab${esc}")
  foreach(text ${texts})
    string(REPLACE "|" ";" fields "${text}")
    list(GET fields 0 name)
    list(GET fields 1 content)
    file(WRITE ${seeds}/${name}.txt "${content}")
  endforeach()
elseif(STEP STREQUAL "run")
  set(corpus ${FUZZ_BINARY_DIR}/${TARGET}/corpus)
  file(MAKE_DIRECTORY ${corpus})
  run(${fuzz_build}/${TARGET} -max_total_time=${SECONDS} -max_len=4096 -timeout=10
      -print_final_stats=1 ${corpus} ${FUZZ_BINARY_DIR}/${TARGET}/seeds)
else()
  message(FATAL_ERROR "STEP must be build or run")
endif()
