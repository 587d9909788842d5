# Builds txf_fuzz with clang in its own directory, makes a seed corpus with
# mktxf (both image formats, both byte orders, tiny atlases), and fuzzes the
# loader for SECONDS seconds. Any crash, sanitizer report or leak fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

set(build ${FUZZ_BINARY_DIR}/build)
run(${CMAKE_COMMAND} -S ${FUZZ_SOURCE_DIR} -B ${build} -DCMAKE_CXX_COMPILER=${CLANGXX}
    -DCMAKE_BUILD_TYPE=Debug)
run(${CMAKE_COMMAND} --build ${build} --target txf_fuzz -j4)

set(seeds ${FUZZ_BINARY_DIR}/seeds)
file(MAKE_DIRECTORY ${seeds} ${FUZZ_BINARY_DIR}/corpus)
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

run(${build}/txf_fuzz -max_total_time=${SECONDS} -max_len=4096 -print_final_stats=1
    ${FUZZ_BINARY_DIR}/corpus ${seeds})
