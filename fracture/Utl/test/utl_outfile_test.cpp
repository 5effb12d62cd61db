/*
 * Takes one existing file through an abandoned and then a committed replacement, reading it back
 * after each, so both outcomes are checked against the same target and the same reused UtlOutFile.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Utl/utl_outfile.h"

namespace {

TEST(UtlOutFile, ReplacedFileChangesOnlyOnCommit)
{
  std::string name = "utl_outfile_" + std::to_string(getpid());
  FILE *f = fopen(name.c_str(), "w");
  fputs("old\n", f);
  fclose(f);
  UtlOutFile out;
  ASSERT_EQ(utl_out_open(name.c_str(), &out), 1);
  fputs("new\n", out.fp);
  utl_out_abort(&out);
  char buf[16] = "";
  f = fopen(name.c_str(), "r");
  ASSERT_TRUE(fgets(buf, sizeof buf, f));
  fclose(f);
  EXPECT_STREQ(buf, "old\n");
  // The abort removes the temporary but leaves its name in out.tmp, so it can still be probed.
  EXPECT_NE(access(out.tmp, F_OK), 0);
  ASSERT_EQ(utl_out_open(name.c_str(), &out), 1);
  fputs("new\n", out.fp);
  ASSERT_EQ(utl_out_commit(&out), 1);
  f = fopen(name.c_str(), "r");
  ASSERT_TRUE(fgets(buf, sizeof buf, f));
  fclose(f);
  EXPECT_STREQ(buf, "new\n");
  unlink(name.c_str());
}

} // namespace
