#include "Iges/igeszar.h"

#include "Iges/iges_entities.h"
#include "Iges/igeslib.h"
#include "Main/filezar.h"
#include "Main/parser.h"

#include "Gobj/BzaPatch.h"
#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"

#include "Main/zar_models.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

#include "iges_fixture.h"

#include "Utl/test/echo_capture.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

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

struct Coord {
  double x, y, z;
};

std::vector<Coord> triples_of(const std::string &script);

// Every point triple "{ x y z }" of a script, line by line; an arc's line of start, end and
// centre gives its start and end only.
std::vector<Coord>
coords_of(const std::string &script)
{
  std::vector<Coord> all;
  std::stringstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::vector<Coord> some = triples_of(line);
    if (some.size() == 3)
      some.pop_back();
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

// Every point triple "{ x y z }" of a text.
std::vector<Coord>
triples_of(const std::string &script)
{
  std::vector<Coord> out;
  for (size_t at = script.find('{'); at != std::string::npos; at = script.find('{', at + 1)) {
    const char *p = script.c_str() + at + 1;
    char *end = nullptr;
    double v[3];
    int k = 0;
    for (; k < 3; ++k) {
      v[k] = std::strtod(p, &end);
      if (end == p)
        break;
      p = end;
    }
    while (k == 3 && *p == ' ')
      ++p;
    if (k == 3 && *p == '}')
      out.push_back({v[0], v[1], v[2]});
  }
  return out;
}

// The number of point lines of the first definition that starts with head.
int
points_of_first(const std::string &script, const std::string &head)
{
  const size_t at = script.find(head);
  if (at == std::string::npos)
    return -1;
  const size_t end = script.find("\n\t}", at);
  return count_of(script.substr(at, end - at), "\n\t{");
}

int
curves_of(const std::string &s)
{
  return count_of(s, "define curve ") + count_of(s, "define line ") + count_of(s, "define arc ");
}

int
patches_of(const std::string &s)
{
  return count_of(s, "define patch ") + count_of(s, "define tri_patch ");
}

// Entities of a solid (its entries numbered after base others) whose faces are the loops given as
// edge numbers (1-based, into the edge list of lines between the listed vertices): vertex list,
// lines, edge list, loops, faces, shell, solid. A face of several loops lists its outer loop first.
std::vector<Entity>
solid(const std::vector<Coord> &verts,
      const std::vector<std::pair<int, int>> &edges,
      const std::vector<std::vector<std::vector<int>>> &faces,
      size_t base = 0)
{
  std::vector<Entity> e;
  std::string v = std::to_string(verts.size());
  for (const Coord &c : verts)
    v += "," + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
  e.push_back({502, v + ";", 1});
  for (const auto &[a, b] : edges) {
    const Coord &p = verts[size_t(a - 1)], &q = verts[size_t(b - 1)];
    e.push_back({110, std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
                          "," + std::to_string(q.x) + "," + std::to_string(q.y) + "," +
                          std::to_string(q.z) + ";"});
  }
  std::string el = std::to_string(edges.size());
  for (size_t i = 0; i < edges.size(); ++i)
    el += "," + std::to_string(2 * (base + i + 1) + 1) + "," + std::to_string(2 * base + 1) + "," +
          std::to_string(edges[i].first) + "," + std::to_string(2 * base + 1) + "," +
          std::to_string(edges[i].second);
  e.push_back({504, el + ";", 1});
  const int edge_de = int(2 * (base + e.size()) - 1);
  std::vector<std::vector<int>> face_loops;
  for (const auto &f : faces) {
    face_loops.emplace_back();
    for (const auto &loop : f) {
      std::string l = std::to_string(loop.size());
      for (int m : loop)
        l += ",0," + std::to_string(edge_de) + "," + std::to_string(m) + ",1,0";
      e.push_back({508, l + ";", 1});
      face_loops.back().push_back(int(2 * (base + e.size()) - 1));
    }
  }
  std::string sh = std::to_string(faces.size());
  for (const auto &loops : face_loops) {
    std::string f = "0," + std::to_string(loops.size()) + ",1";
    for (int l : loops)
      f += "," + std::to_string(l);
    e.push_back({510, f + ";", 1});
    sh += "," + std::to_string(2 * (base + e.size()) - 1) + ",1";
  }
  e.push_back({514, sh + ";", 1});
  e.push_back({186, std::to_string(2 * (base + e.size()) - 1) + ",1,0;"});
  return e;
}

TEST(IgesToZar, PointsAndLinesOnly)
{
  const std::vector<Entity> ents = {{116, "0.,0.,0.,0;"},
                                    {116, "0.0005,0.,0.,0;"}, // closer than the resolution
                                    {116, "5.,0.,0.,0;"},
                                    {110, "0.,0.,0.,5.,0.,0.;"},
                                    {110, "0.,1.,0.,5.,1.,0.;"}};
  const Converted c = convert_text(iges_text(ents));
  ASSERT_EQ(c.ok, 1);
  EXPECT_EQ(c.echo.find("Model has"), std::string::npos) << c.echo;
  EXPECT_NE(c.echo.find("2 additional curves added \n"), std::string::npos) << c.echo;
  EXPECT_NE(c.echo.find("2 additional points added \n"), std::string::npos) << c.echo;
  EXPECT_EQ(count_of(c.script, "define point "), 2);
  EXPECT_EQ(count_of(c.script, "define line "), 2);
  EXPECT_EQ(c.script.rfind("configure version ", 0), 0u);
}

TEST(IgesToZar, CurvesOfEveryKind)
{
  const double w = std::sqrt(0.5);
  char arc126[512];
  std::snprintf(
      arc126, sizeof arc126,
      "6,2,1,0,0,0,0.,0.,0.,1.,1.,2.,2.,3.,3.,3.,1.,%.15f,1.,%.15f,1.,%.15f,1.,"
      "1.,0.,0.,1.,1.,0.,0.,1.,0.,-1.,1.,0.,-1.,0.,0.,-1.,-1.,0.,0.,-1.,0.,0.,3.,0.,0.,1.;",
      w, w, w);
  const std::vector<Entity> ents = {
      {100, "0.,0.,0.,2.,0.,0.,-2.;"},   // 270 degrees: the long way
      {100, "0.,10.,0.,12.,0.,10.,2.;"}, // a quarter the short way
      {126, arc126, 2},                  // a form-2 arc of 270 degrees
      {126, "7,3,0,0,1,0,0.,0.,0.,0.,1.,2.,3.,4.,5.,5.,5.,5.,1.,1.,1.,1.,1.,1.,1.,1.,"
            "0.,0.,5.,1.,1.,5.,2.,0.,5.,3.,1.,5.,4.,0.,5.,5.,1.,5.,6.,0.,5.,7.,1.,5.,"
            "0.,5.,0.,0.,1.;"},
      {126, "0,0,0,0,1,0,0.,1.,1.,4.,4.,4.,0.,1.,0.,0.,1.;"}, // one control point: a point
  };
  const Converted c = convert_text(iges_text(ents));
  ASSERT_EQ(c.ok, 1);
  // Arcs are sampled 0.2 radian apart: 23 segments for 270 degrees, 7 for a quarter.
  EXPECT_EQ(count_of(c.script, "= 23 {"), 2) << c.script;
  EXPECT_EQ(count_of(c.script, "= 7 {"), 1) << c.script;
  // K = 7 gives a spline through 3 K + 1 = 22 points.
  const size_t spl = c.script.find("define curve ");
  ASSERT_NE(spl, std::string::npos);
  EXPECT_EQ(points_of_first(c.script.substr(spl), "define curve "), 22);
  EXPECT_NE(c.script.find("{                4                4                4 }"),
            std::string::npos);
}

void
keep_surface(int, void *cd, void *rec)
{
  static_cast<std::vector<IgesBSplSurfData> *>(cd)->push_back(
      *static_cast<IgesBSplSurfData *>(rec));
}

// Untrimmed surfaces stay in the intermediate model, so their patch is asked for directly: a
// cubic by quintic rational surface over part of its parameter ranges gives a 6 x 4 grid, the
// surface's v along the patch's u, each point the surface at its grid parameters.
TEST(IgesToZar, BSplineSurfaceBecomesAGridPatch)
{
  std::string p = "3,5,3,3,0,0,0,0,0,0.,0.,0.,0.,1.,1.,1.,1.,0.,0.,0.,0.,1.,2.,3.,3.,3.,3.";
  for (int k = 0; k < 24; ++k)
    p += k % 5 == 2 ? ",2." : ",1.";
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 3; ++i)
      p += "," + std::to_string(i) + "," + std::to_string(2 * j) + "," +
           std::to_string((i - 1.5) * (j - 2.5));
  p += ",0.25,1.,0.5,3.;";
  FILE *f = stream_of(iges_text({{128, p}}));
  std::vector<IgesBSplSurfData> got;
  IgesResetReader();
  IgesRegisterHandler(128, keep_surface, &got);
  igesFileData file{};
  read_all(f, &file);
  IgesFreeFileData(&file);
  IgesResetReader();
  std::fclose(f);
  ASSERT_EQ(got.size(), 1u);
  const IgesBSplSurfData &d = got[0];
  ASSERT_EQ(d.k1, 3);
  ASSERT_EQ(d.k2, 5);

  const OdcObject patch = IgesBSplSurfPatch(d, "S");
  ASSERT_NE(patch, 0u);
  const auto &rec = static_cast<SplPatchRec *>(OdcObjectInstance(patch))->spl;
  EXPECT_EQ(rec.num_u, 6);
  EXPECT_EQ(rec.num_v, 4);
  ASSERT_EQ(rec.num_coord, 24);
  for (int b = 0; b < 4; ++b)
    for (int a = 0; a < 6; ++a) {
      double x, y, z;
      d.evaluate(&d, 0.25 + b * 0.75 / 3, 0.5 + a * 2.5 / 5, &x, &y, &z);
      const GeoCoord &g = rec.coord_list[b * 6 + a];
      EXPECT_NEAR(g.x, x, 1e-5) << a << " " << b;
      EXPECT_NEAR(g.y, y, 1e-5) << a << " " << b;
      EXPECT_NEAR(g.z, z, 1e-5) << a << " " << b;
    }
  OdcSendMsg(patch, "free", 0, 0, 0, 0, 0, 0);

  // A single row of control points in either direction gives no patch.
  for (const auto &[k1, k2] : {std::pair{0, 5}, std::pair{3, 0}}) {
    IgesBSplSurfData flat = d;
    flat.k1 = k1;
    flat.k2 = k2;
    EXPECT_EQ(IgesBSplSurfPatch(flat, "S"), 0u);
  }
}

