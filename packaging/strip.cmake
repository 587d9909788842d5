# Run by CPack on the staged files, before it packs them, to strip as Debian's
# dh_strip does: static libraries lose their debugging sections (the symbol
# table a linker needs stays), and programs the .comment and .note sections
# that CPack's own stripping leaves.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file ${staged})
  if(file MATCHES "/usr/bin/[^/]+$")
    set(options --remove-section=.comment --remove-section=.note)
  elseif(file MATCHES "\\.a$")
    set(options --strip-debug --remove-section=.comment --remove-section=.note
                --enable-deterministic-archives)
  else()
    continue()
  endif()
  execute_process(COMMAND ${CPACK_GLTOUR_STRIP} ${options} ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_GLTOUR_STRIP} ${options} ${file}: ${status}")
  endif()
endforeach()
