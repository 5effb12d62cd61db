// Blocks built face by face on all five levels, and the refusals of an external face.

#include "Red/red_addmanif.h"

#include "Gbl/gbl_fys.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_genops.h"
#include "Red/red_locate.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Packs a pointer into the untyped argument slot of a Sas message. Constness is lost on the way:
// the callee can write through it, as it does for the box arrays passed with GET_REGION_BOX.
Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Has the shape of a step callback, so it can be handed to red_block_build. It checks the kernel
// first and then the links between the levels, which must report nothing.
void
check_all(const char *step)
{
  RedEdit::check(step);
  EXPECT_EQ(red_hier_report(), "") << "after " << step;
}

M_sub_type
current_level()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return red_model_level(m);
}

// Collects a list from first on, stopping at a null or when the next element is first again: A, B,
// back to A gives {A, B}. A null first gives an empty vector. The list must close on first itself,
// since a loop back to a later element would never end.
template <class T>
std::vector<T *>
ring(T *first, T *(*next)(T *))
{
  std::vector<T *> out;
  for (T *x = first; x; x = next(x)) {
    out.push_back(x);
    if (next(x) == first)
      break;
  }
  return out;
}

// The level must already have a model, because the result of red_hier_model is dereferenced at
// once. The unary plus turns the lambda into the plain function pointer that ring takes.
std::vector<Face *>
faces_of(M_sub_type lv)
{
  return ring<Face>(
      red_hier_model(lv)->mf_ptr, +[](Face *f) { return f->f_next; });
}
std::vector<Edge *>
edges_of(M_sub_type lv)
{
  return ring<Edge>(
      red_hier_model(lv)->me_ptr, +[](Edge *e) { return e->e_next; });
}
std::vector<Region *>
regions_of(M_sub_type lv)
{
  return ring<Region>(
      red_hier_model(lv)->mr_ptr, +[](Region *r) { return r->mr_next; });
}

// Adds a message log to RedEdit, so that a test can tell which refusal occurred and not just that
// the call returned 0.
class RedLevelsBuild : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
  }
  RedMessageLog log_;
};

// Expected result for one block. The box holds low and high in turn for x, y and z, so {0, 2, 0,
// 1, 0, 1} is two units long in x. The counts are per level and obey V - E + F = 2, for the wedge
// 6 - 9 + 5.
struct BlockCase {
  RedBlock block;
  int faces, edges, vertices;
  float box[6];
};

