// The geometry file read into a five-level model: the two header forms and retained faces,
// refused kinds, the vertices of spline and Bezier patches, the model box, interface faces
// splitting a block, files cut short anywhere, and names and lines beyond the format.

#include "Gbl/gbl_readgeom.h"
#include "Gbl/test/gbl_tul_fixture.h"

#include "Err/err_pckg.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_group.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Trn/Trn.h"
#include "Trn/test/trn_fem_fixture.h"
#include "Utl/test/echo_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace {

int
retain_of(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_face(GET_RETAIN, red_hier_arg(f->a_ptr), 0, 0, 0)));
}

void
expect_consistent()
{
  EXPECT_EQ(red_check_report(), "");
  if (red_hier_model(GEO_MODEL)) {
    EXPECT_EQ(red_hier_report(), "");
  }
}

bool
reported(const std::string &tag)
{
  for (const std::string &r : gbl_tul_reports())
    if (r.find(tag) != std::string::npos)
      return true;
  return false;
}

// The corners of the geometry-level vertices, sorted.
std::vector<std::vector<float>>
geo_points()
{
  std::vector<std::vector<float>> out;
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    const GeoPoint p = gbl_vertex_xyz(v);
    out.push_back({p.x, p.y, p.z});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Six times the volume each geometry-level region encloses, the free region first.
std::vector<double> region_vol6();

using GblReadGeom = GblTul;

// With "Version_3" every header has a retain flag and the retained faces form a new group;
// without it headers are two items and nothing is retained.
TEST_F(GblReadGeom, HeaderFormsAndRetainedFaces)
{
  struct Case {
    bool v3;
    std::vector<int> retain; // per cube face
    int groups;
  };
  const std::vector<Case> cases = {
      {true, {0, 1, 0, 0, 1, 0}, 1},
      {true, {0, 0, 0, 0, 0, 0}, 0},
      {false, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.v3 ? "version 3" : "older form");
    restart();
    std::string text = c.v3 ? "0.001 Version_3\n" : "0.001\n";
    const std::vector<RedBlockFace> faces = red_block_faces(RedBlock::Cube);
    for (size_t i = 0; i < faces.size(); i++)
      text += gbl_tul_planar("f" + std::to_string(i), 1, faces[i].corners, c.v3 ? c.retain[i] : -1);
    text += "END  -1\n";
    ASSERT_EQ(gbl_tul_read_geom(text), 1);
    expect_consistent();
    const std::vector<Face *> geo = red_hier_faces(GEO_MODEL);
    ASSERT_EQ(geo.size(), 6u);
    int retained = 0;
    for (Face *f : geo)
      retained += retain_of(f);
    int want = 0;
    for (int r : c.retain)
      want += r;
    EXPECT_EQ(retained, want);
    int num = 0;
    gas_GetNumGroup(&num);
    ASSERT_EQ(num, c.groups);
    if (!c.groups)
      continue;
    EXPECT_EQ(gbl_page_selection.active_group_num, 0);
    gasGroup g{};
    ASSERT_TRUE(gas_GetGroup(0, &g));
    EXPECT_STREQ(g.name, "group_1");
    ASSERT_EQ(g.handle->num_face, 2);
    for (int i = 0; i < 2; i++)
      EXPECT_EQ(retain_of(g.handle->faces[i]), 1);
    EXPECT_NE(g.handle->faces[0], g.handle->faces[1]);
  }
}

TEST_F(GblReadGeom, KindsOutsideTheTableAreRefused)
{
  const std::vector<float> sq = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  struct Case {
    std::string text;
    std::string param;
    size_t faces_kept;
  };
  const std::vector<Case> cases = {
      {"0.001\nEND -1\n", "[  -1  ]", 0},
      {"0.001\nA 0\n4\n", "[  0  ]", 0},
      {"0.001\nA 11\n4\n", "[  11  ]", 0},
      {"0.001\n" + gbl_tul_planar("A", 1, sq) + "B 11\n", "[  11  ]", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    restart();
    ASSERT_EQ(gbl_tul_read_geom(c.text), 0);
    ASSERT_EQ(gbl_tul_reports().size(), 1u);
    const std::string &r = gbl_tul_reports().back();
    EXPECT_NE(r.find("GBL-I-RDGEOM_BADTYPE"), std::string::npos) << r;
    EXPECT_NE(r.find(c.param), std::string::npos) << r;
    EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), c.faces_kept);
    expect_consistent();
  }
}

