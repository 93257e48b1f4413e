#!/usr/bin/env bash
# scripts/install-deps.sh against stand-ins for the machine: id, dpkg-query, apt-get, sudo and
# sleep are scripts of the test in a PATH of its own, so that nothing is installed and no lock
# is waited for in earnest. One row a case.
# Usage: install_deps_cases.sh SCRIPT WORKDIR
set -u
script=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The tools the script uses beside the stand-ins, from the machine.
mkdir bin
for tool in bash cat grep mktemp rm cut env; do ln -s "$(command -v "$tool")" "bin/$tool"; done
stand_in() { printf '#!/bin/bash\n%s\n' "$2" >"bin/$1" && chmod +x "bin/$1"; }
stand_in dpkg-query 'exit 1'  # nothing is installed
stand_in sleep 'echo "$*" >>sleeps.txt'

# A row: the case | the user's id | sudo there (yes/no) | lock held for N tries of apt-get |
# the status expected | what stderr must hold.
rows=(
    "lock_waited_for|0|no|3|0|another apt or dpkg holds the package manager's lock; waiting for it, up to ten minutes"
    "lock_never_freed|0|no|1000|100|Could not get lock /var/lib/dpkg/lock-frontend"
    "no_root_no_sudo|1000|no|0|1|as root run:"
    "no_root_sudo|1000|yes|0|0|"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name uid sudo held status expected <<<"$row"
    rm -f bin/sudo sleeps.txt tries.txt calls.txt
    stand_in id "echo $uid"
    [ "$sudo" = yes ] && stand_in sudo 'echo "sudo $*" >>calls.txt; exec "$@"'
    stand_in apt-get "echo x >>tries.txt
echo \"apt-get \$*\" >>calls.txt
if [ \"\$(wc -l <tries.txt)\" -le $held ]; then
    echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (apt-get)' >&2
    exit 100
fi"
    ln -sf "$(command -v wc)" bin/wc
    PATH="$PWD/bin" bash "$script" run >stdout.txt 2>stderr.txt
    actual=$?
    [ "$actual" -eq "$status" ] || fail "$name: status $actual, not $status ($(cat stderr.txt))"
    [ -z "$expected" ] || grep -qF -- "$expected" stderr.txt || fail "$name: stderr: $(cat stderr.txt)"
    case $name in
    lock_waited_for)
        [ "$(grep -c 'waiting for it' stderr.txt)" -eq 1 ] || fail "$name: the wait is said $(grep -c 'waiting for it' stderr.txt) times"
        grep -q 'apt-get install -y' calls.txt || fail "$name: nothing was installed after the wait"
        ;;
    lock_never_freed)
        # Ten minutes of five-second waits, then apt's own error.
        [ "$(wc -l <sleeps.txt)" -eq 120 ] || fail "$name: waited $(wc -l <sleeps.txt) times, not 120"
        ;;
    no_root_no_sudo)
        grep -q 'apt-get update && apt-get install -y --no-install-recommends cmake' stderr.txt ||
            fail "$name: the command for root is not given: $(cat stderr.txt)"
        [ -e calls.txt ] && fail "$name: apt-get was run"
        ;;
    no_root_sudo)
        grep -q '^sudo apt-get install' calls.txt || fail "$name: apt-get not run through sudo: $(cat calls.txt)"
        ;;
    esac
done
# Anything but a mode and package names is refused with the usage, status 2, before apt-get.
stand_in id "echo 0"
for arguments in "run --help" "--help" "test -y" "Run" "test libfoo-dev;rm"; do
    rm -f calls.txt
    # shellcheck disable=SC2086
    PATH="$PWD/bin" bash "$script" $arguments >stdout.txt 2>stderr.txt
    actual=$?
    [ "$actual" -eq 2 ] || fail "'$arguments': status $actual, not 2"
    grep -q '^install-deps: not a mode (run or test) nor a package name: ' stderr.txt &&
        grep -q '^Usage: scripts/install-deps.sh run' stderr.txt || fail "'$arguments': stderr: $(cat stderr.txt)"
    [ -e calls.txt ] && fail "'$arguments': apt-get was run"
done

[ "$failures" -eq 0 ] || exit 1
echo "install_deps: passed"
