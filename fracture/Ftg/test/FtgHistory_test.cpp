/*
 * Feeds small history texts to FtgReadHistory and checks the record it fills, its return value and
 * what it writes to echo_file. Each text goes through a Read, which opens it as a memory stream,
 * points the global echo_file at a temporary file for the length of the call, and releases the
 * record's parts when it goes out of scope. The tests cover the data lines first, then the header
 * keys between % and %%, the FNK material keys, and last a spectrum named by path.
 */
#include "Ftg/FtgHistory.h"

#include "Ftg/FtgIntegrate.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// A tool record read from text, released with everything the reader made.
struct Read {
  FtgDataRec d{};
  int result = -1;
  std::string echo;
  explicit Read(std::string text)
  {
    utl_free(utl_malloc(8)); // the allocator's first-use notice stays out of the echo
    FILE *fp = fmemopen(text.data(), text.size(), "r");
    // The swap of the global echo_file encloses only the reader call. The old stream must be back
    // before tmp is closed, or later messages in the process would go to a closed file.
    FILE *old = echo_file, *tmp = std::tmpfile();
    echo_file = tmp;
    result = FtgReadHistory(fp, &d);
    echo_file = old;
    std::fclose(fp);
    std::rewind(tmp);
    for (int c; (c = std::fgetc(tmp)) != EOF;)
      echo += char(c);
    std::fclose(tmp);
  }
  // Inner blocks go before the record that points to them: a and K before file_data, the spectrum
  // before spect_data. A Read owns these pointers, so it must not be copied, since both copies
  // would free them.
  ~Read()
  {
    if (d.file_data) {
      utl_free(d.file_data->a);
      utl_free(d.file_data->K);
      utl_free(d.file_data);
    }
    if (d.spect_data) {
      FtgFreeSpectrum(d.spect_data->spectrum);
      utl_free(d.spect_data);
    }
    for (void *p : {(void *)d.paris_data, (void *)d.fnk_data, (void *)d.hist_trans_data,
                    (void *)d.trans_data})
      if (p)
        utl_free(p);
  }
  // Reads file_data without a null check, so the reader has to make that record even for the empty
  // text in the table below. Values come back as doubles and are compared exactly.
  std::vector<std::pair<double, double>> pairs() const
  {
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < d.file_data->num_pts; i++)
      v.push_back({d.file_data->a[i], d.file_data->K[i]});
    return v;
  }
};

using Pairs = std::vector<std::pair<double, double>>;

TEST(FtgHistory, DataLinesTable)
{
  // The line after each pair is passed over whatever it holds: in the second case "2 20" stands
  // there and is lost, giving (1, 10) and (3, 30). Where a pair is due, %% or nothing but blank
  // lines up to the end stops the reading silently. A lone number, a nan, or a blank line with
  // data still to come stops it with a message.
  const struct {
    const char *text;
    Pairs pairs;
    bool message;
  } cases[] = {
      {"1 10\n\n2 20\n\n3 30\n\n", {{1, 10}, {2, 20}, {3, 30}}, false},
      {"1 10\n2 20\n3 30\n", {{1, 10}, {3, 30}}, false},
      {"1 10\nx\n%% end\n\n3 30\n", {{1, 10}}, false},
      {"1 10\n\n2 20\n\n\n\n  \n", {{1, 10}, {2, 20}}, false},
      {"1 10\n\n2\n\n3 30\n", {{1, 10}}, true},
      {"1 10\n\n\n\n3 30\n", {{1, 10}}, true},
      {"1 10\n\nnan 5\n\n3 30\n", {{1, 10}}, true},
      {"", {}, false},
      {"1 10", {{1, 10}}, false},
      {"%\n%%\n0.5 1.5\n\n0.7 1.9\n", {{0.5, 1.5}, {0.7, 1.9}}, false},
  };
  for (auto &c : cases) {
    Read r(c.text);
    EXPECT_EQ(r.pairs(), c.pairs) << c.text;
    // Stopping early is no failure: the pairs read so far are kept and the result is 1. It is 0
    // only when there is no pair.
    EXPECT_EQ(r.result, c.pairs.empty() ? 0 : 1) << c.text;
    EXPECT_EQ(!r.echo.empty(), c.message) << c.text << r.echo;
  }
}

