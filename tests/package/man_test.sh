#!/bin/bash
# The manual pages: they render without a warning, mktxf(1) describes every
# option mktxf --help prints, and gltour(1) holds the launcher's catalogue and
# names every installed font.
#
#   man_test.sh STEP        (render, mktxf-options, gltour-catalogue)
#
# Environment: SOURCE_DIR, GLTOUR and MKTXF (the built programs), FONTS (the
# installed fonts' file names, separated by blanks).
set -euo pipefail
export LC_ALL=C.UTF-8

pages=$SOURCE_DIR/docs/man
# shellcheck source=steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"

# The page as plain text, bold and underlining taken out.
rendered() {
  mandoc -T ascii -O width=120 "$1" | sed 's/.\x08//g'
}

# One section of the rendered page, its heading left out.
section() {
  rendered "$1" | awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside'
}

# Both renderers a Debian system uses: mandoc, and groff through man as
# lintian runs it.
step_render() {
  local page output
  for page in "$pages"/*.1; do
    output=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc -T lint ended with status $?"
    [[ -z $output ]] || fail "mandoc on ${page##*/}: $output"
    output=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
      fail "man -l ${page##*/} ended with status $?"
    [[ -z $output ]] || fail "groff on ${page##*/}: $output"
  done
}

step_mktxf-options() {
  local options option
  options=$(section "$pages/mktxf.1" OPTIONS)
  [[ -n $options ]] || fail "mktxf(1) has no OPTIONS section"
  # The options of each option line: what stands before its description,
  # which begins after two blanks.
  local -a listed
  mapfile -t listed < <("$MKTXF" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' |
    grep -oE -- '(^|[ ,])--?[[:alnum:]][[:alnum:]-]*' | tr -d ' ,')
  ((${#listed[@]} >= 2)) || fail "mktxf --help lists no options"
  for option in "${listed[@]}"; do
    grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|$)" <<<"$options" ||
      fail "mktxf(1) does not describe $option"
  done
}

# Each catalogue line gltour -h prints has an item of its number in the
# page's CATALOGUE list, whose first line is the line's text after "//".
step_gltour-catalogue() {
  declare -A items=()
  local number text line
  while IFS= read -r line; do
    if [[ $line =~ ^\.It\ ([0-9]+)$ ]]; then
      number=${BASH_REMATCH[1]}
      IFS= read -r text
      text=${text//\\&/}
      items[$number]=${text//\\e/\\}
    fi
  done < <(awk '/^\.Sh / { inside = ($2 == "CATALOGUE"); next } inside' "$pages/gltour.1")

  local count=0
  while IFS= read -r line; do
    [[ $line =~ ^\ *([0-9]+):.*//\ *(.*)$ ]] || continue
    number=${BASH_REMATCH[1]} text=${BASH_REMATCH[2]}
    count=$((count + 1))
    if [[ -z ${items[$number]+set} ]]; then
      fail "gltour(1) has no catalogue item $number"
    elif [[ ${items[$number]} != "$text" ]]; then
      fail "gltour(1) item $number reads \"${items[$number]}\", the catalogue \"$text\""
    fi
    unset "items[$number]"
  done < <("$GLTOUR" -h)
  ((count > 0)) || fail "gltour -h printed no catalogue"
  ((${#items[@]} == 0)) || fail "gltour(1) has items the catalogue lacks: ${!items[*]}"

  local font
  for font in $FONTS; do
    grep -qF "$font" "$pages/gltour.1" || fail "gltour(1) does not name the installed $font"
  done
}

run_step "$1"