TEST_F(RedLevelsBuild, BlocksCloseOneRegionOnEveryLevelWithSharedGeometry)
{
  const BlockCase cases[] = {
      {RedBlock::Cube, 6, 12, 8, {0, 1, 0, 1, 0, 1}},
      {RedBlock::Box2x1x1, 6, 12, 8, {0, 2, 0, 1, 0, 1}},
      {RedBlock::CubeBsplTop, 6, 12, 8, {0, 1, 0, 1, 0, 1}},
      {RedBlock::WedgeBezierEnd, 5, 9, 6, {0, 1, 0, 1, 0, 1}},
  };
  for (const BlockCase &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.block));
    reset();
    const std::vector<RedBlockFace> spec = red_block_faces(c.block);
    std::vector<Face *> geo;
    for (size_t i = 0; i < spec.size(); i++) {
      Face *f = nullptr;
      ASSERT_EQ(red_block_add(spec[i], &f), 1) << "face " << i;
      geo.push_back(f);
      check_all("face");
      // Only the face that closes the block leaves the geometry level current; while the block is
      // open, each add ends on the mesh level. For a cube that means indices 0 to 4 and then 5.
      const bool last = i + 1 == spec.size();
      EXPECT_EQ(current_level(), last ? GEO_MODEL : MSH_MODEL) << "face " << i;
    }
    EXPECT_EQ(red_chk_closemodel(), 1);
    for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
      const M_sub_type L = static_cast<M_sub_type>(lv);
      EXPECT_EQ(faces_of(L).size(), static_cast<size_t>(c.faces));
      EXPECT_EQ(edges_of(L).size(), static_cast<size_t>(c.edges));
      std::vector<Region *> rs = regions_of(L);
      ASSERT_EQ(rs.size(), 2u) << "level " << lv;
      int bounded = 0;
      Region *inside = nullptr;
      // red_chk_num_regions is given no model and works on the current one, so the level has to be
      // selected first.
      red_setmodel(L);
      red_chk_num_regions(&bounded, &inside);
      EXPECT_EQ(bounded, 1);
      ASSERT_NE(inside, nullptr);
      float b[6];
      sas_region(GET_REGION_BOX, a(inside->a_ptr), a(b), 0, 0);
      for (int k = 0; k < 6; k++)
        EXPECT_NEAR(b[k], c.box[k], 1e-4) << "level " << lv << " slot " << k;
      // The free region carries the geometry level's box too.
      float fb[6], gb[6];
      sas_region(GET_REGION_BOX, a(regions_of(L)[0]->a_ptr), a(fb), 0, 0);
      sas_region(GET_REGION_BOX, a(regions_of(GEO_MODEL)[0]->a_ptr), a(gb), 0, 0);
      for (int k = 0; k < 6; k++)
        EXPECT_EQ(fb[k], gb[k]);
    }
    // Every face's five copies share one descriptor; new edges share theirs on the three top
    // levels only.
    for (Face *fg : geo) {
      // Sas hands the descriptor back as a plain char pointer. Its count is 5 because one record
      // serves the face on each of the five levels.
      auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(fg->a_ptr), 0, 0, 0));
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->ref_cnt, 5);
      // x steps down the child links, one level per turn. The loop stops before MSH, the lowest
      // level, so four steps reach the four other copies.
      char *x = reinterpret_cast<char *>(fg);
      for (int lv = GEO; lv < MSH; lv++) {
        x = red_lvl_child(static_cast<Hchy_level>(lv), FACE, x);
        EXPECT_EQ(sas_face(GET_F_GEOMDESC, a(reinterpret_cast<Face *>(x)->a_ptr), 0, 0, 0),
                  reinterpret_cast<char *>(d));
      }
    }
    for (Edge *eg : edges_of(GEO_MODEL)) {
      char *dg = sas_edge(GET_E_GEOMDESC, a(eg->a_ptr), 0, 0, 0);
      EXPECT_NE(dg, nullptr);
      // The geometry runs from the edge's first vertex to its second.
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(eg, &v1, &v2);
      float lo = 0, hi = 0;
      segEdgeParBox(eg, &lo, &hi);
      // The curve points start at 9 and the vertex positions at 0, so a call that writes nothing
      // makes the comparison fail instead of passing by chance.
      GeoPoint p0{9, 9, 9}, p1{9, 9, 9}, q0{0, 0, 0}, q1{0, 0, 0};
      segPtAtPar(eg, &lo, &p0);
      segPtAtPar(eg, &hi, &p1);
      sas_vertex(GET_XYZ, a(v1->a_ptr), a(&q0), 0, 0);
      sas_vertex(GET_XYZ, a(v2->a_ptr), a(&q1), 0, 0);
      EXPECT_NEAR(p0.x, q0.x, 1e-4);
      EXPECT_NEAR(p0.y, q0.y, 1e-4);
      EXPECT_NEAR(p0.z, q0.z, 1e-4);
      EXPECT_NEAR(p1.x, q1.x, 1e-4);
      EXPECT_NEAR(p1.y, q1.y, 1e-4);
      EXPECT_NEAR(p1.z, q1.z, 1e-4);
      char *x = reinterpret_cast<char *>(eg);
      for (int lv = GEO; lv < MSH; lv++) {
        x = red_lvl_child(static_cast<Hchy_level>(lv), EDGE, x);
        char *d = sas_edge(GET_E_GEOMDESC, a(reinterpret_cast<Edge *>(x)->a_ptr), 0, 0, 0);
        // After the step x is on level lv + 1. From GEO (0) that is SDM and from SDM it is SRG
        // (2), both sharing the descriptor; from SRG on, the copies have none.
        if (lv + 1 <= SRG)
          EXPECT_EQ(d, dg);
        else
          EXPECT_EQ(d, nullptr);
      }
    }
  }
}

TEST_F(RedLevelsBuild, ClosingAroundAnotherBlockMovesItsShellIn)
{
  // The inner cube has to come first. Its outer shell then lies in the free region, and closing
  // the big cube must move it into the new one.
  ASSERT_EQ(red_block_build(RedBlock::InnerCube, nullptr, check_all), 1);
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, check_all), 1);
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++) {
    const M_sub_type L = static_cast<M_sub_type>(lv);
    std::vector<Region *> rs = regions_of(L);
    ASSERT_EQ(rs.size(), 3u);
    int shells[3];
    float lo[3];
    for (int i = 0; i < 3; i++) {
      red_g_nsr(rs[static_cast<size_t>(i)], &shells[i]);
      float b[6];
      sas_region(GET_REGION_BOX, a(rs[static_cast<size_t>(i)]->a_ptr), a(b), 0, 0);
      lo[i] = b[0];
    }
    // The free region keeps the big cube's outer shell, the inner cube its own; the big
    // cube's region holds its inner shell and the inner cube's outer shell.
    EXPECT_EQ(shells[0], 1) << "level " << lv;
    // The low x tells the two solids apart, so their order in the ring does not matter: the big
    // cube starts at 0 and needs two shells, the inner one starts further in and needs one. Index
    // 0, the free region, is left out because it was checked above.
    for (int i = 1; i < 3; i++)
      EXPECT_EQ(shells[i], lo[i] == 0.0f ? 2 : 1) << "level " << lv;
  }
}

