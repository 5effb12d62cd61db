// The user material file: round trip at six digits, positional reading, the column rule and
// float precision of the constants.
#include "Ftg/FtgMatFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Gives a temporary file holding the text, rewound for reading. The caller closes it, which also
// deletes it.
std::FILE *
text_file(const std::string &text)
{
  std::FILE *fp = std::tmpfile();
  std::fputs(text.c_str(), fp);
  std::rewind(fp);
  return fp;
}

TEST(FtgMatFile, ExportedMaterialReadsBackAtSixDigits)
{
  // The magnitudes run from 1e-7 to 1e6 with alternating signs, so %g uses both its forms: the
  // last value prints as -1.23457e+06.
  float in[14];
  for (int k = 0; k < 14; k++)
    in[k] = float(1.23456789 * std::pow(10.0, k - 7) * (k % 2 ? -1 : 1));
  std::FILE *fp = std::tmpfile();
  ASSERT_TRUE(ftg_user_mat_write(fp, in));
  std::rewind(fp);
  char first[80];
  ASSERT_TRUE(std::fgets(first, sizeof first, fp));
  EXPECT_STREQ(first, "uts: 1.23457e-07\n");
  // The line just checked has been consumed, so the reader needs the start again.
  std::rewind(fp);
  float out[14] = {};
  int got[14] = {};
  EXPECT_EQ(ftg_user_mat_read(fp, out, got), 14);
  std::fclose(fp);
  for (int k = 0; k < 14; k++) {
    EXPECT_EQ(got[k], 1) << k;
    char six[40];
    // The file keeps six digits, so the expected value is the printed text parsed again rather
    // than the original float.
    std::snprintf(six, sizeof six, "%g", double(in[k]));
    EXPECT_EQ(out[k], std::strtof(six, nullptr)) << ftg_user_mat_names[k];
  }
}

TEST(FtgMatFile, LinesAreTakenByPositionNotByName)
{
  // The names go in backwards with values 14 down to 1. The first line carries the last name and
  // 14, and that value must land in out[0].
  std::string text;
  for (int k = 13; k >= 0; k--)
    text += std::string(ftg_user_mat_names[k]) + ": " + std::to_string(k + 1) + "\n";
  std::FILE *fp = text_file(text);
  float out[14] = {};
  int got[14] = {};
  EXPECT_EQ(ftg_user_mat_read(fp, out, got), 14);
  std::fclose(fp);
  for (int k = 0; k < 14; k++)
    EXPECT_EQ(out[k], float(14 - k)) << k;
}

TEST(FtgMatFile, ValueStandsAfterAnEarlyColonOrFromTheEleventhCharacter)
{
  struct Case {
    const char *line;
    int ok;
    float value;
  } cases[] = {
      {"C: 2.33e-08\n", 1, 2.33e-8f},
      {"S_ratio:\t \t0.3\n", 1, 0.3f},
      {"123456789: 7\n", 1, 7.0f},    // colon at the tenth character still counts
      {"1234567890: 7\n", 0, 0.0f},   // colon too late: "0: 7" is read as ": 7", no number
      {"abcdefghij42.5\n", 1, 42.5f}, // no colon: value from the eleventh character
      {"no colon at all but 9\n", 0, 0.0f},
      {"short\n", 0, 0.0f},
      {"uts: none\n", 0, 0.0f},
  };
  for (const Case &c : cases) {
    float v = -1.0f;
    EXPECT_EQ(ftg_user_mat_line_value(c.line, &v), c.ok) << c.line;
    // The value is compared only for lines that hold one.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.line;
    }
  }
}

TEST(FtgMatFile, ShortFileAndNonNumbersLeaveTheRest)
{
  std::FILE *fp = text_file("uts: 60\nys: nothing\nK_Ie: 80\n");
  float out[14];
  for (float &v : out)
    v = -5.0f;
  int got[14] = {};
  // The result counts lines taken, not numbers found: the second line has no number but still uses
  // up its position, so 80 goes to out[2].
  EXPECT_EQ(ftg_user_mat_read(fp, out, got), 3);
  std::fclose(fp);
  EXPECT_EQ(out[0], 60.0f);
  EXPECT_EQ(got[1], 0);
  EXPECT_EQ(out[1], -5.0f);
  EXPECT_EQ(out[2], 80.0f);
  EXPECT_EQ(got[3], 0);
}

TEST(FtgMatFile, ConstantsKeepFloatPrecision)
{
  FtgFNKPropsRec p = {};
  float v[14] = {};
  // The float nearest to 1e-10 differs from the double, and the stored constant must be the
  // widened float.
  v[6] = 1e-10f;
  ftg_user_mat_to_props(v, &p);
  EXPECT_EQ(p.C, double(1e-10f));
  EXPECT_NE(p.C, 1e-10);
  p.n = 2.885;
  ftg_user_mat_from_props(&p, v);
  EXPECT_EQ(v[7], 2.885f);
  EXPECT_EQ(v[6], 1e-10f);
}

} // namespace