TEST(IgesToZar, SolidsGiveOnePatchPerOuterLoop)
{
  // A tetrahedron of four one-loop triangular faces: four patches.
  const std::vector<Coord> tv = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  const std::vector<std::pair<int, int>> te = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  const Converted tet =
      convert_text(iges_text(solid(tv, te, {{{1, 4, 2}}, {{1, 5, 3}}, {{2, 6, 3}}, {{4, 6, 5}}})));
  EXPECT_NE(tet.echo.find("Model has 1 volumes\n"), std::string::npos) << tet.echo;
  EXPECT_EQ(patches_of(tet.script), 4) << tet.echo;
  EXPECT_EQ(count_of(tet.script, "define line "), 6);
  EXPECT_EQ(count_of(tet.script, "define point "), 4);

  // A square face with a triangular hole: one patch and the hole reported.
  const std::vector<Coord> hv = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                                 {2, 2, 0}, {6, 2, 0},  {2, 6, 0}};
  const std::vector<std::pair<int, int>> he = {{1, 2}, {2, 3}, {3, 4}, {4, 1},
                                               {5, 6}, {6, 7}, {7, 5}};
  const std::vector<Entity> holed = solid(hv, he, {{{1, 2, 3, 4}, {5, 6, 7}}});
  const Converted h = convert_text(iges_text(holed));
  EXPECT_EQ(patches_of(h.script), 1) << h.echo;
  const int face_de = int(2 * (holed.size() - 3) + 1);
  EXPECT_NE(h.echo.find("face " + std::to_string(face_de) + ": 1 inner loop(s) not patched\n"),
            std::string::npos)
      << h.echo;
  EXPECT_EQ(count_of(h.script, "define line "), 7); // the hole's edges stay

  // A hexagonal face: its six curves and no patch.
  std::vector<Coord> xv;
  for (int i = 0; i < 6; ++i)
    xv.push_back({10 * std::cos(i * M_PI / 3), 10 * std::sin(i * M_PI / 3), 0});
  const std::vector<std::pair<int, int>> xe = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}};
  const Converted x = convert_text(iges_text(solid(xv, xe, {{{1, 2, 3, 4, 5, 6}}})));
  EXPECT_NE(x.echo.find("6 edges in loop.\nExtracting curves of surface.\n"), std::string::npos)
      << x.echo;
  EXPECT_EQ(patches_of(x.script), 0);
  EXPECT_EQ(count_of(x.script, "define line "), 6);

  // A loop member naming an edge outside its list: the member is skipped, no patch.
  std::vector<Entity> bad = solid(tv, te, {{{1, 4, 9}}});
  const Converted b = convert_text(iges_text(bad));
  EXPECT_EQ(patches_of(b.script), 0);
  EXPECT_NE(b.echo.find("member 3 names an edge outside its list"), std::string::npos) << b.echo;
  EXPECT_NE(b.echo.find(": no patch, a member has no curve"), std::string::npos) << b.echo;
}