TEST_F(RedLevelsBuild, ClosingFaceOnExistingCornersAndSidesGetsAttributesOnly)
{
  std::vector<RedBlockFace> spec = red_block_faces(RedBlock::Cube);
  // Leaves out the last face. Five walls of a cube already bring all twelve edges and eight
  // corners, so the sixth can add only a face and a region. The counts span all levels, hence + 5
  // for each.
  for (size_t i = 0; i + 1 < spec.size(); i++) {
    Face *f = nullptr;
    ASSERT_EQ(red_block_add(spec[i], &f), 1);
  }
  const std::array<int, RED_NUM_KINDS> before = red_kind_counts();
  Face *top = nullptr;
  ASSERT_EQ(red_block_add(spec.back(), &top), 1);
  check_all("top");
  const std::array<int, RED_NUM_KINDS> after = red_kind_counts();
  EXPECT_EQ(after[EDGE], before[EDGE]);
  EXPECT_EQ(after[VERTEX], before[VERTEX]);
  EXPECT_EQ(after[FACE], before[FACE] + 5);
  EXPECT_EQ(after[REGION], before[REGION] + 5);
}

TEST_F(RedLevelsBuild, LinkCheckerReportsALinkThatDoesNotComeBack)
{
  std::vector<Face *> geo;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
  EXPECT_EQ(red_hier_report(), "");
  // Keeps the true child of face 0 so that it can be put back. Pointing face 0 at the child of
  // face 1 breaks two checks: that child still names face 1 as its parent (level 0), and the true
  // child's parent now names another child (level 1).
  char *d0 = red_lvl_child(GEO, FACE, reinterpret_cast<char *>(geo[0]));
  char *d1 = red_lvl_child(GEO, FACE, reinterpret_cast<char *>(geo[1]));
  sas_geo_face(SET_G_D_PTR, a(geo[0]->a_ptr), a(d1), 0, 0);
  const std::string report = red_hier_report();
  EXPECT_NE(report.find("parent's child differs: level 1"), std::string::npos) << report;
  EXPECT_NE(report.find("child's parent differs: level 0"), std::string::npos) << report;
  // With the one link restored the report must be empty again, which shows that the two messages
  // came from that link alone.
  sas_geo_face(SET_G_D_PTR, a(geo[0]->a_ptr), a(d0), 0, 0);
  EXPECT_EQ(red_hier_report(), "");
}

TEST_F(RedLevelsBuild, NonPlanarFaceOnEmptyDatabaseMakesNothing)
{
  // The third corner is lifted to z = 0.5 while the other three lie at z = 0, so no plane holds
  // all four.
  RedBlockFace bent{PLAN_FACE, {0, 0, 0, 1, 0, 0, 1, 1, 0.5f, 0, 1, 0}, {}, 0, 0};
  Face *f = nullptr;
  EXPECT_EQ(red_block_add(bent, &f), 0);
  EXPECT_TRUE(log_.has("NON_PLANAR_POLYGON"));
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(red_hier_model(GEO_MODEL), nullptr);
}