// A flat 3 x 2 grid (x = i, y = j): the corners are always vertices, a listed border point
// becomes one, a listed inner point does not.
TEST_F(GblReadGeom, SplineBorderPointsBecomeVerticesWhenListed)
{
  struct Case {
    std::string pairs;
    std::vector<std::vector<float>> extra;
  };
  const std::vector<Case> cases = {
      {"0", {}},
      {"1\n1 2", {{1, 2, 0}}},
      {"2\n0 1 2 0", {{0, 1, 0}, {2, 0, 0}}},
      {"1\n1 1", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pairs);
    restart();
    std::ostringstream s;
    const std::string counts = c.pairs.substr(0, c.pairs.find('\n'));
    s << "0.001\nS 2\n3 2 " << counts << "\n";
    for (int j = 0; j <= 2; j++)
      for (int i = 0; i <= 3; i++)
        s << i << " " << j << " 0\n";
    if (c.pairs.find('\n') != std::string::npos)
      s << c.pairs.substr(c.pairs.find('\n') + 1) << "\n";
    s << "END -1\n";
    ASSERT_EQ(gbl_tul_read_geom(s.str()), 1);
    expect_consistent();
    std::vector<std::vector<float>> want = {{0, 0, 0}, {0, 2, 0}, {3, 0, 0}, {3, 2, 0}};
    want.insert(want.end(), c.extra.begin(), c.extra.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(geo_points(), want);
  }
}

// A flat Bezier triangle with point (r, k) of row k at (r/3, k/3, 0): corners 0, 3 and 9, and
// the listed border points; the centre 5 never.
TEST_F(GblReadGeom, BezierBorderPointsBecomeVerticesWhenListed)
{
  struct Case {
    std::vector<int> listed;
    size_t vertices;
    std::vector<float> expect_point;
  };
  const std::vector<Case> cases = {
      {{}, 3, {}},
      {{5, 1}, 4, {1.0f / 3, 0, 0}},
      {{2, 6, 8, 7, 4, 5}, 8, {0, 2.0f / 3, 0}},
  };
  for (const Case &c : cases) {
    restart();
    std::ostringstream s;
    s << "0.001\nT 3\n" << c.listed.size() << "\n";
    for (int k = 0; k <= 3; k++)
      for (int r = 0; r + k <= 3; r++)
        s << r / 3.0 << " " << k / 3.0 << " 0\n";
    for (int n : c.listed)
      s << n << "\n";
    s << "END -1\n";
    ASSERT_EQ(gbl_tul_read_geom(s.str()), 1);
    expect_consistent();
    const auto pts = geo_points();
    EXPECT_EQ(pts.size(), c.vertices);
    if (!c.expect_point.empty()) {
      bool found = false;
      for (const auto &p : pts)
        found = found || (std::fabs(p[0] - c.expect_point[0]) < 1e-5f &&
                          std::fabs(p[1] - c.expect_point[1]) < 1e-5f && p[2] == 0.0f);
      EXPECT_TRUE(found);
    }
  }
}

TEST_F(GblReadGeom, ModelBoxEnclosesThePoints)
{
  ASSERT_EQ(gbl_tul_read_geom("0.001\n" +
                              gbl_tul_planar("Q", 1, {0, 0, 0, 0, 1, 0, 2, 1, 0, 2, 0, 0}) +
                              "END -1\n"),
            1);
  red_setmodel(GEO_MODEL);
  float box[6] = {-9, -9, -9, -9, -9, -9};
  sas_geo_model(GET_GMODEL_BOX, red_hier_arg(red_hier_model(GEO_MODEL)->a_ptr), red_hier_arg(box),
                0, 0);
  const std::vector<float> got(box, box + 6), want = {0, 2, 0, 1, 0, 0};
  EXPECT_EQ(got, want);
}

// Ten exterior patches close the box [0, 2] x [0, 1] x [0, 1]; the interior patch at x = 1 splits
// it into two regions on every level.
TEST_F(GblReadGeom, InteriorPatchSplitsTheRegion)
{
  std::string text = gbl_tul_block_file(RedBlock::Box2x1x1Halves);
  text.insert(text.rfind("END"), gbl_tul_planar("mid", 4, {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1}));
  ASSERT_EQ(gbl_tul_read_geom(text), 1);
  expect_consistent();
  for (M_sub_type level : {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL})
    EXPECT_EQ(red_hier_regions(level).size(), 3u) << level; // the free region and two
  EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), 11u);

  // Each geometry-level region finds the subdomain region linked to it, a different one each;
  // a region of another level finds none; the current level stays.
  red_setmodel(SRG_MODEL);
  std::vector<Region *> seen;
  for (Region *g : red_hier_regions(GEO_MODEL)) {
    Region *d = nullptr;
    ASSERT_EQ(find_uppt_D_G(g, &d), 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), d), 0);
    seen.push_back(d);
    const std::vector<Region *> sdm = red_hier_regions(SDM_MODEL);
    EXPECT_NE(std::find(sdm.begin(), sdm.end(), d), sdm.end());
  }
  Region *d = reinterpret_cast<Region *>(1);
  EXPECT_EQ(find_uppt_D_G(red_hier_regions(MSH_MODEL).front(), &d), 0);
  EXPECT_EQ(d, nullptr);
  const std::vector<Region *> srg = red_hier_regions(SRG_MODEL);
  EXPECT_NE(std::find(srg.begin(), srg.end(), reinterpret_cast<Region *>(red_g_b(FIRST, REGION))),
            srg.end());
}

