# Writes the installed copy of a Markdown document, whose links lead where
# the files are once installed:
#
#   cmake -DSOURCE_DIR=... -DDOC=docs/fonts.md -DMAP=... -DOUTPUT=... -P installed_doc.cmake
#
# DOC is the document's path in the source tree. MAP is a file of lines
# "SOURCE-PATH INSTALLED-PATH", both relative (to the source tree, and to the
# installed documentation directory), one line for each file installed there:
# a link to one of them is made relative to where the document is installed
# (docs/fonts.md becomes docs/fonts.md.gz, LICENSE the copyright file). A link
# or picture of a file that is not installed (a source file, a test, an
# animation) loses its target and keeps its text. Links to other sites, to
# anchors of the document itself, and everything in code blocks stay as they
# are.
file(STRINGS ${MAP} map_lines)
foreach(line ${map_lines})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 from)
  list(GET fields 1 to)
  set("installed_${from}" "${to}")
endforeach()
cmake_path(GET DOC PARENT_PATH doc_dir)
set(here "./${installed_${DOC}}")
cmake_path(GET here PARENT_PATH installed_dir)

# The installed form of a link target, in `result`: empty when what it names
# is not installed.
function(installed_target target)
  if(target MATCHES "^#" OR target MATCHES "^[a-z]+:")
    set(result "${target}" PARENT_SCOPE)
    return()
  endif()
  string(FIND "${target}" "#" hash)
  set(anchor "")
  set(path "${target}")
  if(NOT hash EQUAL -1)
    string(SUBSTRING "${target}" ${hash} -1 anchor)
    string(SUBSTRING "${target}" 0 ${hash} path)
  endif()
  set(source "${doc_dir}")
  cmake_path(APPEND source "${path}")
  cmake_path(NORMAL_PATH source)
  if(NOT DEFINED "installed_${source}")
    set(result "" PARENT_SCOPE)
    return()
  endif()
  set(destination "./${installed_${source}}")
  cmake_path(RELATIVE_PATH destination BASE_DIRECTORY "${installed_dir}")
  set(result "${destination}${anchor}" PARENT_SCOPE)
endfunction()

# Replaces, in `line`, each match of `pattern` whose target (match group
# `group`) is not installed by `keep` (a group, or "" for nothing); an
# installed target is rewritten in place.
function(rewrite_line pattern group keep)
  set(rest "${line}")
  set(done "")
  while(rest MATCHES "${pattern}")
    set(match "${CMAKE_MATCH_0}")
    set(target "${CMAKE_MATCH_${group}}")
    set(kept "")
    if(keep)
      set(kept "${CMAKE_MATCH_${keep}}")
    endif()
    string(FIND "${rest}" "${match}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(LENGTH "${match}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    installed_target("${target}")
    if(NOT result STREQUAL "")
      string(REPLACE "](${target})" "](${result})" match "${match}")
      string(REPLACE "src=\"${target}\"" "src=\"${result}\"" match "${match}")
      string(APPEND done "${before}${match}")
    else()
      string(APPEND done "${before}${kept}")
    endif()
  endwhile()
  set(line "${done}${rest}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE_DIR}/${DOC} text)
set(out "")
set(in_code FALSE)
while(NOT text STREQUAL "")
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    set(line "${text}")
    set(text "")
    set(newline "")
  else()
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" ${end} -1 text)
    set(newline "\n")
  endif()
  if(line MATCHES "^ *```")
    if(in_code)
      set(in_code FALSE)
    else()
      set(in_code TRUE)
    endif()
  elseif(NOT in_code)
    # [text](target) and ![alt](target): a target holds no blank.
    rewrite_line("!?\\[([^]]*)\\]\\(([^) ]*)\\)" 2 1)
    # <img src="target" ...>, as a link's text may be.
    rewrite_line("<img src=\"([^\"]*)\"[^>]*>" 1 "")
  endif()
  string(APPEND out "${line}${newline}")
endwhile()
file(WRITE ${OUTPUT} "${out}")
