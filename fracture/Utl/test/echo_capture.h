#ifndef ECHO_CAPTURE_H
#define ECHO_CAPTURE_H

#include "Utl/utl_echo.h"

#include <cstdio>
#include <string>

namespace testecho {

// Captures what the echo rule writes while it lives (for the tests of any module).
struct Capture {
  FILE *saved_file = echo_file;
  int saved_print = print_echo;
  FILE *f = std::tmpfile();
  Capture()
  {
    echo_file = f;
    print_echo = 1;
  }
  ~Capture()
  {
    echo_file = saved_file;
    print_echo = saved_print;
    std::fclose(f);
  }
  std::string text()
  {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;)
      s += static_cast<char>(c);
    return s;
  }
};

} // namespace testecho

#endif