// Cut after any item, a cube file ends with "RDGEOM_EOF"; every record read whole is kept as a
// face and the model stays consistent.
TEST_F(GblReadGeom, FileCutShortAnywhere)
{
  const std::string text = gbl_tul_block_file(RedBlock::Cube);
  std::vector<size_t> ends; // the end of each item
  for (size_t i = 0; i < text.size(); i++)
    if (!isspace(static_cast<unsigned char>(text[i])) &&
        (i + 1 == text.size() || isspace(static_cast<unsigned char>(text[i + 1]))))
      ends.push_back(i + 1);
  // The tolerance, then per record its name, kind, count and 4 x 3 coordinates, then END -1.
  const size_t per_record = 3 + 12;
  ASSERT_EQ(ends.size(), 1 + 6 * per_record + 2);
  for (size_t k = 0; k + 2 < ends.size(); k++) {
    SCOPED_TRACE(k);
    restart();
    ASSERT_EQ(gbl_tul_read_geom(text.substr(0, ends[k])), 0);
    EXPECT_TRUE(reported("GBL-I-RDGEOM_EOF"));
    EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), k / per_record);
    expect_consistent();
  }
}

TEST_F(GblReadGeom, NamesAndLinesBeyondTheFormat)
{
  const std::vector<float> sq = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  const std::string n79(79, 'n'), n80(80, 'n');
  std::string out;
  ASSERT_EQ(gbl_tul_read_geom("0.001\n" + gbl_tul_planar(n79, 1, sq) + "END -1\n", &out), 1);
  EXPECT_EQ(out, "");

  restart();
  ASSERT_EQ(gbl_tul_read_geom("0.001\n" + gbl_tul_planar("A", 1, sq) + gbl_tul_planar(n80, 1, sq) +
                                  "END -1\n",
                              &out),
            0);
  EXPECT_EQ(out, "Error reading facet: " + n80 + "\n");
  EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), 1u);

  restart();
  const std::string line(255, ' ');
  ASSERT_EQ(gbl_tul_read_geom("0.001" + line + "\n" + gbl_tul_planar("A", 1, sq) + "END -1\n"), 0);
  EXPECT_TRUE(reported("GBL-I-RDGEOM_EOF"));
  EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), 0u);
  // 254 characters and the line end are within the format.
  restart();
  ASSERT_EQ(gbl_tul_read_geom("0.001" + std::string(249, ' ') + "\n" + gbl_tul_planar("A", 1, sq) +
                              "END -1\n"),
            1);
}

