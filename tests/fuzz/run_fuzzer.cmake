# The fuzzers' build, seeds and short runs, shared by the fuzz tests and
# scripts/fuzz.sh. Everything lives under FUZZ_BINARY_DIR: build/ (clang,
# separate from the main build), and per target <target>/seeds and
# <target>/corpus.
#
#   -DSTEP=build   configure and build every target with CLANGXX, and make the
#                  seeds: TXF fonts from MKTXF (both image formats, both byte
#                  orders, tiny atlases, extension blocks with kerning pairs and
#                  a distance field's kind), F0 fonts from MKTXF, and texts with
#                  every kind of colour escape, whole and cut, UTF-8 texts, and
#                  texts to lay out (a style starts from the empty input)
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

# Seeds for `target` made by mktxf from DejaVu Sans: each "name|options" makes
# <target>/seeds/name.<extension>.
function(seed_fonts target extension)
  set(seeds ${FUZZ_BINARY_DIR}/${target}/seeds)
  file(MAKE_DIRECTORY ${seeds})
  foreach(variant ${ARGN})
    string(REPLACE "|" ";" fields "${variant}")
    list(GET fields 0 name)
    list(GET fields 1 options)
    separate_arguments(options)
    run(${MKTXF} ${options} "DejaVu Sans" ${seeds}/${name}.${extension} OUTPUT_QUIET)
  endforeach()
endfunction()

# Text seeds for `target`: each "name|content" makes <target>/seeds/name.txt.
function(seed_texts target)
  set(seeds ${FUZZ_BINARY_DIR}/${target}/seeds)
  file(MAKE_DIRECTORY ${seeds})
  foreach(text ${ARGN})
    string(REPLACE "|" ";" fields "${text}")
    list(GET fields 0 name)
    list(GET fields 1 content)
    file(WRITE ${seeds}/${name}.txt "${content}")
  endforeach()
endfunction()

if(STEP STREQUAL "build")
  if(NOT DEFINED JOBS)
    set(JOBS 4)
  endif()
  run(${CMAKE_COMMAND} -S ${FUZZ_SOURCE_DIR} -B ${fuzz_build} -DCMAKE_CXX_COMPILER=${CLANGXX}
      -DCMAKE_BUILD_TYPE=Debug)
  run(${CMAKE_COMMAND} --build ${fuzz_build} -j${JOBS})

  seed_fonts(txf_fuzz txf
    "bytes|--chars 65-67 --size 6 --atlas 16x16"
    "bitmap|--chars 65-67 --image bitmap --size 6 --atlas 16x16"
    "swapped|--chars 65,97,0x3B1 --byte-order swapped --size 6 --atlas 16x16"
    "swapped-bitmap|--chars 48-50 --image bitmap --byte-order swapped --gap 0 --size 6 --atlas 16x16"
    "kerned|--chars 65,84,86,111 --size 12 --atlas 32x32"
    "kerned-swapped|--chars 65,86,89 --byte-order swapped --size 10 --atlas 32x16"
    "field|--chars 65,86 --distance-field --spread 2 --size 6 --atlas 32x16")
  seed_fonts(f0_fuzz f0
    "hello|--format f0 --chars 72,101,108,111 --size 6 --atlas 32x16"
    "digits|--format f0 --chars 48-50 --size 5 --atlas 32x16")

  string(ASCII 27 esc)
  seed_texts(txf_text_fuzz
    "plain|Hello, World"
    "m|A${esc}Mr0bBC"
    "t|${esc}Trgbrgb${esc}?Hi"
    "l|x${esc}Labcdefy${esc}Mabcz"
    "f|${esc}Fabcdefghijkl12${esc}M!!!3"
    "cut-f|ab${esc}Fabcdef"
    "cut-m|ab${esc}Mx"
    "lone|ab${esc}")
  seed_texts(txf_utf8_fuzz
    "latin|Grüße, Ça va ?"
    "greek|Καλημέρα κόσμε"
    "mixed|x€y😀z�w")
  # The first bytes are the layout's options (see txf_layout_fuzz.cpp): here
  # '@' plus the alignment plus 8 times the direction, then the width, the
  # spacing and the tab width.
  seed_texts(txf_layout_fuzz
    "words|@K00well-known words wrap at spaces and after hyphens"
    "ideographs|A210一二三四五六七八九十"
    "breaks|@002tab\tstops\r\nCR LF\rCR\nLF LS   "
    "justified|CZ20a b c d e f g h i j k l m n o p"
    "clusters|@400xxé́é  yy　zz"
    "marks|@E00é x̣̂ ab̀́̂ אְּ"
    "hebrew|TF00abc אבג (דה) 123 def"
    "arabic|LF00بتل لا بَت ١٢ abc"
    "invisible|@700so­ft­hy­phen zero​width⁠join﻿")
  # A style's input is its floats; the empty input, the default style, is the seed.
  file(MAKE_DIRECTORY ${FUZZ_BINARY_DIR}/txf_style_fuzz/seeds)
elseif(STEP STREQUAL "run")
  set(corpus ${FUZZ_BINARY_DIR}/${TARGET}/corpus)
  file(MAKE_DIRECTORY ${corpus})
  run(${fuzz_build}/${TARGET} -max_total_time=${SECONDS} -max_len=4096 -timeout=10
      -print_final_stats=1 ${corpus} ${FUZZ_BINARY_DIR}/${TARGET}/seeds)
else()
  message(FATAL_ERROR "STEP must be build or run")
endif()
