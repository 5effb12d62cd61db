/*
 * Checks that model scripts and binary files rebuild the model they were written from, and that a
 * bad script leaves its model as it was. Script text goes to a temporary file and through
 * ParseFile between ZarStartRead and ZarEndRead; the model is then listed item by item or written
 * out again and compared. The reader keeps its line count in state shared by all reads, so a
 * result line has to be taken before the next read begins. Models are built through messages and
 * freed by the test that made them.
 */
#include "Main/filezar.h"

#include "model_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The scripts must match to the letter, while the sampled items may differ by 1e-4, since
// coordinates pass through decimal text.
TEST(ZarScript, EveryKindReadsBackToTheSameScript)
{
  const OdcObject m = every_kind_model();
  const std::string first = script_of(m);
  const OdcObject back = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  ASSERT_EQ(read_script(back, first), 1);
  EXPECT_EQ(script_of(back), first);
  expect_same_items(items_of(back), items_of(m), 1e-4f);
  // The points file holds the two top-level points only, one line each.
  FILE *f = std::tmpfile();
  msg(back, "scriptPts", P(f));
  // drained closes the stream, so f must not be used or closed after this.
  const std::string pts = drained(f);
  // P1 and P2 count here; GP1 and GP3 lie in groups and are left out.
  EXPECT_EQ(std::count(pts.begin(), pts.end(), '\n'), 2) << pts;
  // P1 comes first: its x of 1.5 stands right-aligned in a field of sixteen columns.
  EXPECT_EQ(pts.substr(0, 16), "             1.5") << pts;
  msg(m, "free");
  msg(back, "free");
}

// A model made only by the model's own constructions: a box swept from a square face, a patch
// blended from four curves and the points of an elliptic arc. Its script reads back to
// the same script and its binary file to the same bytes, and both give the same items.
TEST(ZarModelFiles, ConstructedModelRoundTrips)
{
  const OdcObject m = new_model();
  const GeoCoord sq[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Collects what is swept: four corner points, four edges and the face, nine objects in all.
  std::vector<OdcObject> sel;
  for (const GeoCoord &c : sq) {
    GeoCoord p = c;
    sel.push_back(OdcSendFactoryMsg(PointClass, "new", P(&p),
                                    P(reinterpret_cast<const char *>(msg(m, "uniquePointName"))), 0,
                                    0, 0));
    msg(m, "addPoint", sel.back());
  }
  for (int i = 0; i < 4; ++i) {
    // The remainder closes the square: for i = 3 the edge runs from corner 3 back to corner 0.
    GeoCoord a = sq[i], b = sq[(i + 1) % 4];
    sel.push_back(OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b),
                                    P(reinterpret_cast<const char *>(msg(m, "uniqueCurveName"))), 0,
                                    0));
    msg(m, "addCurve", sel.back());
  }
  // The corners in reverse order, so that the face's normal points down, away from the sweep
  // direction (0, 0, 1).
  const GeoCoord turned[4] = {sq[0], sq[3], sq[2], sq[1]};
  OdcObject dup = 0;
  sel.push_back(static_cast<OdcObject>(
      msg(m, "addPlanarPolygon", 4, P(turned),
          P(reinterpret_cast<const char *>(msg(m, "uniqueSurfaceName"))), P(&dup))));
  ASSERT_NE(sel.back(), 0u);
  GeoCoord up{0, 0, 1};
  msg(m, "sweep", static_cast<OdcArg>(sel.size()), P(sel.data()), P(&up));
  // Four lines round a twisted quadrilateral: the blend is a curved spline patch. (Spline
  // curves are written as their evaluated points, which move by a rounding step on each read.)
  const GeoCoord k[4] = {{0, 0, 5}, {0, 2, 5}, {2, 2, 6}, {2, 0, 5}};
  OdcObject loop[4];
  for (int i = 0; i < 4; ++i) {
    GeoCoord a = k[i], b = k[(i + 1) % 4];
    loop[i] = OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b),
                                P(reinterpret_cast<const char *>(msg(m, "uniqueCurveName"))), 0, 0);
    msg(m, "addCurve", loop[i]);
  }
  ASSERT_NE(msg(m, "addPatchByCurves", 4, P(loop),
                P(reinterpret_cast<const char *>(msg(m, "uniqueSurfaceName"))), P(&dup)),
            0u);
  EllipseData arc{12, 2, 1, 150};
  int count = 0;
  OdcObject *pts = nullptr;
  // The capture keeps what createCurve prints out of the test's output. An ASSERT inside the
  // lambda leaves the lambda alone, not the test.
  echo_of([&] { ASSERT_EQ(msg(m, "createCurve", 0, P(&arc), P(&count), P(&pts)), 1u); });
  EXPECT_EQ(count, 12);
  utl_free(pts);
  int n = 0;
  msg(m, "numberOfSurfaces", P(&n));
  // The box has six faces (the square, its swept copy and four sides) and the blended patch makes
  // seven.
  EXPECT_EQ(n, 7);

  const std::string first = script_of(m);
  const OdcObject back = new_model();
  ASSERT_EQ(read_script(back, first), 1);
  EXPECT_EQ(script_of(back), first);
  expect_same_items(items_of(back), items_of(m), 1e-4f);

  const std::string bytes = xdr_of(m);
  const OdcObject again = new_model();
  ASSERT_EQ(read_xdr(again, bytes), 1);
  EXPECT_EQ(xdr_of(again), bytes);
  // Compared by path because the binary file groups items by kind: here the arc's points were
  // added after the curves, so the order changes on reading.
  expect_same_items_by_name(items_of(again), items_of(m), 1e-4f);
  msg(m, "free");
  msg(back, "free");
  msg(again, "free");
}

} // namespace