// A crack patch inside the solid becomes one three-dimensional crack with its closed front of
// three edges; so does a penny record, an embedded crack with a closed front of four edges. A
// penny outside any solid is refused after its body was read, and leaves no crack behind.
TEST_F(GblReadGeom, CrackPatchAndPennyBecomeCracks)
{
  const std::vector<float> crack = {0.5f, 0.2f, 0.2f, 0.5f, 0.2f, 0.8f, 0.5f, 0.6f, 0.5f};
  const std::string penny =
      "penny 10\n0.5 0.5 0.5\n0.5 0.3 0.5\n0.5 0.5 0.7\n0.5 0.7 0.5\n0.5 0.5 0.3\n";
  struct Case {
    std::string record;
    int front_edges;
  };
  for (const Case &c : {Case{gbl_tul_planar("crk", 7, crack), 3}, Case{penny, 4}}) {
    SCOPED_TRACE(c.record);
    restart();
    std::string text = gbl_tul_block_file(RedBlock::Cube);
    text.insert(text.rfind("END"), c.record);
    std::string out;
    ASSERT_EQ(gbl_tul_read_geom(text, &out), 1) << out;
    expect_consistent();
    int n = 0;
    EXPECT_EQ(gas_GetNumCRKs(&n), 1);
    OdcObject crk = 0;
    ASSERT_EQ(gas_GetCRK(gas_GetFirst(), &crk), gasTrue);
    EXPECT_EQ(OdcSendMsg(crk, "typeOf", 0, 0, 0, 0, 0, 0), 1u);
    EXPECT_EQ(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0), 1u);
    int n_edges = 0;
    OdcSendMsg(crk, "getNumCrkFrntEdges", 0, OdcPtrToArg(&n_edges), 0, 0, 0, 0);
    EXPECT_EQ(n_edges, c.front_edges);
    EXPECT_EQ(OdcSendMsg(crk, "closedFront", 0, 0, 0, 0, 0, 0), 1u);
    EXPECT_EQ(OdcSendMsg(crk, "isCrackValid", 0, 0, 0, 0, 0, 0), 1u);
  }

  // A penny crack as the first record: the model box starts from its rim; there is no solid
  // to hold it.
  restart();
  std::string out;
  ASSERT_EQ(gbl_tul_read_geom("0.001\n" + penny + "END -1\n", &out), 0);
  EXPECT_NE(out.find("Error reading facet: penny\n"), std::string::npos) << out;
  EXPECT_FALSE(reported("RDGEOM"));
  int n = -1;
  EXPECT_EQ(gas_GetNumCRKs(&n), 0);
}

