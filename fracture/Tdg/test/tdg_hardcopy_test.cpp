/*
 * Prints small scenes to PostScript files through the hardcopy calls and checks the text they
 * contain: header, frame, vertex order, gray and colour operators, and the outline prompt. The
 * base fixture makes a 200 by 100 context and puts the output name in xth::file_answer, which has
 * to be set before a hardcopy call; copy() then returns the written file as a string. The second
 * fixture also runs that file through gs, and its tests are skipped where gs is not available.
 * Coordinates in the files are quarter points.
 */
#include <gtest/gtest.h>

#include "Xtk/test/xtest_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tdg/test/tdg_test_util.h"

using namespace tdgt;

namespace {

std::string
slurp(const std::string &path)
{
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool
exists(const std::string &path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// getline drops the newline and gives no empty entry after a final one, so a test can take the
// last five entries as the real end of the file.
std::vector<std::string>
lines(const std::string &text)
{
  std::vector<std::string> v;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);)
    v.push_back(l);
  return v;
}

bool
has_line(const std::string &text, const std::string &line)
{
  for (const std::string &l : lines(text))
    if (l == line)
      return true;
  return false;
}

bool
have_gs()
{
  return xth::run({"gs", "--version"}, "/dev/null") == 0;
}

class TdgHardCopyTest : public CtxTest {
protected:
  void SetUp() override
  {
    CtxTest::SetUp();
    c->width = 200;
    c->height = 100;
    base = "/tmp/tdg_hc_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    answer = base;
    // file_answer holds a bare pointer into answer, so answer is a member that lives until
    // TearDown, and a test that assigns it a new string sets the pointer again.
    xth::file_answer = answer.c_str();
  }
  void TearDown() override
  {
    xth::file_answer = nullptr;
    if (!getenv("TDG_HC_KEEP"))
      for (const char *ext : {".ps", ".pgm", ".txt"})
        remove((base + ext).c_str());
    CtxTest::TearDown();
  }
  // Reads the .ps file under base, so it suits tests that leave file_answer at base. An unexpected
  // return value is a non-fatal failure, and the text is still returned.
  std::string copy(int (*fn)(TdgContext *), int expect = 1)
  {
    EXPECT_EQ(fn(c), expect);
    return slurp(base + ".ps");
  }
  std::string base, answer;
};

TEST_F(TdgHardCopyTest, WideWindowViewportAndHeader)
{
  std::string ps = copy(TdgHardCopy);
  std::vector<std::string> l = lines(ps);
  ASSERT_GT(l.size(), 10u);
  std::vector<std::string> head(l.begin(), l.begin() + 9);
  std::vector<std::string> want = {
      "%!PS-Adobe-1.0",     "%PSPict-1.1", "%%DocumentFonts: Helvetica",    "%%Title: Tdg Hardcopy",
      "%%Creator: VELDRIX", "%%Pages: 1",  "%%BoundingBox: 73 280 539 512", "%%EndComments",
      "%%BeginProlog"};
  // The box is the frame in points, drawn in by one on each side: 288 / 4 + 1 = 73, 1116 / 4 + 1 =
  // 280, 2160 / 4 - 1 = 539 and 2052 / 4 - 1 = 512.
  EXPECT_EQ(head, want);
  // 1872 x 936 quarter points at (288, 1116).
  EXPECT_TRUE(has_line(ps, "2160 1116 2160 2052 288 2052 288 1116 box clip stroke"));
  EXPECT_TRUE(has_line(ps, "288 1116 translate"));
  EXPECT_TRUE(has_line(ps, "/~p3 { newpath moveto lineto lineto closepath fill } def "));
  EXPECT_TRUE(has_line(ps, "       lineto lineto lineto closepath fill } def "));
  EXPECT_TRUE(has_line(ps, "/~p12bw { setgray ~p12 } def "));
  std::vector<std::string> tail(l.end() - 5, l.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"grestore", "showpage", "%%PageTrailer", "%%Trailer",
                                            "%%EOF"}));
}

TEST_F(TdgHardCopyTest, TallWindowIsLimitedInHeight)
{
  // At 1 to 3 the height reaches its limit of 2592 first, so the width shrinks to 864 to keep the
  // shape.
  c->width = 100;
  c->height = 300;
  std::string ps = copy(TdgHardCopyInColor);
  // vpw = 400 * 2592 / 1200 = 864, vpl = 1224 - 432 = 792.
  EXPECT_TRUE(has_line(ps, "1656 288 1656 2880 792 2880 792 288 box clip stroke"));
  EXPECT_TRUE(has_line(ps, "1656 288 1656 2880 792 2880 792 288 0.0 0.0 0.0 ~p4c"));
  EXPECT_TRUE(has_line(ps, "%%BoundingBox: 199 73 413 719"));
}