TEST_F(RedLevelsBuild, SideOnWireEdgeOrOnTwoFacesIsRefusedUnchanged)
{
  // A wire edge from (0, 0, 0) to (1, 0, 0) on every level, then a face on it.
  {
    Face *f = nullptr;
    ASSERT_EQ(red_block_add(red_block_faces(RedBlock::Cube)[4], &f), 1); // y = 1, makes levels
  }
  char *we[5], *wv0[5], *wv1[5];
  for (int lv = GEO; lv <= MSH; lv++) {
    // Hchy_level counts from 0 and M_sub_type runs one higher, so GEO goes with GEO_MODEL.
    const M_sub_type L = static_cast<M_sub_type>(lv + 1);
    red_setmodel(L);
    GeoPoint p[2] = {{0, 0, 0}, {1, 0, 0}};
    // Both points are at y = 0, off the face just made at y = 1, so neither is marked as found and
    // new vertices are made.
    int found[2] = {0, 0};
    Vertex *v0 = nullptr, *v1 = nullptr;
    Edge *e = nullptr;
    ASSERT_EQ(red_a_nmanif_e(static_cast<Hchy_level>(lv), red_hier_model(L)->mr_ptr, found, 2, p,
                             &v0, &v1, &e),
              1);
    // Adding lv relies on the five MAKE messages of a kind being numbered consecutively in level
    // order.
    sas_edge(static_cast<Sas_message>(MAKE_GEO_EDGE + lv), a(e->a_ptr), 0, 0, 0);
    sas_vertex(static_cast<Sas_message>(MAKE_GEO_VERTEX + lv), a(v0->a_ptr), 0, 0, 0);
    sas_vertex(static_cast<Sas_message>(MAKE_GEO_VERTEX + lv), a(v1->a_ptr), 0, 0, 0);
    we[lv] = reinterpret_cast<char *>(e);
    wv0[lv] = reinterpret_cast<char *>(v0);
    wv1[lv] = reinterpret_cast<char *>(v1);
  }
  // The linking waits until all five entries of each array are filled, since it joins the copies
  // to one another.
  red_lvl_link(EDGE, we);
  red_lvl_link(VERTEX, wv0);
  red_lvl_link(VERTEX, wv1);
  check_all("wire edges");
  std::string snap = red_hier_snapshot();
  Face *f = nullptr;
  EXPECT_EQ(red_block_add(red_block_faces(RedBlock::Cube)[1], &f), 0); // y = 0
  EXPECT_TRUE(log_.has("RED-I-WIRE_AGEF_EDGE"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  check_all("wire refusal");

  // The log is cleared along with the model, so the message looked for next can only come from the
  // second refusal.
  reset();
  log_.clear();
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  snap = red_hier_snapshot();
  // A diagonal plane through the bottom front edge, which bounds two faces already.
  RedBlockFace diag{PLAN_FACE, {0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1}, {}, 0, 0};
  EXPECT_EQ(red_block_add(diag, &f), 0);
  EXPECT_TRUE(log_.has("RED-I-BAD_AGEF_DATA"));
  EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
  check_all("two-face refusal");
}

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, so a caller has to make sure beforehand that the files were written.
std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(RedLevelsBuild, BlocksRoundTripThroughTheModelFileOnAllLevels)
{
  // mkdtemp replaces the X characters in place, so the template has to be a writable array, not a
  // pointer to a literal.
  char tmpl[] = "/tmp/red_levels_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string a_path = dir + "/a", b_path = dir + "/b";
  // The date is pinned so that two files written at different moments can match byte for byte; the
  // null at the end lifts the setting again.
  gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  for (RedBlock block : {RedBlock::Cube, RedBlock::CubeBsplTop, RedBlock::WedgeBezierEnd})
    for (int ascii : {0, 1}) {
      // Gives each pairing a number of its own: block value times two, plus 1 for ascii.
      SCOPED_TRACE(static_cast<int>(block) * 2 + ascii);
      reset();
      ASSERT_EQ(red_block_build(block, nullptr, nullptr), 1);
      const std::string snap = red_hier_snapshot();
      ASSERT_EQ(gbl_write_fys(a_path.c_str(), "levels", ascii), 1);
      reset();
      int vers[2] = {0, 0};
      ASSERT_EQ(gbl_read_fys(a_path.c_str(), vers, ascii), 1);
      check_all("read");
      EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
      // The five copies of a face still share one descriptor.
      for (Face *fg : faces_of(GEO_MODEL)) {
        char *d = sas_face(GET_F_GEOMDESC, a(fg->a_ptr), 0, 0, 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(reinterpret_cast<Fgeomdesc_attr *>(d)->ref_cnt, 5);
        char *x = reinterpret_cast<char *>(fg);
        for (int lv = GEO; lv < MSH; lv++) {
          x = red_lvl_child(static_cast<Hchy_level>(lv), FACE, x);
          EXPECT_EQ(sas_face(GET_F_GEOMDESC, a(reinterpret_cast<Face *>(x)->a_ptr), 0, 0, 0), d);
        }
      }
      ASSERT_EQ(gbl_write_fys(b_path.c_str(), "levels", ascii), 1);
      // Compared with == inside EXPECT_TRUE so that a mismatch does not print two whole files, one
      // of the formats being binary.
      EXPECT_TRUE(slurp(a_path) == slurp(b_path));
    }
  gbl_fys_set_date(nullptr);
  // rmdir removes only an empty directory, so the .bck names are unlinked too; for a name that
  // does not exist, unlink merely fails.
  for (const std::string &p : {a_path, b_path, a_path + ".bck", b_path + ".bck"})
    unlink(p.c_str());
  rmdir(dir.c_str());
}

} // namespace