// Groups made without a dialog take the next default name and become active; a face added
// twice is kept once and brings its crack mate.
TEST_F(GblReadGeom, NewGroupsAndFacesWithTheirMates)
{
  ASSERT_EQ(
      gbl_tul_read_geom("0.001\n" + gbl_tul_planar("a", 1, {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}) +
                        gbl_tul_planar("b", 1, {3, 0, 0, 3, 1, 0, 4, 1, 0, 4, 0, 0}) +
                        gbl_tul_planar("c", 1, {6, 0, 0, 6, 1, 0, 7, 1, 0, 7, 0, 0}) + "END -1\n"),
      1);
  const std::vector<Face *> f = red_hier_faces(GEO_MODEL);
  ASSERT_EQ(f.size(), 3u);
  sas_SetMateFace(f[0], f[1]);
  sas_SetMateFace(f[1], f[0]);
  gbl_new_group();
  gbl_new_group();
  EXPECT_EQ(gbl_page_selection.active_group_num, 1);
  char *name = nullptr;
  ASSERT_TRUE(gas_GetGroupName(1, &name));
  EXPECT_STREQ(name, "group_2");
  FaceData picked[3] = {{f[0], GEO}, {f[0], GEO}, {f[2], GEO}};
  gblFaceCollection col{3, picked};
  gbl_add_face_group(&col);
  gasGroup g{};
  ASSERT_TRUE(gas_GetGroup(1, &g));
  ASSERT_EQ(g.handle->num_face, 3);
  EXPECT_EQ(std::vector<Face *>(g.handle->faces, g.handle->faces + 3),
            (std::vector<Face *>{f[0], f[1], f[2]}));
  ASSERT_TRUE(gas_GetGroup(0, &g));
  EXPECT_EQ(g.handle->num_face, 0);
}

} // namespace

namespace {

// The boundary of a block of hexahedra, written by the finite-element translator as spline
// patches, reads as the same model as the block's faces written by hand as planar patches, its
// solid enclosed the same way.
TEST_F(GblReadGeom, TranslatorFileReadsAsItsHandWrittenTwin)
{
  struct Case {
    int nx;
    RedBlock twin;
  };
  for (const Case &c : {Case{1, RedBlock::Cube}, Case{2, RedBlock::Box2x1x1Halves}}) {
    SCOPED_TRACE(c.nx);
    restart();
    ASSERT_EQ(gbl_tul_read_geom(gbl_tul_block_file(c.twin)), 1);
    const auto points = geo_points();
    const std::vector<double> vol6 = region_vol6();
    const size_t faces = red_hier_faces(GEO_MODEL).size();
    const size_t edges = red_hier_edges(GEO_MODEL).size();

    restart();
    TrnFem fem(trn_hex_block(c.nx, 1, 1));
    const std::string path = gbl_tul_path("shell.dat");
    {
      testecho::Capture quiet;
      ASSERT_EQ(Trn_ConnToShell(fem.get(), path.c_str()), 1);
    }
    const std::string text = gbl_tul_read(path);
    std::remove(path.c_str());
    EXPECT_NE(text.substr(0, text.find('\n')).find(" Version_3"), std::string::npos);
    ASSERT_EQ(gbl_tul_read_geom(text), 1);
    expect_consistent();
    EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), faces);
    EXPECT_EQ(red_hier_edges(GEO_MODEL).size(), edges);
    EXPECT_EQ(red_hier_regions(GEO_MODEL).size(), 2u);
    EXPECT_EQ(geo_points(), points);
    const std::vector<double> got = region_vol6();
    ASSERT_EQ(got.size(), vol6.size());
    for (size_t r = 0; r < got.size(); r++)
      EXPECT_NEAR(got[r], vol6[r], 1e-4) << r;
  }
}

// Geometry files written by the modeler (a box as a solid and as a thin shell; a solid of
// spline and Bezier patches in nested groups; a box swept from one face) read into one closed
// region on every level, enclosing the solid the right way round.
TEST_F(GblReadGeom, ModelerFilesReadIntoOneClosedRegion)
{
  for (const char *name :
       {"box_solid.dat", "box_shell.dat", "mixed_solid.dat", "swept_box_solid.dat"}) {
    SCOPED_TRACE(name);
    restart();
    const std::string text = gbl_tul_read(std::string(GBL_MODELER_FILES) + "/" + name);
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(gbl_tul_read_geom(text), 1);
    expect_consistent();
    for (M_sub_type level : {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL})
      EXPECT_EQ(red_hier_regions(level).size(), 2u) << level; // the free region and the solid
    EXPECT_GE(red_hier_faces(GEO_MODEL).size(), 6u);
    // The solid the right way round, whichever way the file lists its faces.
    const std::vector<double> vol6 = region_vol6();
    ASSERT_EQ(vol6.size(), 2u);
    EXPECT_LT(vol6[0], 0);
    EXPECT_NEAR(vol6[1], -vol6[0], 1e-6 * std::fabs(vol6[0]));
  }
}

} // namespace