namespace {

// The outcome of one read: ParseFile's answer, the line the reader reported afterwards and
// everything printed meanwhile.
struct ReadResult {
  int ok;
  int line;
  std::string said;
};

ReadResult
read_text(OdcObject model, const std::string &text)
{
  ReadResult r{};
  // The line is fetched inside the capture, straight after the read, while the reader's state
  // still belongs to this text.
  r.said = echo_of([&] {
    r.ok = read_script(model, text);
    r.line = ParseLineNumber();
  });
  return r;
}

// The paths in listing order, a group ahead of its contents, so a lost, added or moved item shows
// up in one comparison.
std::vector<std::string>
paths_of(OdcObject model)
{
  std::vector<std::string> out;
  for (const ItemView &v : items_of(model))
    out.push_back(v.path);
  return out;
}

// A failing command on line 5 is reported as line 6; the model keeps what it held before the
// read, and the name settings the script changed are put back.
TEST(ZarScript, AFailureIsReportedOnTheNextLineAndUndone)
{
  const OdcObject m = new_model();
  GeoCoord p{1, 1, 1};
  msg(m, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&p), P("old"), 0, 0, 0));
  const std::string text = "configure prefix zz\n"
                           "define point a = { 0 0 0 }\n"
                           "group start G\n"
                           "define point b = { 1 0 0 }\n"
                           "define line l = {{ 0 0 0 }}\n"
                           "define point c = { 2 0 0 }\n";
  const ReadResult r = read_text(m, text);
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.line, 6);
  EXPECT_EQ(paths_of(m), (std::vector<std::string>{"old"}));
  EXPECT_EQ(script_of(m).find("configure prefix"), std::string::npos) << script_of(m);
  // A brace group and a comment that run over lines count their lines too.
  const ReadResult r2 =
      read_text(m, "# one\n# two\ndefine curve c = {\n\t{ 0 0 0 }\n\t{ 1 0 0 }\n\t}\n"
                   "define bogus\n");
  EXPECT_EQ(r2.ok, 0);
  EXPECT_EQ(r2.line, 8);
  msg(m, "free");
}