// Two tetrahedra sharing a face, a material table between them: in a file of the ANSYS system
// the second solid takes material 7 and their common face becomes an interior patch; in any
// other file, also the one read next, the table is not read and the face is one exterior patch.
TEST(IgesToZar, MaterialTablesOfAnsysFilesOnly)
{
  const std::vector<std::pair<int, int>> te = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  const std::vector<std::vector<std::vector<int>>> tf = {
      {{1, 4, 2}}, {{1, 5, 3}}, {{2, 6, 3}}, {{4, 6, 5}}};
  std::vector<Entity> ents = solid({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}}, te, tf);
  ents.push_back({322, "5HMATER,5004,2,1,1,1,3,2,1,1,7;", 1});
  const std::vector<Entity> b =
      solid({{10, 10, 10}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}}, te, tf, ents.size());
  ents.insert(ents.end(), b.begin(), b.end());
  const std::string ansys = ",,4Hsend,8Hfile.igs,5HANSYS,4Hprep,32,38,6,308,15,4Hprod,1.,2,"
                            "2HMM,1,0.01,8H20240101,0.001,100.,4Hauth,3Horg,11,0,8H20240101;";
  const Converted a = convert_text(iges_text(ents, ansys));
  EXPECT_EQ(patches_of(a.script), 8) << a.echo;
  EXPECT_EQ(count_of(a.script, "{ interior }"), 1) << a.script;
  const Converted plain = convert_text(iges_text(ents));
  EXPECT_EQ(patches_of(plain.script), 7) << plain.echo;
  EXPECT_EQ(count_of(plain.script, "{ interior }"), 0);
}

