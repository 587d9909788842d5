#!/bin/bash
# The bash completions of gltour and mktxf, driven as bash drives them: the
# words typed so far in COMP_WORDS, the one being completed in COMP_CWORD,
# and what readline does in COMP_TYPE (9 a Tab, 63 listing on a second Tab).
#
#   completion_test.sh GLTOUR MKTXF SOURCE_DIR WORK_DIR
#
# GLTOUR and MKTXF are the built programs, found through PATH as a user's are.
set -uo pipefail
gltour=$1 mktxf=$2 source_dir=$3 work=$4
# shellcheck source=steps.sh
source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"

datadir=$(pkg-config --variable=datadir bash-completion) || {
  echo "bash-completion's pkg-config module is missing" >&2
  exit 1
}
# shellcheck source=/dev/null
source "$datadir/bash-completion/bash_completion"
# shellcheck source=/dev/null
source "$source_dir/packaging/completion/gltour"
# shellcheck source=/dev/null
source "$source_dir/packaging/completion/mktxf"
PATH=$(dirname "$gltour"):$(dirname "$mktxf"):$PATH

# A working directory with a font, a directory and another file.
rm -rf "$work"
mkdir -p "$work/here/sub"
touch "$work/here/a.txf" "$work/here/b.png"
cd "$work/here" || exit 1

words=()

# expect COMP_TYPE ASSERTION...: completes the last of `words` and checks the
# answers. "exactly: A B" (the answers, in order, blank-separated), "has: A",
# "lacks: A".
expect() {
  local type=$1
  shift
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE="${words[*]}"
  COMP_POINT=${#COMP_LINE}
  COMP_TYPE=$type
  COMPREPLY=()
  local function
  function=$(complete -p "${words[0]}" | sed -E 's/.*-F ([^ ]+).*/\1/')
  "$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"

  local assertion answer found joined
  joined=$(printf '%s\n' "${COMPREPLY[@]}" | paste -sd' ')
  for assertion in "$@"; do
    case $assertion in
      exactly:*)
        [[ $joined == "${assertion#exactly: }" ]] && continue
        ;;
      has:* | lacks:*)
        found=""
        for answer in "${COMPREPLY[@]}"; do
          [[ $answer == "${assertion#*: }" ]] && found=1
        done
        [[ $assertion == has:* && $found || $assertion == lacks:* && -z $found ]] && continue
        ;;
    esac
    fail "${words[*]@Q} (COMP_TYPE $type): expected $assertion, got: ${joined:-nothing}"
  done
}

# gltour: the numbers, titled only while listing; one number alone is the
# number, whatever readline asked.
words=(gltour '')
expect 9 "exactly: $(seq -s ' ' 1 40)"
words=(gltour 4)
expect 9 "exactly: 4 40"
words=(gltour 3)
expect 63 "has: 3   1/4 of wire sphere shown (glClipPlane)" \
  "has: 34  Rotatable Koch snowflake. <Click mouse to form Tri>" \
  "lacks: 4   planet around sun... slowed"
words=(gltour 25)
expect 63 "exactly: 25"
words=(gltour -)
expect 9 "exactly: -h --help"

# The switches of each example, and freeglut's for all.
words=(gltour 39 -)
expect 9 "has: -sb" "has: -fullscreen" "has: -display" "lacks: -v" "lacks: -f"
words=(gltour 38 -)
expect 9 "has: -sb" "has: -v" "lacks: -fullscreen"
words=(gltour 40 -)
expect 9 "has: -sb" "lacks: -v" "lacks: -fullscreen"
words=(gltour 36 -)
expect 9 "has: -f" "has: -iconic" "lacks: -sb"
words=(gltour 2 '')
expect 9 "exactly: "

# Font files for 38 to 40 (and directories on the way to them).
words=(gltour 38 '')
expect 9 "has: a.txf" "has: sub" "has: -sb" "lacks: b.png"
words=(gltour 40 -sb '')
expect 9 "has: a.txf"
words=(gltour 36 '')
expect 9 "lacks: a.txf"

# mktxf: every option its help prints (told apart by another reading of the
# help than the completion's own), and the words an option chooses from.
mapfile -t options < <("$mktxf" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' |
  grep -oE -- '(^|[ ,])--?[[:alnum:]][[:alnum:]-]*' | tr -d ' ,')
assertions=()
for option in "${options[@]}"; do
  assertions+=("has: $option")
done
((${#options[@]} >= 2)) || fail "mktxf --help lists no options"
words=(mktxf -)
expect 9 "${assertions[@]}"
words=(mktxf --image '')
expect 9 "exactly: byte bitmap"
words=(mktxf -e '')
expect 9 "exactly: native swapped"
words=(mktxf --format=f)
expect 9 "exactly: f0"
words=(mktxf --size '')
expect 9 "exactly: "

# The font: a fontconfig family (options and their values before it do not
# count as arguments), then the TXF file to write, then nothing.
words=(mktxf -s 48 'DejaVu\ S')
expect 9 "has: DejaVu Sans" "has: DejaVu Serif" "lacks: Liberation Serif"
words=(mktxf --distance-field --spread 4 Lib)
expect 9 "has: Liberation Mono" "has: Liberation Sans"
words=(mktxf --size=48 'Liberation\ Sans' '')
expect 9 "has: a.txf" "has: sub" "lacks: b.png" "lacks: DejaVu Sans"
words=(mktxf 'DejaVu\ Sans' out.txf '')
expect 9 "exactly: "

finish
