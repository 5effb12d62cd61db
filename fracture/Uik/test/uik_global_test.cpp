/*
 * Checks the start values of uikglobal, then redirects the echo into a temporary file and calls
 * the default message hook once with each of the four codes.
 */
#include "Uik/uik_global.h"

#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(UikGlobal, DefaultMessageHookPrintsOneLineACallByTheEchoRule)
{
  ASSERT_EQ(uikglobal.gbl_message, &uik_echo_message);
  EXPECT_EQ(uikglobal.gbl_error, nullptr);
  EXPECT_EQ(uikglobal.global_help, nullptr);
  EXPECT_EQ(uikglobal.gbl_confirm, nullptr);

  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  echo_file = f;
  uikglobal.gbl_message(Caution, "first line");
  uikglobal.gbl_message(Info, "");
  // With print_echo at 0 the hook writes nothing, not even the line break.
  print_echo = 0;
  uikglobal.gbl_message(Error, "not shown");
  print_echo = 1;
  uikglobal.gbl_message(cLear, "last");
  echo_file = nullptr;

  std::string s;
  rewind(f);
  for (int c; (c = fgetc(f)) != EOF;)
    s.push_back(static_cast<char>(c));
  fclose(f);
  EXPECT_EQ(s, "first line\n\nlast\n");
}
