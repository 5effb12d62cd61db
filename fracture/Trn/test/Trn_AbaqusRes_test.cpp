#include "Trn/Trn.h"
#include "trn_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Fields and records of the ASCII results file, as its writer lays them out.
std::string
I(long v)
{
  const std::string digits = std::to_string(v);
  char w[3];
  std::snprintf(w, sizeof w, "%02zu", digits.size());
  return "I" + std::string(w) + digits;
}

// A floating field with a "D" exponent: 22 characters after the letter.
std::string
D(double v)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%22.15E", v);
  for (char *c = buf; *c; ++c)
    if (*c == 'E')
      *c = 'D';
  return "D" + std::string(buf);
}

std::string
A(const char *text)
{
  char buf[9];
  std::snprintf(buf, sizeof buf, "%-8.8s", text);
  return "A" + std::string(buf);
}

std::string
record(long key, const std::vector<std::string> &data)
{
  std::string r = "*" + I(static_cast<long>(data.size()) + 2) + I(key);
  for (const std::string &f : data)
    r += f;
  return r;
}

// The records as one stream broken into lines of width characters (breaks fall inside fields).
std::string
wrap(const std::string &stream, size_t width)
{
  std::string out;
  for (size_t i = 0; i < stream.size(); i += width)
    out += stream.substr(i, width) + "\n";
  return out;
}

// Runs the converter on text and answers its result; the converter closes the file itself.
int
convert(const TrnTempDir &dir, const std::string &text, int num_nodes, const std::string &ffr)
{
  trn_write_file(dir.path("run.fil"), text);
  const int fds = trn_open_fds();
  FILE *fp = std::fopen(dir.path("run.fil").c_str(), "r");
  EXPECT_NE(fp, nullptr);
  const int r = abaqus_convert_fil(fp, dir.path("run.fil").c_str(), ffr.c_str(), num_nodes);
  EXPECT_EQ(trn_open_fds(), fds);
  return r;
}

std::string
sample_stream()
{
  std::string s;
  s += record(1921, {A("ABAQUS"), A("6.x"), I(1), I(2)});
  s += record(1900, {I(1), I(8), A("C3D8"), I(1), I(2)});
  s += record(1911, {I(1), A("NALL")});
  s += record(1, {I(1), I(1), I(0)});
  s += record(2000, {D(1.0), I(1), I(1)});
  // Displacements and rotations of nodes 1 and 2; node 2 overwritten by a later record.
  s += record(101, {I(1), D(1.0), D(-2.0), D(3.0), D(0.25), D(0.5), D(0.75)});
  s += record(101, {I(2), D(9.0), D(9.0), D(9.0)});
  s += record(101, {I(2), D(150.0), D(-1.5e-7), D(0.0)});
  // Nodal forces of two elements around node 5 add up in absolute value.
  s += record(15, {I(5), D(-2.0), D(1.0), D(0.0), D(0.0), D(0.0), D(4.0)});
  s += record(15, {I(5), D(3.0), D(-1.0)});
  // Nodes outside the model (0 and 6) change nothing; too many values are dropped.
  s += record(101, {I(6), D(7.0)});
  s += record(101, {I(0), D(7.0)});
  s += record(101, {I(1), D(1.0), D(-2.0), D(3.0), D(0.25), D(0.5), D(0.75), D(1), D(1), D(1), D(1),
                    D(1), D(1), D(99.0)});
  s += record(2001, {});
  return s;
}

TEST(TrnAbaqusRes, RecordsBecomeTwelveValuesPerNode)
{
  TrnTempDir dir;
  const std::string ffr = dir.path("out.ffr");
  ASSERT_EQ(convert(dir, wrap(sample_stream(), 80), 5, ffr), 1);
  EXPECT_EQ(VALID_MODEL_FLAG, 1);
  bool ok = false;
  const std::vector<FfrLine> l = trn_read_ffr(ffr, 5, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(l.size(), 5u);
  const std::vector<double> zeros(12, 0.0);
  const std::vector<double> want[5] = {
      {1, -2, 3, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 1},
      {150, -1.5e-7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      zeros,
      zeros, // nodes without records keep their own index
      {0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 4},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l[static_cast<size_t>(i)].kind, 'D');
    EXPECT_EQ(l[static_cast<size_t>(i)].node, i);
    EXPECT_EQ(l[static_cast<size_t>(i)].values, want[i]);
  }
}

TEST(TrnAbaqusRes, MalformedRecordsAreReportedAndSkipped)
{
  TrnTempDir dir;
  // An empty record, one that starts with a floating field, one whose key is text, a 1911
  // whose set name is a number, text among the values and as the node.
  const std::string s = record(1921, {A("ABAQUS")}) + "*" + "*" + D(1.0) + "*" + I(3) + A("KEY") +
                        record(1911, {I(1), I(7)}) + record(101, {I(1), A("TEXT"), D(2.0)}) +
                        record(101, {A("NODE")}) + record(1921, {});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int r = convert(dir, s, 1, dir.path("out.ffr"));
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, 1);
  EXPECT_EQ(out.find("Scanning .fil file...\n"), 0u);
  EXPECT_NE(out.find("Invalid element record!\n"), std::string::npos); // 1911 and 101
  EXPECT_NE(out.find("Missing # of entries for record\n"), std::string::npos);
  EXPECT_NE(out.find("Invalid record!\n"), std::string::npos);
  EXPECT_NE(out.find("Invalid element set entry!\n"), std::string::npos);
  EXPECT_EQ(err, "Scanning .fil file...\nScanning .fil file...\n"); // once per key 1921
  bool ok = false;
  const std::vector<FfrLine> l = trn_read_ffr(dir.path("out.ffr"), 1, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].values[0], 0.0); // the text field holds value 1's place
  EXPECT_EQ(l[0].values[1], 2.0);
}

