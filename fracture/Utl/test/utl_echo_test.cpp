/*
 * Checks that utl_echo_printf writes to echo_file, or to standard output when that is null, and
 * writes nothing while print_echo is 0.
 */
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string
read_all(FILE *f)
{
  std::string s;
  rewind(f);
  int c;
  while ((c = fgetc(f)) != EOF)
    s.push_back(static_cast<char>(c));
  return s;
}

} // namespace

TEST(UtlEcho, GoesToEchoFileWhenOpenAndEchoing)
{
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  echo_file = f;
  print_echo = 1;
  utl_echo_printf("\n%s %d\n", "size =", 20);
  print_echo = 0;
  utl_echo_printf("dropped\n");
  print_echo = 1;
  // echo_file is global, so it is reset before the stream is closed and later output cannot reach
  // it.
  echo_file = nullptr;
  EXPECT_EQ(read_all(f), "\nsize = 20\n");
  fclose(f);
}

TEST(UtlEcho, GoesToStandardOutputWithoutEchoFile)
{
  testing::internal::CaptureStdout();
  utl_echo_printf("line %d\n", 1);
  print_echo = 0;
  utl_echo_printf("not shown\n");
  print_echo = 1;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "line 1\n");
}
