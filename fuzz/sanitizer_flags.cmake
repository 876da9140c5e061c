# The sanitizers of the fuzz build. Undefined behaviour is not recoverable here: a fuzzer that
# merely printed it would go on and the run would pass, so every finding stops the target like a
# crash does. The ignore list names the one place of a library we do not own that is exempt, and
# why.
set(TESSERA_FUZZ_IGNORELIST ${CMAKE_CURRENT_LIST_DIR}/ubsan_ignorelist.txt)
# The compiler cache hashes the list's name, not its content: the copy the compiler reads is named
# by the content's digest, so an edited list recompiles (configure_file also re-runs CMake when
# the list changes).
file(MD5 ${TESSERA_FUZZ_IGNORELIST} TESSERA_FUZZ_IGNORELIST_DIGEST)
set(TESSERA_FUZZ_IGNORELIST_COPY ${CMAKE_BINARY_DIR}/ubsan_ignorelist-${TESSERA_FUZZ_IGNORELIST_DIGEST}.txt)
configure_file(${TESSERA_FUZZ_IGNORELIST} ${TESSERA_FUZZ_IGNORELIST_COPY} COPYONLY)
set(TESSERA_FUZZ_SANITIZE
  -fsanitize=address,undefined
  -fno-sanitize-recover=undefined
  -fsanitize-ignorelist=${TESSERA_FUZZ_IGNORELIST_COPY})
set(TESSERA_FUZZ_SANITIZE_LINK -fsanitize=address,undefined)