// Points merge within the tolerance: one that is no finite number, or negative, is refused
// before any record is read.
TEST_F(GblReadGeom, ToleranceNotANumberOrNegativeIsRefused)
{
  const std::vector<float> sq = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  for (const char *tol : {"nan", "-0.001", "inf", "-inf"}) {
    SCOPED_TRACE(tol);
    restart();
    std::string out;
    EXPECT_EQ(
        gbl_tul_read_geom(std::string(tol) + "\n" + gbl_tul_planar("A", 1, sq) + "END -1\n", &out),
        0);
    EXPECT_NE(out.find("Error reading the tolerance: "), std::string::npos) << out;
    EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), 0u);
  }
  restart();
  EXPECT_EQ(gbl_tul_read_geom("0\n" + gbl_tul_planar("A", 1, sq) + "END -1\n"), 1);
}

// The edges where the faces read close no solid: none of a closed block, every edge of a lone
// square.
TEST_F(GblReadGeom, OpenEdgesAreThoseOfOneFace)
{
  ASSERT_EQ(gbl_tul_read_geom(gbl_tul_block_file(RedBlock::Cube)), 1);
  Edge *edges[8] = {};
  EXPECT_EQ(gbl_chk_open_edges(edges, 8), 0);
  restart();
  const std::vector<float> sq = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  ASSERT_EQ(gbl_tul_read_geom("0.001\n" + gbl_tul_planar("A", 1, sq) + "END -1\n"), 1);
  EXPECT_EQ(gbl_chk_open_edges(edges, 2), 4);
  EXPECT_NE(edges[0], nullptr);
  EXPECT_NE(edges[1], nullptr);
}

namespace {

// One face record: planar (kinds 1, 4) corners, a spline (kind 2) grid of (nu + 1) x (nv + 1)
// points, i fastest, or a Bezier (kind 3) net of ten points; all as the kernel wants them, with
// the corners running clockwise seen from outside.
struct Patch {
  int kind;
  int nu, nv;
  std::vector<float> pts;
};

std::vector<float>
point_of(const std::vector<float> &pts, int k)
{
  return {pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]};
}

// The record as written the other way round: planar corners from the same first corner
// backwards, the spline grid transposed, the Bezier net mirrored across its point 0 and 5.
Patch
reversed(const Patch &p)
{
  Patch r = p;
  r.pts.clear();
  auto add = [&](const std::vector<float> &q) { r.pts.insert(r.pts.end(), q.begin(), q.end()); };
  const int n = static_cast<int>(p.pts.size() / 3);
  if (p.kind % 3 == 1) {
    add(point_of(p.pts, 0));
    for (int k = n - 1; k >= 1; k--)
      add(point_of(p.pts, k));
  } else if (p.kind % 3 == 2) {
    std::swap(r.nu, r.nv);
    for (int j = 0; j <= r.nv; j++)
      for (int i = 0; i <= r.nu; i++)
        add(point_of(p.pts, (p.nu + 1) * i + j));
  } else {
    for (int k : {0, 4, 7, 9, 1, 5, 8, 2, 6, 3})
      add(point_of(p.pts, k));
  }
  return r;
}

std::string
file_of(const std::vector<Patch> &patches, bool reverse)
{
  std::ostringstream s;
  s << "0.0001\n";
  int k = 0;
  for (const Patch &given : patches) {
    const Patch p = reverse ? reversed(given) : given;
    s << "p" << k++ << " " << p.kind << "\n";
    if (p.kind % 3 == 1)
      s << p.pts.size() / 3 << "\n";
    else if (p.kind % 3 == 2)
      s << p.nu << " " << p.nv << " 0\n";
    else
      s << "0\n";
    for (size_t i = 0; i < p.pts.size(); i += 3)
      s << p.pts[i] << " " << p.pts[i + 1] << " " << p.pts[i + 2] << "\n";
  }
  return s.str() + "END -1\n";
}

