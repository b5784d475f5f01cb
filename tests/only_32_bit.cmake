# Tests that only a 32-bit process can run, left out of the x86_64 Windows build that machines
# without 32-bit support run instead (scripts/test-windows.sh lists them as not run), each with
# the reason:
set(only_32_bit
)
