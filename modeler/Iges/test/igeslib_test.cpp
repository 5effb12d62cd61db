#include "Iges/igeslib.h"

#include "Iges/iges_entities.h"

#include "iges_fixture.h"

#include "Utl/test/echo_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace igestest;

namespace {

struct Seen {
  std::vector<IgesPointData> points;
  std::vector<IgesLineData> lines;
  std::vector<IgesCircArcData> arcs;
  std::vector<IgesCrvOnParamSurfData> cops;
  std::vector<IgesEdgeData> edges;
  std::vector<IgesParamSplCrvData> splines;
  std::vector<IgesAttTblData> tables;
  std::vector<int> types;
  std::vector<int> progress;
};

void
on_entity(int type, void *cd, void *rec)
{
  auto &s = *static_cast<Seen *>(cd);
  s.types.push_back(type);
  switch (type) {
  case 116:
    s.points.push_back(*static_cast<IgesPointData *>(rec));
    break;
  case 110:
    s.lines.push_back(*static_cast<IgesLineData *>(rec));
    break;
  case 100:
    s.arcs.push_back(*static_cast<IgesCircArcData *>(rec));
    break;
  case 142:
    s.cops.push_back(*static_cast<IgesCrvOnParamSurfData *>(rec));
    break;
  case 504:
    s.edges.push_back(*static_cast<IgesEdgeData *>(rec));
    break;
  case 112:
    s.splines.push_back(*static_cast<IgesParamSplCrvData *>(rec));
    break;
  case 322:
    s.tables.push_back(*static_cast<IgesAttTblData *>(rec));
    break;
  default:
    break;
  }
}

void
on_progress(void *cd, int percent)
{
  static_cast<Seen *>(cd)->progress.push_back(percent);
}

// Reads text with every type registered to one Seen; the file record stays for inspection.
struct Reading {
  Seen seen;
  igesFileData file{};
  std::string echo;
  explicit Reading(const std::string &text, bool progress = false)
  {
    testecho::Capture cap;
    IgesResetReader();
    for (int t = 0; t < 600; ++t)
      IgesRegisterHandler(t, on_entity, &seen);
    if (progress)
      IgesRegisterProgress(on_progress, &seen);
    FILE *f = stream_of(text);
    read_all(f, &file);
    std::fclose(f);
    echo = cap.text();
  }
  ~Reading()
  {
    IgesFreeFileData(&file);
  }
};

const std::vector<Entity> kPoints = {
    {116, "1.,2.,3.,0;"}, {116, "4.5,-5.,6.E1,0;"}, {110, "0.,0.,0.,1.,1.,1.;"}};

std::string
without_line_ends(const std::string &t)
{
  std::string o;
  for (char c : t)
    if (c != '\n')
      o += c;
  return o;
}

TEST(IgesReader, LineEndsCarryNoMeaning)
{
  const std::string lf = iges_text(kPoints);
  std::string crlf;
  for (char c : lf)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // A 0xFF byte in a start line is dropped like any other unprintable byte.
  std::string ff = lf;
  ff.insert(5, 1, '\xff');
  for (const std::string &text : {lf, crlf, without_line_ends(lf), ff}) {
    Reading r(text);
    ASSERT_EQ(r.seen.points.size(), 2u);
    EXPECT_EQ(r.seen.points[1].x, 4.5);
    EXPECT_EQ(r.seen.points[1].z, 60.0);
    ASSERT_EQ(r.seen.lines.size(), 1u);
    EXPECT_EQ(r.seen.lines[0].p2[2], 1.0);
    EXPECT_EQ(r.file.num_entities, 3);
    EXPECT_STREQ(r.file.system_id, "syst");
    EXPECT_EQ(r.file.min_resolution, 0.001);
  }
}

TEST(IgesReader, GlobalDelimiterForms)
{
  const struct {
    std::string head;
    char pd, rd;
  } cases[] = {
      {"1H,,1H;,", ',', ';'}, {",,", ',', ';'}, {",1H#,", ',', '#'}, {"1H/,1H;/", '/', ';'}};
  for (const auto &c : cases) {
    std::string g = c.head;
    const char pd = c.pd, rd = c.rd;
    for (const char *v : {"4Hsend", "4Hname", "5HANSYS", "4Hprep"})
      g += std::string(v) + pd;
    g += std::string("32") + pd + "38" + pd + "6" + rd;
    std::vector<Entity> ents;
    std::string text = iges_text(ents, g);
    Reading r(text);
    EXPECT_EQ(r.file.param_delimiter, pd) << c.head;
    EXPECT_EQ(r.file.record_delimiter, rd) << c.head;
    EXPECT_STREQ(r.file.system_id, "ANSYS") << c.head;
    EXPECT_EQ(r.file.max_single_exponent, 38) << c.head;
    EXPECT_EQ(r.file.single_sig_digits, 6) << c.head;
    EXPECT_EQ(r.file.global_ok, 1);
  }
  // An unknown form is reported and nothing further is read.
  Reading bad(iges_text(kPoints, "2H,,;"));
  EXPECT_EQ(bad.file.global_ok, 0);
  EXPECT_TRUE(bad.seen.points.empty());
  EXPECT_NE(bad.echo.find("unknown delimiter form"), std::string::npos);
}

TEST(IgesReader, StringsKeepEveryCharacter)
{
  // A ten-letter string whose count stands at column 65: five letters on each line.
  std::string g = ",,";
  g.resize(64, ' ');
  g[62] = ',';
  g = ",,4Hsend,";
  g.resize(64, ' ');
  g += "10HABCDEFGHIJ,4Hsyst,4Hprep;";
  // A string of 300 characters (author) and one running over three lines (file name).
  std::string longname(150, 'n');
  std::string author(300, 'a');
  author[0] = 'A';
  author[299] = 'Z';
  std::string g2 = ",,4Hsend,150H" + longname +
                   ",4Hsyst,4Hprep,32,38,6,308,15,4Hprod,1.,2,"
                   "2HMM,1,0.01,8H20240101,0.001,100.,300H" +
                   author + ",3Horg,11,0,2H24;";
  Reading a(iges_text({}, g));
  EXPECT_STREQ(a.file.file_name, "ABCDEFGHIJ");
  EXPECT_STREQ(a.file.system_id, "syst");
  Reading b(iges_text(kPoints, g2));
  EXPECT_EQ(std::string(b.file.file_name), longname);
  EXPECT_EQ(std::string(b.file.author_name), author);
  EXPECT_STREQ(b.file.author_org, "org");
  EXPECT_STREQ(b.file.model_date, "24");
  EXPECT_EQ(b.seen.points.size(), 2u);
}

TEST(IgesReader, NumbersPointersAndMatrices)
{
  const std::vector<Entity> ents = {
      {116, "1.5D2,2.5d-1,-3.E0,0;"},                   // 1: D exponents
      {124, "1.,0.,0.,10.,0.,1.,0.,20.,0.,0.,1.,30.;"}, // 3: a matrix
      {110, "1.,2.,3.,4.,5.,6.;", 0, 3},                // 5: names the matrix
      {142, "0,7,0,5,2;"},                              // 7: BPTR 0, CPTR a line
      {116, "7.,8.,9.,0;", 0, 41},                      // 9: names a matrix never read
      {406, "1,2HXX;"},                                 // 11: unhandled
      {100, "5.,0.,0.,1.,0.,1.,0.;", 0, 3},             // 13: arc moved by the matrix
  };
  Reading r(iges_text(ents));
  ASSERT_EQ(r.seen.points.size(), 2u);
  EXPECT_EQ(r.seen.points[0].x, 150.0);
  EXPECT_EQ(r.seen.points[0].y, 0.25);
  ASSERT_EQ(r.seen.lines.size(), 1u);
  EXPECT_EQ(r.seen.lines[0].p1[0], 1.0); // untransformed, kept as read
  EXPECT_NE(r.echo.find("Untransformed Entity : 110 5 2\n"), std::string::npos) << r.echo;
  EXPECT_NE(r.echo.find("Untransformed Entity : 116 9 4\n"), std::string::npos) << r.echo;
  ASSERT_EQ(r.seen.cops.size(), 1u);
  EXPECT_EQ(r.seen.cops[0].surface, 3);
  EXPECT_EQ(r.seen.cops[0].param_curve, -1); // no entity, never the first one
  EXPECT_EQ(r.seen.cops[0].curve, 2);
  EXPECT_NE(r.echo.find("Unhandled type: 406 11\n"), std::string::npos);
  ASSERT_EQ(r.seen.arcs.size(), 1u);
  EXPECT_EQ(r.seen.arcs[0].t1[0], 10.0);
  EXPECT_EQ(r.seen.arcs[0].t1[2], 35.0);
  EXPECT_EQ(r.seen.arcs[0].flag, kIgesArcFull);
  // Blank view and matrix fields read 0; the entity keeps its coordinates.
  EXPECT_EQ(r.file.entity_dir[0].view, 0);
  EXPECT_EQ(r.file.entity_dir[0].trans_mtx, 0);
  EXPECT_EQ(r.file.entity_dir[2].trans_mtx, 3);
  for (int t : r.seen.types)
    EXPECT_NE(t, 406);
  // A matrix that was not read moves an arc by nothing, with a message.
  Reading m(iges_text({{100, "5.,0.,0.,1.,0.,0.,1.;", 0, 9}, {116, "1.,1.,1.,0;"}}));
  ASSERT_EQ(m.seen.arcs.size(), 1u);
  EXPECT_EQ(m.seen.arcs[0].t1[2], 5.0);
  EXPECT_NE(m.echo.find("Matrix 9 of entity 1 was not read"), std::string::npos) << m.echo;
}

TEST(IgesReader, UnhandledTypesAndDamagedRecords)
{
  const std::vector<Entity> ents = {
      {515, "1;"},
      {600, "1;"},
      {126, "100000000,3,0,0,1,0,0.,1.;"}, // a count the record does not hold
      {102, "-5,1;"},
      {116, "1.,abc,3.,0;"},
      {116, "1.,2.,3.,0;"},
  };
  Reading r(iges_text(ents));
  EXPECT_NE(r.echo.find("Unhandled type: 515 1\n"), std::string::npos);
  EXPECT_NE(r.echo.find("Unhandled type: 600 3\n"), std::string::npos);
  EXPECT_NE(r.echo.find("Entity 5 (type 126) refused"), std::string::npos) << r.echo;
  EXPECT_NE(r.echo.find("Entity 7 (type 102) refused"), std::string::npos) << r.echo;
  EXPECT_NE(r.echo.find("Entity 9 (type 116) refused"), std::string::npos) << r.echo;
  ASSERT_EQ(r.seen.points.size(), 1u);
  EXPECT_EQ(r.seen.points[0].y, 2.0);
  // Text after a record delimiter is reported and left out.
  Reading note(iges_text({{116, "1.,2.,3.,0;a comment"}, {116, "4.,5.,6.,0;"}}));
  ASSERT_EQ(note.seen.points.size(), 2u);
  EXPECT_NE(note.echo.find("Entity 1: text after its record delimiter ignored\n"),
            std::string::npos)
      << note.echo;
  EXPECT_EQ(note.echo.find("Entity 3: text after"), std::string::npos);
  // A record without its delimiter ends at the next record's lines, which read normally.
  std::string text = iges_text({{116, "1.,2.,3.,0"}, {116, "4.,5.,6.,0;"}});
  Reading open(text);
  ASSERT_EQ(open.seen.points.size(), 2u);
  EXPECT_EQ(open.seen.points[1].x, 4.0);
  // A file cut inside its directory: an entry without its second line is reported.
  std::string cut = iges_text(kPoints);
  const size_t d = cut.find("D      2");
  Reading c(cut.substr(0, d - 72));
  EXPECT_NE(c.echo.find("has no second line"), std::string::npos) << c.echo;
}

TEST(IgesReader, AttributeTablesOfFormOne)
{
  const std::vector<Entity> ents = {
      {322, "5HMATER,5004,4,1,1,1,3,2,1,2,7,8,3,2,1,2.5,4,3,1,2HAB;", 1},
      {322, "5HOTHER,5004,1,1,1,1,3;", 0},
      {322, "5HBIG,5004,2,1,1,100,3;", 1}, // a value count the record does not hold
  };
  Reading r(iges_text(ents));
  ASSERT_EQ(r.seen.tables.size(), 2u);
  const IgesAttTblData &t = r.seen.tables[0];
  EXPECT_STREQ(t.name.data(), "MATER");
  EXPECT_EQ(t.list_type, 5004);
  ASSERT_EQ(t.num_attributes, 4);
  EXPECT_EQ(t.value[0][0].integer, 3);
  ASSERT_EQ(t.value[1].size(), 2u);
  EXPECT_EQ(t.value[1][0].integer, 7);
  EXPECT_EQ(t.value[1][1].integer, 8);
  EXPECT_EQ(t.value[2][0].real, 2.5);
  EXPECT_STREQ(t.value[3][0].string.data(), "AB");
  EXPECT_EQ(r.seen.tables[1].num_attributes, 0); // another form: nothing kept
  EXPECT_NE(r.echo.find("Only form type 1 attribute tables implemented\n"), std::string::npos);
  EXPECT_NE(r.echo.find("Entity 5 (type 322) refused"), std::string::npos) << r.echo;
}

TEST(IgesReader, ProgressTrailsTheEntities)
{
  std::vector<Entity> ents(100, Entity{116, "1.,2.,3.,0;"});
  Reading r(iges_text(ents), true);
  ASSERT_GE(r.seen.progress.size(), 2u);
  EXPECT_EQ(r.seen.progress[0], 2);
  // The first call comes with the record of index 3: the points of 0..2 were seen before.
  EXPECT_EQ(r.seen.points.size(), 100u);
  for (size_t i = 0; i < r.seen.progress.size(); ++i)
    EXPECT_EQ(r.seen.progress[i], int(2 * i + 2));
  EXPECT_EQ(r.seen.progress.back(), 98);
}

TEST(IgesReader, ProgressFirstCallAtIndexThree)
{
  struct Order {
    std::vector<int> events; // point count at each progress call
  };
  static Order order;
  order = Order{};
  IgesResetReader();
  static int count = 0;
  count = 0;
  IgesRegisterHandler(
      116, [](int, void *, void *) { ++count; }, nullptr);
  IgesRegisterProgress([](void *, int) { order.events.push_back(count); }, nullptr);
  std::vector<Entity> ents(100, Entity{116, "1.,2.,3.,0;"});
  FILE *f = stream_of(iges_text(ents));
  igesFileData file{};
  read_all(f, &file);
  std::fclose(f);
  IgesFreeFileData(&file);
  IgesResetReader();
  ASSERT_FALSE(order.events.empty());
  EXPECT_EQ(order.events[0], 3);
}

TEST(IgesReader, StateDoesNotOutliveAFile)
{
  // The first file's matrix (DE 1) must not move the second file's arc naming DE 1.
  Reading a(iges_text(
      {{124, "1.,0.,0.,10.,0.,1.,0.,20.,0.,0.,1.,30.;"}, {100, "0.,0.,0.,1.,0.,0.,1.;", 0, 1}}));
  ASSERT_EQ(a.seen.arcs.size(), 1u);
  EXPECT_EQ(a.seen.arcs[0].t1[0], 10.0);
  Reading b(iges_text({{116, "0.,0.,0.,0;"}, {100, "0.,0.,0.,1.,0.,0.,1.;", 0, 1}}));
  ASSERT_EQ(b.seen.arcs.size(), 1u);
  EXPECT_EQ(b.seen.arcs[0].t1[0], 0.0);
  EXPECT_NE(b.echo.find("was not read"), std::string::npos);
  // A handler registered for one file is gone after the reset.
  IgesResetReader();
  igesFileData file{};
  testecho::Capture cap;
  FILE *f = stream_of(iges_text(kPoints));
  read_all(f, &file);
  std::fclose(f);
  IgesFreeFileData(&file);
  EXPECT_EQ(a.seen.points.size(), 0u);
}

} // namespace
