# The checks' one way of reporting, sourced by each: "ok PROGRAM" when no problem was found,
# else one "FAIL PROGRAM: PROBLEM" line per problem and `status` set to 1.
# usage: report PROGRAM [PROBLEM...]
report() {
  local binary=$1
  shift
  if [ $# -eq 0 ]; then
    echo "ok $binary"
    return
  fi
  status=1
  local problem
  for problem in "$@"; do
    echo "FAIL $binary: $problem"
  done
}
