#!/usr/bin/env bash
# expect-status.sh CODE COMMAND...: runs COMMAND, shows its output, passes when it exits with CODE.
want=$1
shift
"$@" 2>&1
got=$?
if [[ $got != "$want" ]]; then
  echo "expected exit status $want, got $got"
  exit 1
fi