TEST(IgesToZar, TrimmedSurfacesNeedThreeOrFourCurves)
{
  // Trimmed surfaces: a composite of four lines, then one of five; the parameter-space
  // composite (BPTR) of the first never reaches the output.
  const std::vector<Entity> ents = {
      {110, "0.,0.,0.,10.,0.,0.;"},             // 1
      {110, "10.,0.,0.,10.,10.,0.;"},           // 3
      {110, "10.,10.,0.,0.,10.,0.;"},           // 5
      {110, "0.,10.,0.,0.,0.,0.;"},             // 7
      {102, "4,1,3,5,7;"},                      // 9
      {110, "0.,0.,0.,1.,0.,0.;", 0, 0, 10500}, // 11: parameter space
      {110, "1.,0.,0.,1.,1.,0.;"},              // 13: parameter space by the curve on surface only
      {110, "1.,1.,0.,0.,1.,0.;"},              // 15
      {110, "0.,1.,0.,0.,0.,0.;"},              // 17
      {102, "4,11,13,15,17;"},                  // 19
      {142, "0,0,19,9,2;"},                     // 21
      {144, "0,1,0,21;"},                       // 23
      {110, "0.,0.,5.,3.,0.,5.;"},              // 25
      {102, "5,1,3,5,7,25;"},                   // 27
      {142, "0,0,0,27,2;"},                     // 29
      {144, "0,1,0,29;"},                       // 31
  };
  const Converted c = convert_text(iges_text(ents));
  EXPECT_NE(c.echo.find("Currently can only deal with 3 or 4 edges ona surface\n"),
            std::string::npos)
      << c.echo;
  EXPECT_NE(c.echo.find("Model has 2 additional faces \n"), std::string::npos);
  EXPECT_EQ(patches_of(c.script), 1);
  EXPECT_EQ(count_of(c.script, "define line "), 5) << c.script;
  for (const Coord &p : coords_of(c.script))
    EXPECT_FALSE(p.x > 0 && p.x < 1.5 && p.y > 0 && p.y < 1.5 && p.z == 0) << p.x << " " << p.y;
}

