# The package tests' checks, a line each: "ok - DESCRIPTION", or "not ok - DESCRIPTION" with what
# the command said, indented. Usage: source tests/package/check.sh; check DESCRIPTION COMMAND...;
# the counts in passed and failed.
passed=0
failed=0
check() {
    local description=$1 output
    shift
    if output=$("$@" 2>&1); then
        echo "ok - $description"
        passed=$((passed + 1))
    else
        echo "not ok - $description"
        [ -n "$output" ] && sed 's/^/    /' <<<"$output"
        failed=$((failed + 1))
    fi
}