TEST(ZarScript, CommentsBlankLinesAndBracesSpanningLines)
{
  const OdcObject m = new_model();
  const ReadResult r =
      read_text(m, "\n# a comment\n\n   \n"
                   "define curve c = {\n\t{ 0 0 0 }\n\t{ 1 0 0 }\n\n\t{ 2 1 0 }\n\t}\n"
                   "# between\n"
                   "define point p = { 1\n 2 3 }\n");
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(paths_of(m), (std::vector<std::string>{"c", "p"}));
  const std::vector<ItemView> items = items_of(m);
  // The last sample is taken at parameter 1, the curve's end, so it shows that the point after the
  // blank line inside the braces was read.
  EXPECT_NEAR(items[0].samples.back().x, 2.0f, 1e-6f);
  EXPECT_NEAR(items[1].samples[0].z, 3.0f, 1e-6f);
  msg(m, "free");

  const OdcObject e = new_model();
  EXPECT_EQ(read_text(e, "").ok, 1);
  EXPECT_EQ(read_text(e, "# only\n\n# comments\n").ok, 1);
  EXPECT_TRUE(items_of(e).empty());
  // A brace where a command begins ends the read, successfully, with what came before.
  EXPECT_EQ(read_text(e, "define point a = { 0 0 0 }\n{ stray }\ndefine point b = { 1 0 0 }\n").ok,
            1);
  // Point b is missing because reading stopped at the stray brace. The preliminary scan also stops
  // there and reports no cut group, which is why the file is not refused.
  EXPECT_EQ(paths_of(e), (std::vector<std::string>{"a"}));

  // ParseFile is called directly since read_script would create the file it names. A file that
  // cannot be opened returns before any undo, so point a from the earlier read has to survive.
  ZarModelRec rec{e, 0, 0, 0};
  ZarStartRead(e);
  std::string said = echo_of([&] { EXPECT_EQ(ParseFile("/nonexistent/x.mod", &rec), 0); });
  ZarEndRead();
  EXPECT_EQ(said, "Cannot open file (/nonexistent/x.mod)\n");
  EXPECT_EQ(paths_of(e), (std::vector<std::string>{"a"}));
  msg(e, "free");
}

// Commands that must fail, each on a fresh model that then holds nothing new.
TEST(ZarScript, MalformedCommandsFail)
{
  // The patch entries each give too few points: nine for the triangular patch, which takes ten,
  // and three where 2 by 2 or a count of 4 asks for four. The line entry gives three ends, and the
  // last group entries end a group that was never opened or use a name starting with a digit.
  const char *bad[] = {
      "define point 1p = { 0 0 0 }", // a name begins with a letter
      "define point p = { 0 0 }",    // two numbers
      "define point p = { 0 0 x1 }", // not a number
      "define point p = nothere",    // no such point
      "define point p = L",          // a line is no point
      "define line l = {{ 0 0 0 } { 1 0 0 } { 2 0 0 }}",
      "define tri_patch t = {{0 0 0}{1 0 0}{2 0 0}{3 0 0}{0 1 0}{1 1 0}{2 1 0}{0 2 0}{1 2 0}}",
      "define patch s = 2 2 {{0 0 0}{1 0 0}{0 1 0}}",
      "define pln_patch s = 4 {{0 0 0}{1 0 0}{0 1 0}}",
      "define blob b = { 0 0 0 }",
      "frobnicate",
      "group end",
      "group start 9g",
      "configure point number",
      "configure point number x",
      "configure prefix a b",
      "configure point name a b",
      "configure colour red",
  };
  for (const char *cmd : bad) {
    const OdcObject m = new_model();
    GeoCoord a{0, 0, 0}, b{1, 0, 0};
    // L gives the entry that defines a point from a line an existing item of the wrong kind, and
    // shows that the undo spares what was there before.
    msg(m, "addCurve", OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b), P("L"), 0, 0));
    EXPECT_EQ(read_text(m, std::string(cmd) + "\n").ok, 0) << cmd;
    EXPECT_EQ(paths_of(m), (std::vector<std::string>{"L"})) << cmd;
    msg(m, "free");
  }
}

TEST(ZarScript, NamesCoordinatesAndConfiguration)
{
  const OdcObject m = new_model();
  // Neither the unusable version word nor the one-word attribute {flag} fails the read: the
  // attribute causes a message, and the tag pair before it is kept.
  const ReadResult r = read_text(m, "configure point name\n"
                                    "configure curve name Edge\n"
                                    "configure version oops\n"
                                    "define point = { 1 2 3 }\n"
                                    "define point base = { 4 5 6 } { {tag one} {flag} }\n"
                                    "define line = { base { 0 0 0 } }\n"
                                    "define line named = {{ 1 1 1 } base} { {k v} }\n"
                                    "display\n");
  EXPECT_EQ(r.ok, 1);
  EXPECT_NE(r.said.find("Trouble reading attributes"), std::string::npos);
  // With an empty point name the unnamed point is called by its number alone, 0; the unnamed line
  // gets the configured name and its own number, Edge_0.
  EXPECT_EQ(paths_of(m), (std::vector<std::string>{"0", "base", "Edge_0", "named"}));
  const std::vector<ItemView> items = items_of(m);
  EXPECT_NEAR(items[2].samples[0].y, 5.0f, 1e-6f); // the line starts at base
  const auto base = static_cast<OdcObject>(msg(m, "getObject", P("base")));
  EXPECT_STREQ(reinterpret_cast<const char *>(msg(base, "getStringAtt", P("tag"))), "one");
  const auto named = static_cast<OdcObject>(msg(m, "getObject", P("named")));
  EXPECT_STREQ(reinterpret_cast<const char *>(msg(named, "getStringAtt", P("k"))), "v");
  msg(m, "free");
}