// Six times the volume each geometry-level region's face uses enclose, the free region first:
// the corners of a use run as its loop uses' edge uses do. The free region's sum is minus the
// solid's volume when the solid is the right way round.
std::vector<double>
region_vol6()
{
  std::vector<double> out;
  for (Region *r : red_hier_regions(GEO_MODEL)) {
    double v = 0;
    Shell *s = r->rs_ptr;
    do {
      if (s && s->downptr == FACEUSE && s->dwn.sfu_ptr) {
        Faceuse *fu = s->dwn.sfu_ptr;
        do {
          Loopuse *lu = fu->fulu_ptr;
          do {
            if (lu && lu->downptr == EDGEUSE) {
              std::vector<GeoPoint> ring;
              Edgeuse *eu = lu->dwn.lueu_ptr;
              do {
                ring.push_back(gbl_vertex_xyz(eu->euvu_ptr->vuv_ptr));
                eu = eu->fwd.lueu_cw;
              } while (eu != lu->dwn.lueu_ptr);
              for (size_t i = 1; i + 1 < ring.size(); i++) {
                const GeoPoint &a = ring[0], &b = ring[i], &c = ring[i + 1];
                v += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                     double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                     double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
              }
            }
            lu = lu ? lu->fulu_next : nullptr;
          } while (lu && lu != fu->fulu_ptr);
          fu = fu->sfu_next;
        } while (fu != s->dwn.sfu_ptr);
      }
      s = s ? s->rs_next : nullptr;
    } while (s && s != r->rs_ptr);
    out.push_back(v);
  }
  return out;
}

// Entities per level and the geometry-level points and enclosed volumes: what must not differ
// between a file and its reversed twin.
struct ModelView {
  std::vector<size_t> counts;
  std::vector<std::vector<float>> points;
  std::vector<double> vol6;
};

ModelView
view()
{
  ModelView m;
  for (M_sub_type level : {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL})
    m.counts.insert(m.counts.end(),
                    {red_hier_regions(level).size(), red_hier_faces(level).size(),
                     red_hier_edges(level).size(), red_hier_vertices(level).size()});
  m.points = geo_points();
  m.vol6 = region_vol6();
  return m;
}

std::vector<Patch>
block_patches(RedBlock block)
{
  std::vector<Patch> out;
  for (const RedBlockFace &f : red_block_faces(block))
    out.push_back({1, 0, 0, f.corners});
  return out;
}

// The unit cube with its top as a flat spline patch of two by one cells.
std::vector<Patch>
cube_spline_top()
{
  std::vector<Patch> out;
  for (const Patch &p : block_patches(RedBlock::Cube))
    if (!(p.pts[2] == 1 && p.pts[5] == 1 && p.pts[8] == 1))
      out.push_back(p);
  // Border (0, 0) -> (0, nv) -> (nu, nv) -> (nu, 0): (0,1,1) (1,1,1) (1,0,1) (0,0,1).
  Patch top{2, 2, 1, {}};
  for (int j = 0; j <= 1; j++)
    for (int i = 0; i <= 2; i++)
      top.pts.insert(top.pts.end(), {float(j), 1.0f - 0.5f * float(i), 1.0f});
  out.push_back(top);
  return out;
}

