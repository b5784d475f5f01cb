# windows-road.sh, sourced: runs_32_bit_programs <scratch folder> tells whether this machine runs
# 32-bit programs (and so the 32-bit Windows build under wine) by running a static i386 Linux
# program that only exits with status 42 (mov eax,1; mov ebx,42; int 0x80), loaded whole at
# 0x08048000 from one segment; never from the architecture's name. Sets probe_result to what
# happened; succeeds only when the program ran.
probe_result=""
runs_32_bit_programs() {
  local probe="$1/i386-probe" output status=0
  mkdir -p "$1"
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$probe"   # ELF32, LSB
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' >>"$probe"  # exec, i386, entry, phoff
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00' >>"$probe"  # one program header
  printf '\x00\x00\x00\x00' >>"$probe"
  printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' >>"$probe"  # PT_LOAD at offset 0
  printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' >>"$probe"  # 96 bytes, R+X
  printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >>"$probe"                  # exit(42)
  chmod +x "$probe"
  output="$("$probe" 2>&1)" || status=$?
  rm -f "$probe"
  if [ "$status" -eq 42 ]; then
    probe_result="an i386 program ran"
    return 0
  fi
  output="${output##*: }"
  probe_result="an i386 program fails${output:+: $output} (exit $status)"
  return 1
}