TEST(IgesToZar, DamagedFilesAreRefusedOrReported)
{
  // A terminate record that disagrees with the sections: refused, no script.
  std::string text = iges_text({{116, "1.,2.,3.,0;"}});
  const size_t t = text.rfind("S      1G      ");
  ASSERT_NE(t, std::string::npos);
  text[t + 15] = '3';
  const Converted c = convert_text(text);
  EXPECT_EQ(c.ok, 0);
  EXPECT_TRUE(c.script.empty());
  EXPECT_NE(c.echo.find("IGES file refused: its terminate record gives 3 G lines"),
            std::string::npos)
      << c.echo;
  // An empty file and a file of noise give the version line only.
  for (const std::string &junk :
       {std::string(), std::string(5000, '\x01'), std::string("P") + std::string(400, '9')}) {
    const Converted j = convert_text(junk);
    EXPECT_EQ(j.script.rfind("configure version ", 0), 0u);
    EXPECT_EQ(count_of(j.script, "define "), 0);
  }
}

// --- Files written by other programs.

const struct RealCase {
  const char *name;
  int patches, curves, points;
} kRealCases[] = {
    // Untrimmed surfaces only: nothing reaches the output.
    {"BUC50025.igs", 0, 0, 0},
    // A drawing: 38 arcs and 8 lines, no points of their own.
    {"Disc.igs", 0, 46, 0},
    // A torus whose boundaries are no composite curves.
    {"OCC26138_Torus.igs", 0, 0, 0},
    // Cone: three trimmed faces; the two halves of the side are bounded by 3 curves (one of
    // them at the apex), the cap by two half circles.
    {"OCC8842_cone_CATIA.igs", 2, 5, 0},
    // Cone as a solid: the side face of three edges (circle, seam, seam), the cap of one.
    {"OCC8842_cone_Ideas.igs", 1, 4, 3},
    // Cylinder: the side is two trimmed surfaces of revolution, each bounded by a composite
    // of four (half circle, line, half circle, line); each cap is a trimmed plane bounded by
    // two half circles.
    {"OCC8842_cylinder_CATIA.igs", 2, 7, 0},
    // Cylinder as a solid: one side face whose loop has four edges (the end circles, each one
    // closed edge, and the seam twice); each cap face's loop is one closed circle.
    {"OCC8842_cylinder_Ideas.igs", 1, 5, 4},
    // Damaged on purpose: refused.
    {"bad_header.igs", 0, 0, 0},
    {"bug23171_tube_surf.igs", 2, 9, 4},
    {"bug23591_VZ-387.igs", 0, 5, 5},
    {"bug24012_face.igs", 1, 4, 4},
    {"bug24012_line.igs", 0, 1, 2},
    {"bug27069_points-with-comments.igs", 0, 0, 3},
};

// A mark that grows with the objects alive: the largest handle of many new objects (the
// free slots of the object table are taken first).
OdcObject
live_objects_mark()
{
  std::vector<OdcObject> probes(20000);
  OdcObject top = 0;
  for (OdcObject &p : probes)
    top = std::max(top, p = OdcNewObject(8));
  for (OdcObject p : probes)
    OdcFreeObject(p);
  return top;
}

size_t
heap_bytes()
{
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return 0;
#endif
}

bool
have_real_files()
{
  return std::filesystem::exists(real_path("bug24012_line.igs"));
}

// The largest coordinate the file's global section allows, 0 when it gives none.
double
max_coordinate_of(const char *name)
{
  FILE *f = std::fopen(real_path(name).c_str(), "rb");
  igesFileData file{};
  read_all(f, &file);
  std::fclose(f);
  const double m = file.max_coordinate;
  IgesFreeFileData(&file);
  return m;
}