// The tetrahedron on the origin and the unit points, its slanted face a flat Bezier triangle
// from (1,0,0) over (0,0,1) to (0,1,0).
std::vector<Patch>
tetra_bezier()
{
  std::vector<Patch> out = {{1, 0, 0, {0, 0, 0, 1, 0, 0, 0, 1, 0}},
                            {1, 0, 0, {0, 0, 0, 0, 0, 1, 1, 0, 0}},
                            {1, 0, 0, {0, 0, 0, 0, 1, 0, 0, 0, 1}}};
  const float a[3] = {1, 0, 0}, b[3] = {0, 0, 1}, c[3] = {0, 1, 0};
  Patch net{3, 0, 0, {}};
  for (int row = 0; row <= 3; row++)
    for (int col = 0; col + row <= 3; col++)
      for (int k = 0; k < 3; k++)
        net.pts.push_back(a[k] + (b[k] - a[k]) * float(col) / 3 + (c[k] - a[k]) * float(row) / 3);
  out.push_back(net);
  return out;
}

// A file whose faces all run the other way is read reversed, with one line saying so, into
// the model its twin in the kernel's orientation gives: the same entities on every level and
// the solid enclosing a positive volume. The twin itself is read as it stands.
TEST_F(GblReadGeom, ReversedFileReadsAsItsTwin)
{
  std::vector<Patch> halves = block_patches(RedBlock::Box2x1x1Halves);
  halves.push_back({4, 0, 0, {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1}}); // the interface at x = 1
  struct Case {
    const char *name;
    std::vector<Patch> patches;
    std::vector<double> vol6; // the free region first
  };
  const Case cases[] = {
      {"cube", block_patches(RedBlock::Cube), {-6, 6}},
      {"halves", halves, {-12, 6, 6}},
      {"spline top", cube_spline_top(), {-6, 6}},
      {"Bezier side", tetra_bezier(), {-1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    std::string as_is;
    {
      testecho::Capture echo;
      ASSERT_EQ(gbl_tul_read_geom(file_of(c.patches, false)), 1);
      EXPECT_EQ(gbl_readgeom_reversed("as_is.dat"), 0);
      as_is = echo.text();
    }
    EXPECT_EQ(as_is, "");
    expect_consistent();
    const ModelView want = view();
    ASSERT_EQ(want.vol6.size(), c.vol6.size());
    for (size_t r = 0; r < c.vol6.size(); r++)
      EXPECT_NEAR(want.vol6[r], c.vol6[r], 1e-4) << r;

    restart();
    std::string said;
    {
      testecho::Capture echo;
      ASSERT_EQ(gbl_tul_read_geom(file_of(c.patches, true)), 1);
      EXPECT_EQ(gbl_readgeom_reversed("turned.dat"), 1);
      said = echo.text();
    }
    EXPECT_EQ(said, "gbl_readgeom: the faces of turned.dat run the other way round; read "
                    "reversed.\n");
    expect_consistent();
    const ModelView got = view();
    EXPECT_EQ(got.counts, want.counts);
    EXPECT_EQ(got.points, want.points);
    ASSERT_EQ(got.vol6.size(), want.vol6.size());
    for (size_t r = 0; r < want.vol6.size(); r++)
      EXPECT_NEAR(got.vol6[r], want.vol6[r], 1e-4) << r;
  }
}

} // namespace

// Only faces that close are turned: a lone square is read as it stands whichever way it runs,
// and a cube with one face turned against the others is still refused.
TEST_F(GblReadGeom, OpenOrMixedFacesAreNotTurned)
{
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    restart();
    const std::vector<Patch> square = {{1, 0, 0, {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}}};
    ASSERT_EQ(gbl_tul_read_geom(file_of(square, reverse)), 1);
    EXPECT_EQ(gbl_readgeom_reversed("square.dat"), 0);
    expect_consistent();
  }
  std::vector<Patch> cube = block_patches(RedBlock::Cube);
  cube[0] = reversed(cube[0]);
  restart();
  EXPECT_EQ(gbl_tul_read_geom(file_of(cube, false)), 0);
  EXPECT_EQ(gbl_readgeom_reversed("mixed.dat"), 0);
  restart();
  EXPECT_EQ(gbl_tul_read_geom(file_of(cube, true)), 0);
  EXPECT_EQ(gbl_readgeom_reversed("mixed.dat"), 0);
}
