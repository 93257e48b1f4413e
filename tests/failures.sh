# The failures of a test script as lines of a file, so that one found in a subshell, a command
# substitution or a run beside the others counts as one found by the script itself.
# Usage: source tests/failures.sh FILE; then fail MESSAGE…, and failure_count at the end.
failures=$1
: >"$failures"
fail() {
    echo "FAIL: $*"
    echo "$*" >>"$failures"
}
failure_count() { if [ -s "$failures" ]; then wc -l <"$failures"; else echo 0; fi; }