TEST(IgesToZarRealFiles, CountsBoxesAndRepeatedImports)
{
  if (!have_real_files())
    GTEST_SKIP() << "no files of other programs beside the checkout";
  for (const RealCase &rc : kRealCases) {
    SCOPED_TRACE(rc.name);
    const Converted first = convert_file(rc.name);
    EXPECT_EQ(patches_of(first.script), rc.patches) << first.echo;
    EXPECT_EQ(curves_of(first.script), rc.curves);
    EXPECT_EQ(count_of(first.script, "define point "), rc.points);
    // The hand-edited file's header gives a largest coordinate below its own points.
    const double box = std::strcmp(rc.name, "bug27069_points-with-comments.igs") == 0
                           ? 0.0
                           : max_coordinate_of(rc.name);
    for (const Coord &p : coords_of(first.script)) {
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      if (box > 0) {
        const double lim = box * (1 + 1e-6);
        EXPECT_TRUE(std::fabs(p.x) <= lim && std::fabs(p.y) <= lim && std::fabs(p.z) <= lim)
            << p.x << " " << p.y << " " << p.z;
      }
    }
    // Nine more imports: the same script, no object left behind and no growth of the heap.
    convert_file(rc.name);
    const OdcObject live = live_objects_mark();
    const size_t heap = heap_bytes();
    for (int i = 0; i < 8; ++i) {
      const Converted again = convert_file(rc.name);
      ASSERT_EQ(again.script, first.script);
    }
    EXPECT_EQ(live_objects_mark(), live);
    EXPECT_EQ(heap_bytes(), heap);
  }
}

TEST(IgesToZarRealFiles, TrimmedFaceAndCylinderEdges)
{
  if (!have_real_files())
    GTEST_SKIP() << "no files of other programs beside the checkout";
  const Converted face = convert_file("bug24012_face.igs");
  EXPECT_EQ(patches_of(face.script), 1);
  EXPECT_EQ(count_of(face.script, "define curve "), 4);
  EXPECT_EQ(count_of(face.script, "define line "), 0); // the unit square of (u, v) lines
  // The circular edges of both cylinders lie on their radius 25 about the y axis (Ideas) or
  // 50 about the x axis (CATIA, whose half circles carry rounding noise). An arc's line gives
  // its start, its end or a second point, and its centre. The half circles' second point is a
  // sample of the arc, on the circle to float rounding. The full circles' second point is the
  // arc at a quarter, between two of its samples h = 2 pi / 31 apart and far from its ends,
  // where the interpolating cubic lies within r h^4 / 384 = 4.4e-6 r of the circle (2.5e-6 r
  // at the quarter; the spline's free ends take its end segments up to 2e-3 r off).
  const struct {
    const char *name;
    int axis;
    double radius, tol;
  } cyl[] = {{"OCC8842_cylinder_Ideas.igs", 1, 25.0, 4e-6},
             {"OCC8842_cylinder_CATIA.igs", 0, 50.0, 1e-6}};
  for (const auto &cy : cyl) {
    SCOPED_TRACE(cy.name);
    const Converted c = convert_file(cy.name);
    int arcs = 0;
    std::stringstream in(c.script);
    for (std::string line; std::getline(in, line);) {
      const std::vector<Coord> t = triples_of(line);
      if (t.size() != 3)
        continue;
      const Coord &ctr = t[2];
      for (int i = 0; i < 2; ++i) {
        const double r = std::hypot(t[i].x - ctr.x, std::hypot(t[i].y - ctr.y, t[i].z - ctr.z));
        EXPECT_NEAR(r, cy.radius, cy.tol * cy.radius);
      }
      EXPECT_NEAR(cy.axis == 1 ? std::hypot(ctr.x, ctr.z) : std::hypot(ctr.y, ctr.z), 0.0, 1e-5);
      ++arcs;
    }
    EXPECT_GE(arcs, 2);
  }
}