// Version 0 patch lines carry no extra-point count and no flag word; from 203 on they do.
TEST(ZarScript, PatchFormsByVersion)
{
  const std::string grid = "{{0 0 0}{1 0 0}{0 1 0}{1 1 0}}";
  std::string ten = "{";
  // The rows hold 4, 3, 2 and 1 points, the ten that a triangular patch needs.
  for (int u = 0; u <= 3; ++u)
    for (int v = 0; u + v <= 3; ++v)
      ten += "{" + std::to_string(u) + " " + std::to_string(v) + " 0}";
  ten += "}";
  // A script without a version line is read in the old form. In the newer form a 2 by 2 patch
  // names its extra points by pairs, so a count of 2 needs four numbers and three fail; a
  // triangular patch uses one number per point. At version 202 a trailing { interior } is accepted
  // but sets no flag.
  struct Case {
    std::string text;
    int ok;
    int interior;
    int extra;
  } cases[] = {
      {"define patch s = 2 2 " + grid + "\n", 1, 0, 0},
      {"configure version 300\ndefine patch s = 2 2 " + grid + "\n", 0, 0, 0},
      {"configure version 300\ndefine patch s = 2 2 0 " + grid + " { interior }\n", 1, 1, 0},
      {"configure version 203\ndefine patch s = 2 2 2 " + grid + " { 0 1 1 0 } {exterior}\n", 1, 0,
       2},
      {"configure version 300\ndefine patch s = 2 2 2 " + grid + " { 0 1 1 } {exterior}\n", 0, 0,
       0},
      {"configure version 202\ndefine patch s = 2 2 " + grid + " { interior }\n", 1, 0, 0},
      {"define tri_patch t = " + ten + "\n", 1, 0, 0},
      {"configure version 300\ndefine tri_patch t = 2 " + ten + " { 1 4 } { interior }\n", 1, 1, 2},
      {"define pln_patch p = 3 {{0 0 0}{1 0 0}{0 1 0}} { interior }\n", 1, 0, 0},
      {"configure version 300\ndefine pln_patch p = 3 {{0 0 0}{1 0 0}{0 1 0}} { interior }\n", 1, 1,
       0},
      {"configure version 300\ndefine pln_patch p = 3 {{0 0 0}{1 0 0}{0 1 0}}\n", 0, 0, 0},
  };
  for (const Case &c : cases) {
    const OdcObject m = new_model();
    EXPECT_EQ(read_text(m, c.text).ok, c.ok) << c.text;
    const std::vector<ItemView> items = items_of(m);
    // A refused line must leave no item at all; the ASSERT also guards the access to items[0]
    // below.
    ASSERT_EQ(items.size(), c.ok ? 1u : 0u) << c.text;
    if (c.ok) {
      EXPECT_EQ(items[0].interior, c.interior) << c.text;
      EXPECT_EQ(items[0].extra, c.extra) << c.text;
    }
    msg(m, "free");
  }
}

