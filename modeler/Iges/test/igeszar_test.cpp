#include "Iges/igeszar.h"

#include "iges_fixture.h"

#include "Utl/test/echo_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace igestest;

namespace {

struct Converted {
  int ok = 0;
  std::string script;
  std::string echo;
};

std::string
drain(FILE *f)
{
  std::fflush(f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;)
    s += char(c);
  return s;
}

Converted
convert_stream(FILE *in)
{
  Converted c;
  testecho::Capture cap;
  FILE *out = std::tmpfile();
  c.ok = IgesToZar(in, out);
  c.script = drain(out);
  std::fclose(out);
  c.echo = cap.text();
  return c;
}

Converted
convert_text(const std::string &text)
{
  FILE *in = stream_of(text);
  Converted c = convert_stream(in);
  std::fclose(in);
  return c;
}

std::string
real_path(const char *name)
{
  return std::string(ZR_IGES_REAL_DATA) + "/" + name;
}

Converted
convert_file(const char *name)
{
  FILE *in = std::fopen(real_path(name).c_str(), "rb");
  EXPECT_TRUE(in) << name;
  if (!in)
    return {};
  Converted c = convert_stream(in);
  std::fclose(in);
  return c;
}

int
count_of(const std::string &s, const std::string &what)
{
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
    ++n;
  return n;
}

TEST(IgesDump, Show)
{
  const char *name = std::getenv("IGES_DUMP");
  if (!name)
    GTEST_SKIP();
  Converted c = convert_file(name);
  std::printf("=== echo\n%s\n=== script\n%s\n", c.echo.c_str(), c.script.c_str());
}

} // namespace
