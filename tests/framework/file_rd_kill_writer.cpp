// Writes numbered records into one record file for ever, until it is killed (the helper of the
// test that kills a writer at random moments). Even records are scrambled, odd ones plain.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/file_rd.h"
#include "kill_writer_payload.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FILE FIRST_NUMBER\n", argv[0]);
    return 2;
  }
  CFileRD file(argv[1]);
  // Tell the test that writing starts now, so its random wait is spent among the writes.
  std::fputc('r', stdout);
  std::fflush(stdout);
  for (long n = std::atol(argv[2]);; ++n) {
    const std::string p = killWriterPayload(n);
    if (!file.Write(p.data(), static_cast<int>(p.size()), n % 2 == 0)) return 1;
  }
}