TEST(ZarScript, GroupsNestNinetyNineDeep)
{
  std::string deep, ends;
  for (int i = 0; i < 99; ++i)
    deep += "group start g" + std::to_string(i) + "\n", ends += "group end\n";
  deep += "define point p = { 0 0 0 }\n";
  const OdcObject m = new_model();
  EXPECT_EQ(read_text(m, deep + ends).ok, 1);
  const std::vector<ItemView> items = items_of(m);
  // 99 groups and the point inside the innermost one, whose path therefore has 99 separators.
  ASSERT_EQ(items.size(), 100u);
  EXPECT_EQ(std::count(items.back().path.begin(), items.back().path.end(), '/'), 99);
  msg(m, "free");
  const OdcObject full = new_model();
  const ReadResult r = read_text(full, deep + "group start one_too_many\n");
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.line, 102);
  EXPECT_TRUE(items_of(full).empty());
  msg(full, "free");

  const OdcObject two = new_model();
  EXPECT_EQ(read_text(two, "group start A\ngroup start B\ngroup end\ngroup end\ngroup start\n"
                           "define point q = { 0 0 0 }\ngroup end\n")
                .ok,
            1);
  // Two ends bring the reader back to the top level, so the next group is not placed under A. It
  // has no name, which the listing shows as a question mark.
  EXPECT_EQ(paths_of(two), (std::vector<std::string>{"A", "A/B", "?", "?/q"}));
  msg(two, "free");
}

// A patch equal to one already in the container adds nothing, and reading goes on.
TEST(ZarScript, ARepeatedPatchIsDropped)
{
  const OdcObject m = new_model();
  const std::string line = "define pln_patch p = 3 {{0 0 0}{1 0 0}{0 1 0}}\n";
  // Read without read_script, which sets model_from_file and so turns off the duplicate test that
  // this case depends on.
  ZarModelRec rec{m, 0, 0, 0};
  TempFile f("dup");
  f.write(line + line + "define point after = { 5 5 5 }\n");
  ZarStartRead(m);
  EXPECT_EQ(ParseFile(f.path.c_str(), &rec), 1);
  ZarEndRead();
  EXPECT_EQ(paths_of(m), (std::vector<std::string>{"p", "after"}));
  msg(m, "free");
}

