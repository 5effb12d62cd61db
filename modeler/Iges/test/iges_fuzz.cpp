// A fuzz target of the IGES reader and converter (libFuzzer): every input is imported as a
// whole file; the output script goes nowhere. Built only with FR_FUZZ under clang, never in
// the test pass (see test/README.md).
#include "Iges/igeszar.h"

#include "Utl/utl_echo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  print_echo = 0;
  FILE *in = fmemopen(const_cast<uint8_t *>(data), size ? size : 1, "rb");
  if (!in)
    return 0;
  if (size == 0) {
    std::fclose(in);
    return 0;
  }
  FILE *out = std::fopen("/dev/null", "w");
  if (out) {
    IgesToZar(in, out);
    std::fclose(out);
  }
  std::fclose(in);
  return 0;
}
