#!/usr/bin/env bash
# The layer check on a scratch tree: a clean tree passes, and each planted
# include that crosses a layer the wrong way fails, naming its file and line.
set -u
check=${1:?usage: check_layers_test.sh PATH/TO/check_layers}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
# The check is a Python script. Started through a version manager's shim,
# python3 costs about a second a call and the cases below make twenty, so
# they call the interpreter the shim resolves to.
python=$(python3 -c 'import sys; print(sys.executable)')

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

put() {  # put FILE LINE... : writes the lines to FILE under the scratch tree
  local file=$scratch/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

# A small tree whose every include is allowed.
clean_tree() {
  rm -rf "${scratch:?}"/*
  put hostkit/include/hostkit/bundle.h '#pragma once' '#include <string>'
  put hostkit/src/bundle.cpp '#include "hostkit/bundle.h"' '#include <SDL.h>'
  put include/zv/str.h '#pragma once' '#include <boost/shared_ptr.hpp>'
  put include/zv/platform.h '#pragma once' '#include "zv/str.h"'
  put zvlib/src/core/files/locks.h '#pragma once'
  put zvlib/src/core/files/file.cpp '#include "zv/str.h"' '#include "core/files/locks.h"' '#include "locks.h"' '#include <GLES/gl.h>'
  put zvlib/src/apple/time.h '#pragma once'
  put zvlib/src/apple/mutex.cpp '#include "apple/time.h"' '#include "core/files/locks.h"' '#include "hostkit/bundle.h"'
  put zvlib/src/iphone/view.cpp '#include "apple/time.h"' '#include "hostkit/bundle.h"' '#include <GLES/gl.h>'
  put mobile/metrics/queue.cpp '#include "zv/platform.h"' '#include "metrics/queue.h"'
  put src/main/main.cpp '#include "main/callbacks.h"' '#include "zv/platform.h"'
  put src/main/callbacks.h '#pragma once'
  put src/razu5/display/sprite.h '#pragma once'
  put src/razu5/display/sprite.cpp '#include "razu5/display/sprite.h"' '#include "zv/platform.h"'
  put src/game/player.cpp '#include "razu5/display/sprite.h"' '#include "metrics/queue.h"'
}

clean_tree
if ! out=$("$python" "$check" "$scratch" 2>&1); then
  fail "a clean tree was refused: $out"
fi

# file | planted include (as the third line) | a word the message must hold
cases=(
  "hostkit/src/bundle.cpp|#include \"zv/platform.h\"|engine header"
  "zvlib/src/core/files/file.cpp|#include \"hostkit/bundle.h\"|hostkit"
  "zvlib/src/core/files/file.cpp|#include <SDL.h>|SDL"
  "zvlib/src/core/files/file.cpp|#include \"iphone/view.h\"|device code"
  "zvlib/src/core/files/file.cpp|#include \"apple/time.h\"|device code"
  "zvlib/src/apple/mutex.cpp|#include \"iphone/view.h\"|device adapter"
  "zvlib/src/iphone/view.cpp|#include \"metrics/queue.h\"|online-services"
  "zvlib/src/iphone/view.cpp|#include \"main/callbacks.h\"|game"
  "include/zv/platform.h|#include \"core/files/locks.h\"|private engine header"
  "include/zv/platform.h|  #  include <GLES/gl.h>|GL header"
  "mobile/metrics/queue.cpp|#include \"main/callbacks.h\"|game"
  "src/main/main.cpp|#include \"core/files/locks.h\"|private engine header"
  "src/main/main.cpp|#include \"zvlib/src/core/files/locks.h\"|private engine header"
  "src/main/main.cpp|#include \"hostkit/bundle.h\"|hostkit"
  "src/main/main.cpp|#include <SDL2/SDL.h>|SDL"
  "src/main/main.cpp|#include <GLES/gl.h>|GL header"
  "src/razu5/display/sprite.cpp|#include \"game/player.h\"|game header"
  "src/razu5/display/sprite.cpp|#include \"main/callbacks.h\"|game header"
  "src/razu5/display/sprite.cpp|#include \"metrics/queue.h\"|online-services"
  "src/razu5/display/sprite.cpp|#include \"core/files/locks.h\"|private engine header"
  "mobile/metrics/queue.cpp|#include \"razu5/display/sprite.h\"|framework"
)
# Each case plants its line in the clean tree and puts the file back after,
# so the tree is written once rather than once a case.
for entry in "${cases[@]}"; do
  IFS='|' read -r file planted word <<<"$entry"
  original=$(<"$scratch/$file")
  # The planted line goes third, after two allowed lines.
  { head -n 2 <<<"$original"; echo "$planted"; } >"$scratch/$file"
  if out=$("$python" "$check" "$scratch" 2>&1); then
    fail "$file: '$planted' passed"
  else
    grep -q "^$file:3: .*$word" <<<"$out" || fail "$file: '$planted' not named at $file:3 ($word): $out"
  fi
  printf '%s\n' "$original" >"$scratch/$file"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "check_layers: all cases behave"