TEST(ZarScript, ValueReaders)
{
  // The whole text must be one unsigned number, with blanks allowed around it; a sign, a fraction,
  // a second number or a value too large for an int is refused.
  struct IntCase {
    const char *text;
    int ok, value;
  } ints[] = {{"12", 1, 12}, {" 7 \t", 1, 7},       {"-3", 0, 0}, {"1.5", 0, 0},
              {"", 0, 0},    {"99999999999", 0, 0}, {"4 5", 0, 0}};
  for (const IntCase &c : ints) {
    int v = 0;
    EXPECT_EQ(GetInt(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // Signs, exponents and a missing leading digit are accepted, but nan and hexadecimal, which
  // strtod would take, are not.
  struct DoubleCase {
    const char *text;
    int ok;
    double value;
  } doubles[] = {{"1.5", 1, 1.5}, {"-2e3", 1, -2000}, {" +.25 ", 1, 0.25}, {"nan", 0, 0},
                 {"0x10", 0, 0},  {"1-2", 0, 0},      {"", 0, 0}};
  for (const DoubleCase &c : doubles) {
    double v = 0;
    EXPECT_EQ(GetDouble(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  char word[] = " a  interior ";
  char last[16];
  EXPECT_EQ(GetString(word, last, sizeof last), 1);
  EXPECT_STREQ(last, "interior");
  char list[] = "1 2 3 4 5";
  int got[3], n = 0;
  EXPECT_EQ(GetIntList(list, 3, &n, got), 1);
  // The count is that of the numbers in the text, not of those stored: five are found though the
  // array has room for three, so a caller must compare it with its limit.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(got[2], 3);
}

} // namespace

namespace {

// The script cut at a point is refused, names the line where the cut group opened and leaves
// the model as it was.
TEST(ZarScript, ScriptCutInsideAGroupIsRefused)
{
  const OdcObject src = every_kind_model();
  const std::string text = script_of(src);
  msg(src, "free");
  // Turns a byte offset into a line number: one more than the line ends before it.
  const auto line_at = [&](size_t pos) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n'));
  };
  const auto at = [&](const char *what) {
    const size_t p = text.find(what);
    EXPECT_NE(p, std::string::npos) << what;
    return p;
  };
  // Offsets count from the start of the command: in "define point P1 = {" the brace is at 18, so
  // keeping 20 bytes cuts just past it. With nested braces or groups the outermost one is
  // expected, hence G1 even where G2 and G3 are open too.
  struct Case {
    const char *what;
    size_t cut;    // bytes kept
    size_t opened; // where the group that is cut opened
  } cases[] = {
      {"inside a point's coordinates", at("define point P1") + 20, at("define point P1") + 18},
      {"inside an attribute pair", at("{colour") + 4, at("{ {colour")},
      {"inside a curve's point list", at("define curve C1") + 30, at("define curve C1") + 18},
      {"inside the curve list, between two points", text.find("\n", at("define curve C1") + 25),
       at("define curve C1") + 18},
      {"inside a patch's extra points", at("  1 0") + 2, at("  1 0") - 2},
      {"inside a named group", at("group start G2"), at("group start G1")},
      {"after the innermost group's end", at("group end"), at("group start G1")},
      {"inside the last point, after every group", at("define point P2") + 22,
       at("define point P2") + 18},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const OdcObject m = new_model();
    GeoCoord p{1, 1, 1};
    msg(m, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&p), P("old"), 0, 0, 0));
    const ReadResult r = read_text(m, text.substr(0, c.cut));
    EXPECT_EQ(r.ok, 0) << r.said;
    EXPECT_EQ(r.line, line_at(c.opened)) << r.said;
    // Both refusals use these words: the one made before reading, for an open brace, and the one
    // made at the end of the file, for an open group.
    EXPECT_NE(r.said.find("nothing is read"), std::string::npos) << r.said;
    EXPECT_EQ(paths_of(m), (std::vector<std::string>{"old"}));
    // For a cut between commands the script's prefix line had already been carried out, so this
    // checks that the undo restores the name settings too.
    EXPECT_EQ(script_of(m).find("prefix"), std::string::npos);
    msg(m, "free");
  }

  // Every cut inside a brace group or a group is refused and changes nothing.
  int depth = 0, groups = 0, checked = 0;
  for (size_t cut = 0; cut < text.size(); ++cut) {
    // Taken before the character at cut is counted, so it describes exactly the text that is kept,
    // which ends just before that character.
    const bool inside = depth > 0 || groups > 0;
    if (text.compare(cut, 12, "group start ") == 0 && (cut == 0 || text[cut - 1] == '\n'))
      ++groups;
    // The count drops at the first letter, so cuts within the end command of the outermost group
    // are not tested; without its line end that command could already be complete.
    if (text.compare(cut, 10, "group end\n") == 0)
      --groups;
    depth += text[cut] == '{' ? 1 : text[cut] == '}' ? -1 : 0;
    if (!inside)
      continue;
    const OdcObject m = new_model();
    const ReadResult r = read_text(m, text.substr(0, cut));
    EXPECT_EQ(r.ok, 0) << "cut at " << cut;
    EXPECT_TRUE(items_of(m).empty()) << "cut at " << cut;
    msg(m, "free");
    ++checked;
  }
  // Guards against the loop passing because it skipped nearly all cuts.
  EXPECT_GT(checked, 1000);
}

} // namespace

namespace {

// A half circle ends opposite its start: its script line carries its middle point, so that it
// reads back turning the same way.
TEST(ZarScript, HalfCircleReadsBackOnItsSide)
{
  const OdcObject m = new_model();
  // Start, centre and end lie on one line, so they fit the upper and the lower half circle alike;
  // side picks the lower one.
  const GeoCoord s{2, 0, 0}, e{-2, 0, 0}, c{0, 0, 0}, side{0, -2, 0};
  const OdcObject arc =
      OdcSendFactoryMsg(ArcCrvClass, "new180Arc", P(&s), P(&e), P(&c), P(&side), P("half"));
  ASSERT_NE(arc, 0u);
  msg(m, "addCurve", static_cast<OdcArg>(arc));
  const std::string first = script_of(m);
  EXPECT_NE(first.find("{ halfarc 1 }"), std::string::npos) << first;
  const OdcObject back = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  ASSERT_EQ(read_script(back, first), 1);
  EXPECT_NE(script_of(back).find("{ halfarc 1 }"), std::string::npos);
  const OdcObject again = static_cast<OdcObject>(msg(back, "getObject", P("half")));
  ASSERT_NE(again, 0u);
  // The middle of the arc tells the halves apart: it lies at (0, -2, 0), while an arc turning the
  // other way would pass through (0, 2, 0).
  float u = 0.5f;
  GeoCoord mid{};
  msg(again, "evaluate", P(&u), P(&mid));
  EXPECT_NEAR(mid.x, 0.0f, 1e-4f);
  EXPECT_NEAR(mid.y, -2.0f, 1e-4f);
  msg(m, "free");
  msg(back, "free");
}

} // namespace