TEST(FtgHistory, HeaderKeysSetTheRecord)
{
  // The keys also show what is tolerated: a tab after the colon, a line without a colon and an
  // unknown key. The uts line has no FNK record to go into and is dropped without making one.
  Read r("% settings\n"
         "units: mpa_m\n"
         "hist_trans:\t1.5 0.25\n"
         "paris: 1e-11 3 500 steel\n"
         "retard_model: Willenborg\n"
         "constant_amp: 0.1\n"
         "load_trans: 2 0\n"
         "initial_size: 0.002\n"
         "no colon here\n"
         "unknown: 5\n"
         "uts: 99\n"
         "%%\n"
         "0.001 1\n\n0.01 2\n");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.d.units, FTG_MPA_M);
  EXPECT_STREQ(r.d.units_print, "MPa - m");
  EXPECT_STREQ(r.d.hist_trans_print, "effective K = 1.5 * K + 0.25");
  EXPECT_STREQ(r.d.growth_print, "Paris: C = 1e-11, n = 3 : steel");
  EXPECT_EQ(r.d.growth_model, FTG_GROWTH_PARIS);
  EXPECT_FLOAT_EQ(r.d.paris_data->ys, 500);
  EXPECT_STREQ(r.d.retard_print, "Willenborg");
  EXPECT_EQ(r.d.retard_model, 1);
  EXPECT_STREQ(r.d.loads_print, "Constant Amplitude: R=0.1");
  EXPECT_EQ(r.d.loads_model, 1);
  EXPECT_STREQ(r.d.trans_print, "effective S = 2 * S + 0");
  EXPECT_STREQ(r.d.flaw_print, "Initial Flaw Size: 0.002");
  EXPECT_EQ(r.d.flaw_flag, 1);
  EXPECT_EQ(r.d.fnk_data, nullptr) << "constants need an FNK record";
  EXPECT_EQ(r.pairs(), (Pairs{{0.001, 1}, {0.01, 2}}));

  const struct {
    const char *word;
    int units;
    const char *text;
  } units[] = {{"mpa_m", 3, "MPa - m"},
               {"MPA_M", 0, "ksi - in"},
               {"psi_in", 1, "psi - in"},
               {"mpa_mm", 2, "MPa - mm"},
               {"", 0, "ksi - in"}};
  // The unit words are case sensitive, and an unmatched or empty word gives unit 0, ksi and in, as
  // MPA_M shows.
  for (auto u : units) {
    Read ru(std::string("%\nunits: ") + u.word + "\n%%\n1 1\n");
    EXPECT_EQ(ru.d.units, u.units) << u.word;
    EXPECT_STREQ(ru.d.units_print, u.text);
  }
}

TEST(FtgHistory, FnkUserAndMaterialCodes)
{
  // Only ys, n and S_ratio are given, so the other eleven constants are reported. The whole echo
  // is compared, which fixes the order of the messages and rules out further ones.
  Read user("%\nfnk: user\nys: 70\nn: 3\nS_ratio: 0.3\n%%\n1 1\n");
  ASSERT_NE(user.d.fnk_data, nullptr);
  EXPECT_STREQ(user.d.fnk_data->mat_code, "UserDefine");
  EXPECT_STREQ(user.d.growth_print, "FNK: user");
  EXPECT_EQ(user.d.fnk_data->ys, 70);
  EXPECT_EQ(user.echo, "Missing uts!!\nMissing K_Ie!!\nMissing K_Ic!!\nMissing A_k!!\n"
                       "Missing B_k!!\nMissing C!!\nMissing p!!\nMissing q!!\nMissing DK_0!!\n"
                       "Missing R_cl!!\nMissing alpha!!\n");

  Read known("%\nfnk: M7HB11AB1\n%%\n1 1\n");
  ASSERT_NE(known.d.fnk_data, nullptr);
  EXPECT_EQ(known.d.growth_model, FTG_GROWTH_FNK);
  EXPECT_DOUBLE_EQ(known.d.fnk_data->K_Ic, 28.0);
  EXPECT_DOUBLE_EQ(known.d.fnk_data->C, 2.33e-8);

  // An unknown code leaves C = -1 with the FNK law, and the integrators refuse it.
  Read unknown("%\nfnk: NOSUCH\n%%\n0.1 5\n\n1 20\n");
  ASSERT_NE(unknown.d.fnk_data, nullptr);
  EXPECT_EQ(unknown.d.growth_model, FTG_GROWTH_FNK);
  EXPECT_EQ(unknown.d.fnk_data->C, -1);
  // n goes in as the capacity of both arrays. The start length 0.1 is the first history point, so
  // it is not the length that causes the refusal.
  float N[100], a[100];
  int n = 100, crit;
  double th;
  EXPECT_EQ(FtgConstantAmpFNKLife(unknown.d.file_data, nullptr, nullptr, 0, 0, 0.1,
                                  unknown.d.fnk_data, 0, 0.25, 1000, &n, N, a, &th, &crit),
            FTG_LIFE_REFUSED);
}

TEST(FtgHistory, SpectrumKeyReplacesOnlyTheRecordsSpectrum)
{
  char dir[] = "/tmp/ftghistXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/s.fsf";
  FILE *fp = std::fopen(path.c_str(), "w");
  std::fputs("1 1 1\n1 1\n1 b\n1 1\n2 e\n0 1\n0 0.5\n", fp);
  std::fclose(fp);
  Read r("%\nspectrum: " + path + "\n%%\n1 1\n");
  ASSERT_NE(r.d.spect_data, nullptr);
  ASSERT_NE(r.d.spect_data->spectrum, nullptr);
  EXPECT_EQ(FtgSpectCountCycles(r.d.spect_data->spectrum), 2);
  EXPECT_EQ(r.d.loads_model, 2);
  EXPECT_EQ(r.d.loads_print, "Spectrum Loading: " + path);
  EXPECT_EQ(r.d.spect_data->name, path);
  // A missing file is ignored and the loading stays as it was.
  Read missing("%\nconstant_amp: 0\nspectrum: " + std::string(dir) + "/none.fsf\n%%\n1 1\n");
  EXPECT_EQ(missing.d.loads_model, 1);
  EXPECT_EQ(missing.d.spect_data, nullptr);
  // The file has to go first, because rmdir only removes an empty directory.
  std::remove(path.c_str());
  rmdir(dir);
}

} // namespace