TEST_F(TdgHardCopyTest, FileNamesGetOneExtension)
{
  std::string long_name(150, 'n');
  // Only a final .ps counts as the extension: .eps is kept and gets .ps added. The 150 extra
  // characters show that a long name is not cut.
  struct Case {
    std::string chosen, written;
  } cases[] = {{base, base + ".ps"},
               {base + ".ps", base + ".ps"},
               {base + ".eps", base + ".eps.ps"},
               {base + long_name, base + long_name + ".ps"}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.chosen);
    xth::file_answer = k.chosen.c_str();
    ASSERT_EQ(TdgHardCopy(c), 1);
    EXPECT_TRUE(exists(k.written));
    EXPECT_EQ(slurp(k.written).rfind("%!PS-Adobe-1.0\n", 0), 0u);
    // TearDown deletes only base plus its fixed extensions, so the .eps.ps file and the long name
    // have to be removed here.
    remove(k.written.c_str());
  }
}

TEST_F(TdgHardCopyTest, CancelAndUnwritableFileWriteNothing)
{
  xth::file_answer = nullptr; // no file box without toplevel: the same as Cancel
  testing::internal::CaptureStdout();
  EXPECT_EQ(TdgHardCopy(c), 0);
  answer = "/nonexistent_dir_" + std::to_string(getpid()) + "/pic";
  xth::file_answer = answer.c_str();
  EXPECT_EQ(TdgHardCopy(c), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Cannot open hardcopy file (" + answer + ".ps)\n");
  EXPECT_FALSE(tdg_hardcopy_mode());
}

TEST_F(TdgHardCopyTest, TriangleIsWrittenReversedInGrayAndColour)
{
  polygon(c, {{0, 0, 0}, {0.4f, 0, 0}, {0, 0.4f, 0}});
  std::string gray = copy(TdgHardCopy);
  std::string colour = copy(TdgHardCopyInColor);
  // Vertices in hard-copy pixels, mapped to quarter points; each line lists them last first.
  auto poly_line = [](const std::string &ps) {
    // The prolog defines these operators on lines containing /~p3, so those are passed over and
    // the first use is returned.
    for (const std::string &l : lines(ps))
      if (l.find("~p3bw") != std::string::npos && l.find("/~p3") == std::string::npos)
        return l;
      else if (l.find(" ~p3c") != std::string::npos && l.find("/~p3") == std::string::npos)
        return l;
    return std::string();
  };
  std::string g = poly_line(gray), k = poly_line(colour);
  ASSERT_FALSE(g.empty());
  ASSERT_FALSE(k.empty());
  int x[3], y[3];
  float gv;
  // The file lists the last vertex first, so the indices run 2, 1, 0 and x[0], y[0] receive the
  // vertex that was passed first to polygon.
  ASSERT_EQ(sscanf(g.c_str(), "%d %d %d %d %d %d %f ~p3bw", &x[2], &y[2], &x[1], &y[1], &x[0],
                   &y[0], &gv),
            7);
  EXPECT_FLOAT_EQ(gv, 0.9f); // default shade -1
  EXPECT_NE(g.find(" 0.90 ~p3bw"), std::string::npos);
  // The first vertex is the centre of the drawing, the second to its right, the third above.
  EXPECT_NEAR(x[0], 936, 2);
  // Coordinates are relative to the translated origin at the frame's corner, so the centre is 1872
  // / 2 = 936 across and 936 / 2 = 468 up.
  EXPECT_NEAR(y[0], 468, 2);
  EXPECT_GT(x[1], x[0]);
  EXPECT_NEAR(y[1], y[0], 2);
  EXPECT_GT(y[2], y[0]);
  EXPECT_EQ(k.rfind(g.substr(0, g.find(" 0.90")), 0), 0u);
  EXPECT_NE(k.find(" ~p3c"), std::string::npos);
}

TEST_F(TdgHardCopyTest, LinesComeAfterPolygons)
{
  // The vector is added before the polygon, so the order in the file cannot simply follow the
  // order of the calls.
  vector(c, {{-0.3f, 0, 0}, {0.3f, 0, 0}});
  polygon(c, square(0, 0, 0, 0.2f));
  std::string ps = copy(TdgHardCopy);
  // The search for the line operator starts at the page marker to pass over the prolog; the colon
  // keeps the %%Pages: header from matching.
  size_t poly = ps.find(" ~p4bw\n"), line = ps.find(" ~vbw\n", ps.find("%%Page:"));
  ASSERT_NE(poly, std::string::npos);
  ASSERT_NE(line, std::string::npos);
  EXPECT_LT(poly, line);
}

// Standard input is replaced by a pipe holding the answers.
void
answer_stdin(const char *text, int *saved)
{
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(write(p[1], text, strlen(text)), ssize_t(strlen(text)));
  // With the write end closed, a reader gets end of file after the text, and at once for the empty
  // answer, instead of blocking.
  close(p[1]);
  *saved = dup(0);
  dup2(p[0], 0);
  close(p[0]);
  clearerr(stdin);
}

// Also clears the end-of-file flag that reading the pipe may have left on stdin, so that the next
// case can read again.
void
restore_stdin(int saved)
{
  dup2(saved, 0);
  close(saved);
  clearerr(stdin);
}

TEST_F(TdgHardCopyTest, OutlineStyleAsksOnTheTerminal)
{
  polygon(c, {{0, 0, 0}, {0.4f, 0, 0}, {0, 0.4f, 0}});
  // Only the answer 1 selects colour, and its second line is the outline colour: 1 0 0 turns up in
  // the strokes. The answers 0, yes and no input at all give black and white with a white fill.
  struct Case {
    const char *input;
    const char *fill, *stroke;
  } cases[] = {{"1\n1 0 0\n", " 0.00 0.00 0.00 ~p3c", " 1.00 0.00 0.00 ~vc"},
               {"0\n", " 1.00 ~p3bw", " ~vbw"},
               {"yes\n", " 1.00 ~p3bw", " ~vbw"},
               {"", " 1.00 ~p3bw", " ~vbw"}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.input);
    int saved;
    answer_stdin(k.input, &saved);
    testing::internal::CaptureStdout();
    int ok = TdgHardCopyPolyOutline(c);
    std::string out = testing::internal::GetCapturedStdout();
    // This comes before the first ASSERT, which would otherwise leave the test with stdin still on
    // the pipe.
    restore_stdin(saved);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(out.rfind("Outline polygons: hardcopy format (0) B/W, (1) color : ", 0), 0u);
    std::string ps = slurp(base + ".ps");
    size_t at = ps.find(k.fill);
    ASSERT_NE(at, std::string::npos);
    // Three strokes follow the fill: last to 1, 1 to 0, 0 back to last.
    int strokes = 0;
    for (size_t p = ps.find(k.stroke, at); p != std::string::npos; p = ps.find(k.stroke, p + 1))
      ++strokes;
    EXPECT_EQ(strokes, 3);
  }
}

