# The end of a test script that found a fault: what it found, then exit 1.
# Sourced by the tests' shell scripts.
fail() { echo "FAIL: $*" >&2; exit 1; }