// The model boxes another IGES reader (Gmsh 4.8.4, with tight boxes of its shapes) gives the
// files: xmin, ymin, zmin, xmax, ymax, zmax, as its Printf wrote them. Computing the last box
// takes Gmsh a minute, so the boxes are kept here; IGES_GMSH_BOXES=1 has the test run Gmsh on
// every file again and compare (with scripts/setup.sh gmsh installing it).
struct FrozenBox {
  const char *name;
  double box[6];
};
constexpr FrozenBox kGmshBoxes[] = {
    {"Disc.igs", {-612.316328, -713.082414, -0.01, -500.716328, -601.482414, 0.01}},
    {"OCC8842_cone_CATIA.igs",
     {-60.0109946, -60.0109946, -70.0144522, 60.0109946, 60.0109946, 80.0144522}},
    {"OCC8842_cylinder_CATIA.igs", {-0.01, -50, -50, 100.01, 50, 50}},
    {"OCC8842_cylinder_Ideas.igs",
     {-25.0517157, -75.0517157, -25.0517157, 25.0517157, 75.0517157, 25.0517157}},
    {"bug23171_tube_surf.igs",
     {1724.91637, 205.945862, -94.0541378, 3075.68363, 394.054138, 94.0541378}},
    {"bug23591_VZ-387.igs",
     {-14369.5764, 1628.89858, 3261.36458, -13393.7067, 1877.19833, 4646.68758}},
    {"bug24012_face.igs", {1.73699393, 2.85953368, 4.82843839, 11.2343611, 9.14046632, 15.1404663}},
    {"bug24012_line.igs", {3.6769911, 2, 6, 7.32402014, 10.4609105, 14}},
};

// The box Gmsh computes of a file now; empty when it is not installed or gives none.
std::vector<double>
gmsh_box(const char *name)
{
  const char *const dirs[] = {"/usr/bin/gmsh", "/usr/local/bin/gmsh"};
  std::string gmsh;
  for (const char *d : dirs)
    if (access(d, X_OK) == 0)
      gmsh = d;
  if (gmsh.empty())
    return {};
  char dir[] = "/tmp/iges_gmsh_XXXXXX";
  if (!mkdtemp(dir))
    return {};
  const std::string geo = std::string(dir) + "/box.geo", log = std::string(dir) + "/log";
  {
    std::ofstream g(geo);
    g << "Geometry.OCCBoundsUseStl = 1;\nMerge \"" << real_path(name) << "\";\n"
      << "Printf(\"BBOX %.9g %.9g %.9g %.9g %.9g %.9g\", General.MinX, General.MinY, "
         "General.MinZ, General.MaxX, General.MaxY, General.MaxZ);\n";
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  std::vector<std::string> args = {gmsh, "-0", "-nopopup", geo};
  std::vector<char *> argv;
  for (std::string &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, gmsh.c_str(), &fa, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&fa);
  std::ifstream in(log);
  std::vector<double> box;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("BBOX ");
    if (at == std::string::npos)
      continue;
    std::stringstream v(line.substr(at + 5));
    for (double x; v >> x;)
      box.push_back(x);
  }
  std::filesystem::remove_all(dir);
  return box.size() == 6 ? box : std::vector<double>{};
}

// The script read back as a model (the way the import opens it), and samples of every item:
// points, 65 points along each curve, 9 x 9 on each patch. Empty when the script does not
// read.
struct ReadBack {
  int ok = 0;
  int items = 0;
  std::vector<Coord> samples;
};

ReadBack
read_back(const std::string &script)
{
  ReadBack r;
  char path[] = "/tmp/iges_back_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0)
    return r;
  if (write(fd, script.data(), script.size()) != ssize_t(script.size())) {
    close(fd);
    return r;
  }
  close(fd);
  const OdcObject model = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  ZarModelRec rec{model, 0, 0, 0};
  {
    testecho::Capture quiet;
    model_from_file = 1;
    ZarStartRead(model);
    r.ok = ParseFile(path, &rec);
    ZarEndRead();
    model_from_file = 0;
  }
  std::remove(path);
  auto *items = reinterpret_cast<OdcObject *>(OdcSendMsg(model, "itemList", 0, 0, 0, 0, 0, 0));
  auto is = [](OdcObject o, OdcClass c) {
    return OdcSendMsg(o, "isKindOf", OdcPtrToArg(c), 0, 0, 0, 0, 0) != 0;
  };
  for (OdcObject *it = items; it && *it; ++it) {
    ++r.items;
    GeoCoord p{};
    if (is(*it, PointClass)) {
      OdcSendMsg(*it, "location", OdcPtrToArg(&p), 0, 0, 0, 0, 0);
      r.samples.push_back({p.x, p.y, p.z});
    } else if (is(*it, LineClass) || is(*it, SplCrvClass)) {
      for (int k = 0; k <= 64; ++k) {
        float u = float(k) / 64;
        OdcSendMsg(*it, "evaluate", OdcPtrToArg(&u), OdcPtrToArg(&p), 0, 0, 0, 0);
        r.samples.push_back({p.x, p.y, p.z});
      }
    } else {
      // A triangular patch lives on u + v <= 1.
      const bool tri = is(*it, BzaPatchClass);
      for (int a = 0; a <= 8; ++a)
        for (int b = 0; b <= (tri ? 8 - a : 8); ++b) {
          float u = float(a) / 8, v = float(b) / 8;
          OdcSendMsg(*it, "evaluate", OdcPtrToArg(&u), OdcPtrToArg(&v), OdcPtrToArg(&p), 0, 0, 0);
          r.samples.push_back({p.x, p.y, p.z});
        }
    }
  }
  if (items)
    utl_free(items);
  OdcSendMsg(model, "free", 0, 0, 0, 0, 0, 0);
  return r;
}

