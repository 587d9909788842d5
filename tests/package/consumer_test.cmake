# Installs the build into a scratch prefix, then builds the consumer programs
# against it twice, through find_package and through pkg-config, and runs them.
# Each measuring program must print a measured line and the line count of its
# wrapped layout, and both the same; each core-profile program that it has no
# context to draw in. Every installed header must also compile on its own, as
# the first include of a file.
#
# Variables: BUILD_DIR (the build to install), CONSUMER_DIR, WORK_DIR (wiped
# first), CXX (the compiler), PKG_CONFIG, LIBDIR (the install libdir).
# PREFIX, when given, is an installation made already (unpacked packages, say),
# and BUILD_DIR is not installed. SYSROOT, when given, is the directory it was
# unpacked into: its pkg-config modules name the prefix it is made for (/usr),
# and pkg-config puts SYSROOT before it.
file(REMOVE_RECURSE ${WORK_DIR})
if(DEFINED PREFIX)
  set(prefix ${PREFIX})
else()
  set(prefix ${WORK_DIR}/prefix)
endif()

# Runs a command; its standard output lands in `output`, and a failure ends
# the test with everything the command printed.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}: ${status}\n${out}${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

set(measured_line
    "^\"Hello, world\" in Times-Roman.txf: [1-9][0-9]* texels wide, ascent [1-9][0-9]*, descent [0-9]+\nwrapped to [0-9]+ texels: 2 lines\n$")
function(check_measured how)
  if(NOT output MATCHES "${measured_line}")
    message(FATAL_ERROR "the consumer built through ${how} printed: ${output}")
  endif()
endfunction()

if(NOT DEFINED PREFIX)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endif()

# find_package, with the scratch prefix as the only place to look beyond the system.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(NOT output MATCHES "gltour-txf [0-9.]+ in ${prefix}/")
  message(FATAL_ERROR "find_package found another gltour-txf:\n${output}")
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run(${WORK_DIR}/cmake-build/measure_text)
check_measured(find_package)
set(through_cmake "${output}")

# pkg-config, on a compiler command line.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
if(DEFINED SYSROOT)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${SYSROOT})
endif()
run(${PKG_CONFIG} --cflags --libs gltour-txf)
separate_arguments(flags UNIX_COMMAND "${output}")
run(${PKG_CONFIG} --variable=fontdir gltour-txf)
string(STRIP "${output}" font_dir)
run(${CXX} -Wall -Wextra -Werror "-DGLTOUR_FONT_DIR=\"${font_dir}\""
    ${CONSUMER_DIR}/measure_text.cpp ${flags} -o ${WORK_DIR}/measure_text)
run(${WORK_DIR}/measure_text)
check_measured(pkg-config)

if(NOT output STREQUAL through_cmake)
  message(FATAL_ERROR "find_package build: ${through_cmake}pkg-config build: ${output}")
endif()

# The core-profile renderer, both ways, run with no display: it links, and it
# says that there is no context to draw in.
set(core_line "^core-profile renderer without a context: no OpenGL context is current.\n$")
unset(ENV{DISPLAY})
run(${WORK_DIR}/cmake-build/core_renderer)
if(NOT output MATCHES "${core_line}")
  message(FATAL_ERROR "the core-profile consumer built through find_package printed: ${output}")
endif()
run(${PKG_CONFIG} --cflags --libs gltour-txf-core)
separate_arguments(flags UNIX_COMMAND "${output}")
run(${CXX} -Wall -Wextra -Werror ${CONSUMER_DIR}/core_renderer.cpp ${flags}
    -o ${WORK_DIR}/core_renderer)
run(${WORK_DIR}/core_renderer)
if(NOT output MATCHES "${core_line}")
  message(FATAL_ERROR "the core-profile consumer built through pkg-config printed: ${output}")
endif()

# A public header that needs another header first, or one of the library's
# private headers, fails here.
file(GLOB headers RELATIVE ${prefix}/include ${prefix}/include/gltour/*.h)
if(NOT headers)
  message(FATAL_ERROR "no headers in ${prefix}/include/gltour")
endif()
run(${PKG_CONFIG} --cflags gltour-txf)
separate_arguments(cflags UNIX_COMMAND "${output}")
foreach(header ${headers})
  file(WRITE ${WORK_DIR}/header.cpp "#include <${header}>\n")
  run(${CXX} -std=c++17 -Wall -Wextra -Werror -fsyntax-only ${cflags} ${WORK_DIR}/header.cpp)
endforeach()
