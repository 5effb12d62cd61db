// Test helpers: solver output captured into a string, and the error count.
#pragma once

#include "base/tul_error.h"

#include <cstdio>
#include <string>

// Everything written to f so far.
inline std::string
read_all(FILE *f)
{
  std::string text;
  rewind(f);
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
    text.append(buffer, n);
  return text;
}

template <typename F>
std::string
captured(F body)
{
  FILE *f = tmpfile();
  tul_set_output(f);
  body();
  tul_set_output(nullptr);
  std::string text;
  rewind(f);
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

inline int
error_count()
{
  int n = 0;
  get_error_count(&n);
  return n;
}