// The script of each file reads back whole, and the box of its items agrees with Gmsh's box of
// the same file within 2 % of its diagonal, for the files whose geometry reaches the output
// (untrimmed surfaces and surfaces bounded otherwise than by 3 or 4 curves do not; the
// bounded surface's boundary curves do, and span the box of that surface). Gmsh
// reads only the first of the three points of the file with comments after its records. The
// solid cone is left out: its side face is bounded by its whole base circle and its seam twice,
// and a triangular patch takes each side as one cubic through four points, here the circle at
// 0, 120, 240 and 360 degrees; that cubic runs up to 0.125 of the radius outside the circle
// (0.1 at the 9 x 9 samples) and 0.31 inside it.
TEST(IgesToZarRealFiles, ScriptsReadBackInsideTheBoxOfAnotherReader)
{
  if (!have_real_files())
    GTEST_SKIP() << "no files of other programs beside the checkout";
  for (const RealCase &rc : kRealCases) {
    SCOPED_TRACE(rc.name);
    const Converted c = convert_file(rc.name);
    const ReadBack back = read_back(c.script);
    EXPECT_EQ(back.ok, 1);
    EXPECT_EQ(back.items,
              patches_of(c.script) + curves_of(c.script) + count_of(c.script, "define point "));
    for (const Coord &p : back.samples)
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  const bool rerun = std::getenv("IGES_GMSH_BOXES") != nullptr;
  for (const FrozenBox &fb : kGmshBoxes) {
    const char *name = fb.name;
    SCOPED_TRACE(name);
    const std::vector<double> ref(fb.box, fb.box + 6);
    if (rerun) {
      const std::vector<double> now = gmsh_box(name);
      ASSERT_EQ(now.size(), 6u) << "Gmsh gives no box (is it installed?)";
      for (size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(now[k], ref[k], 1e-6 * std::max(1.0, std::fabs(ref[k]))) << "value " << k;
    }
    const ReadBack back = read_back(convert_file(name).script);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const Coord &p : back.samples) {
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], v[k]);
        hi[k] = std::max(hi[k], v[k]);
      }
    }
    const double diag =
        std::sqrt((ref[3] - ref[0]) * (ref[3] - ref[0]) + (ref[4] - ref[1]) * (ref[4] - ref[1]) +
                  (ref[5] - ref[2]) * (ref[5] - ref[2]));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], ref[size_t(k)], 0.02 * diag) << "axis " << k;
      EXPECT_NEAR(hi[k], ref[size_t(k) + 3], 0.02 * diag) << "axis " << k;
    }
  }
}

// Frozen scripts of three files: a trimmed B-spline face, and the cylinder from two writers.
// IGES_WRITE_GOLDEN=1 writes them anew (review the difference before committing it).
TEST(IgesToZarRealFiles, GoldenScripts)
{
  if (!have_real_files())
    GTEST_SKIP() << "no files of other programs beside the checkout";
  for (const char *name :
       {"bug24012_face.igs", "OCC8842_cylinder_CATIA.igs", "OCC8842_cylinder_Ideas.igs"}) {
    SCOPED_TRACE(name);
    const std::string golden = std::string(ZR_IGES_TEST_DATA) + "/" + name + ".mod";
    const Converted c = convert_file(name);
    if (std::getenv("IGES_WRITE_GOLDEN")) {
      std::ofstream(golden, std::ios::binary) << c.script;
      continue;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(c.script, want.str());
    EXPECT_EQ(convert_file(name).script, c.script);
  }
}

} // namespace