TEST(TrnAbaqusRes, LineBreaksDoNotChangeTheResult)
{
  TrnTempDir dir;
  const std::string s = sample_stream();
  ASSERT_EQ(convert(dir, s, 5, dir.path("flat.ffr")), 1);
  const std::string flat = trn_read_file(dir.path("flat.ffr"));
  ASSERT_FALSE(flat.empty());
  for (size_t width : {80u, 79u, 23u, 7u, 1u}) {
    SCOPED_TRACE(width);
    ASSERT_EQ(convert(dir, wrap(s, width), 5, dir.path("wrapped.ffr")), 1);
    EXPECT_EQ(trn_read_file(dir.path("wrapped.ffr")), flat);
  }
  // A lower-case exponent letter is read as the upper-case one.
  std::string lower = record(101, {I(1), D(150.0)});
  lower[lower.rfind('D')] = 'd';
  ASSERT_EQ(convert(dir, lower, 1, dir.path("one.ffr")), 1);
  std::string want = "D 0 1.500000e+02";
  for (int k = 1; k < 12; ++k)
    want += " 0.000000e+00";
  EXPECT_EQ(trn_read_file(dir.path("one.ffr")), want + "\n");
}

TEST(TrnAbaqusRes, EmptyFileGivesZerosForEveryNode)
{
  TrnTempDir dir;
  ASSERT_EQ(convert(dir, "", 3, dir.path("out.ffr")), 1);
  std::string want;
  for (int i = 0; i < 3; ++i)
    want += "D " + std::to_string(i) +
            " 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00"
            " 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00\n";
  EXPECT_EQ(trn_read_file(dir.path("out.ffr")), want);
  // No stream at all writes the same.
  ASSERT_EQ(abaqus_convert_fil(nullptr, "none", dir.path("null.ffr").c_str(), 3), 1);
  EXPECT_EQ(trn_read_file(dir.path("null.ffr")), want);
}

TEST(TrnAbaqusRes, RefusedBytesAnswerZeroAndWriteNothing)
{
  const std::string good = wrap(sample_stream(), 80);
  struct Case {
    const char *what;
    std::string text;
  } cases[] = {
      {"leading newline", "\n" + good},
      {"byte-order mark", "\xEF\xBB\xBF" + good},
      {"byte above 127 inside a record", good.substr(0, 200) + "\xE9" + good.substr(200)},
      {"text before the first record", "results\n" + good},
  };
  TrnTempDir dir;
  const std::string ffr = dir.path("out.ffr");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(convert(dir, c.text, 5, ffr), 0);
    EXPECT_EQ(VALID_MODEL_FLAG, 0);
    EXPECT_FALSE(trn_file_exists(ffr));
  }
  // An output that cannot be made.
  EXPECT_EQ(convert(dir, good, 5, dir.path("no/dir/out.ffr")), 0);
  EXPECT_EQ(dir.files(), std::vector<std::string>{"run.fil"});
}

} // namespace

namespace {

// The results cut after any byte are still records: the conversion succeeds with a line for
// every node.
TEST(TrnAbaqusRes, FileCutAnywhereIsRead)
{
  const std::string full = wrap(sample_stream(), 80);
  TrnTempDir dir;
  for (size_t cut = 0; cut <= full.size(); cut += 7) {
    SCOPED_TRACE(cut);
    testing::internal::CaptureStdout();
    const int r = convert(dir, full.substr(0, cut), 5, dir.path("out.ffr"));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 1);
    bool ok = false;
    EXPECT_EQ(trn_read_ffr(dir.path("out.ffr"), 5, &ok).size(), 5u);
    EXPECT_TRUE(ok);
  }
}

} // namespace
