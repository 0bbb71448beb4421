# What the command's test scripts share (sourced, with tarvolk set to the
# command): fail counts a failed case, expect runs one.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect CODE PATTERN -- ARGS: runs tarvolk, checks the exit code and that
# standard error holds PATTERN.
expect() {
  local code=$1 pattern=$2
  shift 3
  "${tarvolk[@]}" "$@" >stdout.txt 2>stderr.txt
  local got=$?
  if [ "$got" -ne "$code" ]; then
    fail "tarvolk $* exited $got, expected $code; stderr: $(cat stderr.txt)"
  elif [ -n "$pattern" ] && ! grep -qF -- "$pattern" stderr.txt; then
    fail "tarvolk $* did not say '$pattern'; stderr: $(cat stderr.txt)"
  fi
}