// Scenes written and then read by a PostScript interpreter: every file must run, draw inside
// its bounding box, and show a triangle's gray at its centroid.
class TdgHardCopyGs : public TdgHardCopyTest {
protected:
  void SetUp() override
  {
    TdgHardCopyTest::SetUp();
    if (!have_gs())
      GTEST_SKIP() << "no PostScript interpreter";
  }
  // ps_text must be the current content of base.ps: gs reads the file, while the header box is
  // taken from the string. A later copy to the same name overwrites the file.
  void check_runs(const std::string &ps_text)
  {
    ASSERT_FALSE(ps_text.empty());
    std::string ps = base + ".ps", log = base + ".txt";
    EXPECT_EQ(
        xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", ps}, log), 0)
        << slurp(log);
    // The first run only has to exit with 0; this one uses the bbox device, which reports the
    // extent of the ink.
    ASSERT_EQ(xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", ps}, log),
              0);
    double bx0, by0, bx1, by1;
    int hx0, hy0, hx1, hy1;
    std::string drawn = slurp(log);
    size_t d = drawn.find("%%HiResBoundingBox:");
    ASSERT_NE(d, std::string::npos) << drawn;
    ASSERT_EQ(
        sscanf(drawn.c_str() + d, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &bx0, &by0, &bx1, &by1),
        4);
    size_t h = ps_text.find("%%BoundingBox:");
    ASSERT_EQ(sscanf(ps_text.c_str() + h, "%%%%BoundingBox: %d %d %d %d", &hx0, &hy0, &hx1, &hy1),
              4);
    // The header's box lies one point inside the frame around the picture, which is the
    // outermost ink: nothing is drawn beyond the frame.
    EXPECT_GE(bx0, hx0 - 1.05);
    EXPECT_GE(by0, hy0 - 1.05);
    EXPECT_LE(bx1, hx1 + 1.05);
    EXPECT_LE(by1, hy1 + 1.05);
  }
};

TEST_F(TdgHardCopyGs, CubeRuns)
{
  const float h = 0.3f;
  TdgVertex v[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                    {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                     {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  TdgCameraAtts a{};
  a.cam = {1.2f, 0.9f, 1.5f};
  TdgFlags f = 1;
  TdgCamera(c, &a, &f);
  for (auto &q : faces)
    polygon(c, {v[q[0]], v[q[1]], v[q[2]], v[q[3]]});
  vector(c, {v[0], v[6]});
  for (auto fn : {TdgHardCopy, TdgHardCopyInColor}) {
    std::string ps = copy(fn);
    check_runs(ps);
  }
}

TEST_F(TdgHardCopyGs, FaceOfTwentyVerticesRuns)
{
  std::vector<TdgVertex> ring;
  for (int i = 0; i < 20; ++i)
    ring.push_back(
        {0.4f * std::cos(i * 2 * float(M_PI) / 20), 0.4f * std::sin(i * 2 * float(M_PI) / 20), 0});
  polygon(c, ring);
  for (auto fn : {TdgHardCopy, TdgHardCopyInColor}) {
    std::string ps = copy(fn);
    EXPECT_NE(ps.find(" 20 ~pn"), std::string::npos);
    check_runs(ps);
  }
}

TEST_F(TdgHardCopyGs, ClippedSceneRuns)
{
  // Larger than the view and crossing the front plane: clipped to many vertices.
  polygon(c, {{-3, -3, -0.5f}, {3, -3, -0.5f}, {3, 3, 1.6f}, {-3, 3, 1.6f}});
  vector(c, {{-5, 0, 0}, {5, 0, 0}});
  std::string ps = copy(TdgHardCopy);
  check_runs(ps);
}

TEST_F(TdgHardCopyGs, TriangleGrayAtItsCentroid)
{
  polygon(c, {{-0.3f, -0.2f, 0}, {0.3f, -0.2f, 0}, {0, 0.3f, 0}});
  std::string ps = copy(TdgHardCopy);
  ASSERT_NE(ps.find(" 0.90 ~p3bw"), std::string::npos);
  // Centroid in quarter points from the written vertices, then in 72-dpi page pixels.
  int x[3], y[3];
  size_t at = ps.rfind('\n', ps.find(" 0.90 ~p3bw")) + 1;
  ASSERT_EQ(sscanf(ps.c_str() + at, "%d %d %d %d %d %d", &x[0], &y[0], &x[1], &y[1], &x[2], &y[2]),
            6);
  // Adding the translation and dividing by 4 gives points: a mean x of 936 becomes (288 + 936) / 4
  // = 306. The reversed vertex order does not affect the mean.
  double cx = (288 + (x[0] + x[1] + x[2]) / 3.0) / 4, cy = (1116 + (y[0] + y[1] + y[2]) / 3.0) / 4;
  std::string png = base + ".pgm";
  // At 72 dpi one pixel covers one point, so the centroid can serve directly as a pixel position.
  ASSERT_EQ(xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r72",
                      "-sOutputFile=" + png, base + ".ps"},
                     base + ".txt"),
            0);
  std::string img = slurp(png);
  // Binary PGM: magic, optional comment lines, width, height, maximum, one blank, pixels.
  std::stringstream in(img);
  std::string magic, tok;
  in >> magic;
  ASSERT_EQ(magic, "P5");
  std::vector<int> nums;
  while (nums.size() < 3 && in >> tok) {
    if (tok[0] == '#')
      std::getline(in, tok);
    else
      nums.push_back(std::stoi(tok));
  }
  ASSERT_EQ(nums.size(), 3u);
  int w = nums[0], hgt = nums[1];
  // tellg stands just after the maximum, and the one blank that follows is not part of the pixels.
  size_t off = size_t(in.tellg()) + 1;
  ASSERT_EQ(img.size(), off + size_t(w) * size_t(hgt));
  // PGM rows run from the top down while PostScript y grows upward, so the row is flipped.
  int px = int(cx), py = hgt - 1 - int(cy);
  ASSERT_GE(px, 0);
  ASSERT_LT(px, w);
  ASSERT_GE(py, 0);
  ASSERT_LT(py, hgt);
  int g = (unsigned char)img[off + size_t(py) * size_t(w) + size_t(px)];
  // int(0.9 * 255) is 229; the slack of 3 levels allows for rounding during rendering.
  EXPECT_NEAR(g, int(0.9 * 255), 3);
}

} // namespace
