// Edges split on the geometry level and every level below, split pieces squeezed back into one
// edge, and the clearing of everything below an edge.

#include "Red/red_split.h"

#include "Gbl/gbl_fys.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_geom_int.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edge_edit_util.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace red_edge_test;

// When v is not the first end, v0 comes back without a check that v is an end at all, so callers
// must pass a vertex of e.
Vertex *
other_end_of(Edge *e, Vertex *v)
{
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  return v0 == v ? v1 : v0;
}

// The handler hands the enum back inside its pointer-sized result, so the pointer value itself is
// the type and must not be dereferenced.
Geo_type
geotype(Edge *e)
{
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, a(e->a_ptr), 0, 0, 0)));
}

// Two child steps, GEO to SDM to SRG. One edge is returned, so on an edge whose lower copies were
// split this names just one of the pieces.
Edge *
srg_of(Edge *geo)
{
  return reinterpret_cast<Edge *>(
      red_lvl_child(SDM, EDGE, red_lvl_child(GEO, EDGE, reinterpret_cast<char *>(geo))));
}

void
expect_point(GeoPoint got, GeoPoint want, const char *what)
{
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

// The point at edge ratio t of e, from its geometry's ends.
GeoPoint
at(Edge *e, float t)
{
  // Interpolates on the chord between the ends, so the result lies on the edge only for straight
  // geometry. Ends at x 0 and 1 with t 0.25 give x 0.25.
  GeoPoint p0, p1;
  red_geom_edge_ends(reinterpret_cast<Edge_attrib *>(e->a_ptr), &p0, &p1);
  return {p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y), p0.z + t * (p1.z - p0.z)};
}

// Position and ratio in the EdgPnt must describe the same point, which is why both come from t.
// For GEO edges only; lower levels fill their own EdgPnt.
int
split_at(Edge *e, float t, Edge **ne, Vertex **nv)
{
  const GeoPoint p = at(e, t);
  EdgPnt ep{e, GEO, p.x, p.y, p.z, t};
  return red_spt_ge(&ep, ne, nv);
}

// msg picks which of the two edges stored on a GEO split vertex is returned, GET_GV_GE0 or
// GET_GV_GE1.
Edge *
split_record(Vertex *v, Sas_message msg)
{
  return reinterpret_cast<Edge *>(sas_geo_vertex(msg, a(v->a_ptr), 0, 0, 0));
}

class RedSplit : public RedEdit {
protected:
  // Resets first, so a test can build several times. Edge and vertex pointers must be fetched
  // again after each call. A failed ASSERT here leaves only build, not the calling test.
  void build(RedBlock block)
  {
    reset();
    std::vector<Face *> faces;
    ASSERT_EQ(red_block_build(block, &faces, nullptr), 1);
    check_all("build");
  }
  RedMessageLog log_;
};

TEST_F(RedSplit, GeoEdgeSplitCarriesDownWithSplitRecordsAndMinimumSubdivision)
{
  build(RedBlock::Cube);
  Edge *e = edges_of(GEO_MODEL)[2];
  Vertex *v0 = start_of(e), *v1 = far_of(e);
  const GeoPoint p0 = xyz(v0), p1 = xyz(v1);
  float two = 2.0f;
  // Four graded segments are set beforehand so that the one-segment check after the split proves a
  // change rather than the initial state.
  ASSERT_EQ(red_sdv_ve(srg_of(e), 4, &two, 0), 1);

  Edge *n1 = nullptr;
  Vertex *w1 = nullptr;
  ASSERT_EQ(split_at(e, 0.5f, &n1, &w1), 1);
  check_all("first split");
  // Uses the end positions saved before the split, because e no longer reaches v0 afterwards.
  const GeoPoint mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2};
  expect_point(xyz(w1), mid, "split vertex");
  Vertex *a0 = nullptr, *a1 = nullptr;
  red_g_ve(n1, &a0, &a1);
  // The new edge takes the v0 side and the old one keeps v1. Either vertex order is accepted; only
  // the pair of ends matters here.
  EXPECT_TRUE((a0 == v0 && a1 == w1) || (a0 == w1 && a1 == v0));
  red_g_ve(e, &a0, &a1);
  EXPECT_TRUE((a0 == w1 && a1 == v1) || (a0 == v1 && a1 == w1));
  EXPECT_EQ(geotype(n1), LINE_EDGE);
  EXPECT_EQ(geotype(e), LINE_EDGE);
  expect_point(at(n1, 0), p0, "new edge start");
  expect_point(at(n1, 1), mid, "new edge end");
  expect_point(at(e, 0), mid, "old edge start");
  expect_point(at(e, 1), p1, "old edge end");
  EXPECT_TRUE(sas_geo_vertex(TST_SPLIT_GV, a(w1->a_ptr), 0, 0, 0));
  EXPECT_EQ(split_record(w1, GET_GV_GE0), e);
  EXPECT_EQ(split_record(w1, GET_GV_GE1), n1);
  // The cube has 12 edges, so one GEO split carried down gives 13 on each of the five levels.
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(edges_of(static_cast<M_sub_type>(lv)).size(), 13u) << "level " << lv;
  for (Edge *piece : {e, n1}) {
    Edge *srg = srg_of(piece);
    ASSERT_NE(srg, nullptr);
    EXPECT_EQ(nseg(srg), 1);
    EXPECT_TRUE(sas_srg_edge(TST_MINSUBDV_SE, a(srg->a_ptr), 0, 0, 0));
    // Compares pointers: the SRG copy shares the descriptor of its GEO piece instead of holding an
    // equal one.
    EXPECT_EQ(desc_of(srg), desc_of(piece));
  }

  // The old piece split again: the first split vertex now names the newest piece.
  Edge *n2 = nullptr;
  Vertex *w2 = nullptr;
  ASSERT_EQ(split_at(e, 0.5f, &n2, &w2), 1);
  check_all("second split");
  // The run is now v0 -n1- w1 -n2- w2 -e- v1. Since e has moved away from w1, the first record of
  // w1 must change from e to n2, while n1 stays.
  EXPECT_EQ(split_record(w1, GET_GV_GE0), n2);
  EXPECT_EQ(split_record(w1, GET_GV_GE1), n1);
  EXPECT_EQ(split_record(w2, GET_GV_GE0), e);
  EXPECT_EQ(split_record(w2, GET_GV_GE1), n2);
  for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
    EXPECT_EQ(edges_of(static_cast<M_sub_type>(lv)).size(), 14u) << "level " << lv;
}

// Takes the place of a geometry's split_func; 0 reports that the edge could not be split.
int
refuse_split(Edge_attrib *, float, Intrp_pts *, Intrp_pts *)
{
  return 0;
}
// Takes the place of squeeze_func; 0 refuses to join the two geometries, which red_sqz_ge must
// survive.
int
refuse_squeeze(Edge_attrib *, Edge_attrib *, Intrp_pts *)
{
  return 0;
}

TEST_F(RedSplit, RefusedGeometryLeavesTheModelUnchanged)
{
  build(RedBlock::Cube);
  Edge *e = edges_of(GEO_MODEL)[4];
  const std::string before = red_hier_snapshot();
  Egeomdesc_attr *desc = desc_of(e);
  Egeomfunc *keep = desc->geo_func;
  // Works on a copy of the function table, with one entry replaced, so that other edges using the
  // same table are not affected.
  Egeomfunc refusing = *keep;
  refusing.split_func = refuse_split;
  desc->geo_func = &refusing;
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  EXPECT_EQ(split_at(e, 0.3f, &ne, &nv), 0);
  // The descriptor must stop pointing at the local table before that goes out of scope.
  desc->geo_func = keep;
  EXPECT_TRUE(log_.has("CANNOT_SPLIT_E"));
  EXPECT_EQ(red_hier_snapshot(), before);
}

TEST_F(RedSplit, EdgeSplitTwiceSqueezesBackFromAnyPiece)
{
  // Picks the piece handed to the squeeze: 0 is the first of the run, 1 the middle one, 2 the
  // last. The second split halves the remainder, so the cuts lie at 0.5 and 0.75 of the original
  // edge.
  for (int given = 0; given < 3; given++) {
    SCOPED_TRACE(given);
    build(RedBlock::Cube);
    Edge *e = edges_of(GEO_MODEL)[7];
    Vertex *v0 = start_of(e), *v1 = far_of(e);
    const std::string before = red_hier_snapshot();
    Edge *n1 = nullptr, *n2 = nullptr;
    Vertex *w1 = nullptr, *w2 = nullptr;
    ASSERT_EQ(split_at(e, 0.5f, &n1, &w1), 1);
    ASSERT_EQ(split_at(e, 0.5f, &n2, &w2), 1);
    Edge *pieces[3] = {n1, n2, e};
    Edge *k = pieces[given];
    // Passed by address because the given piece may be removed; k then names the survivor.
    // Starting from n2, k has to change.
    ASSERT_EQ(red_sqz_ge(&k), 1);
    check_all("squeeze");
    // The survivor is an end piece of the run and spans the original ends.
    EXPECT_TRUE(k == n1 || k == e);
    Vertex *a0 = nullptr, *a1 = nullptr;
    red_g_ve(k, &a0, &a1);
    EXPECT_TRUE((a0 == v0 && a1 == v1) || (a0 == v1 && a1 == v0));
    EXPECT_EQ(geotype(k), LINE_EDGE);
    GeoPoint g0, g1;
    red_geom_edge_ends(reinterpret_cast<Edge_attrib *>(k->a_ptr), &g0, &g1);
    const GeoPoint s = xyz(start_of(k)), f = xyz(far_of(k));
    expect_point(g0, s, "joined start");
    expect_point(g1, f, "joined end");
    for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
      EXPECT_EQ(edges_of(static_cast<M_sub_type>(lv)).size(), 12u) << "level " << lv;
    EXPECT_EQ(nseg(srg_of(k)), 1);
    // Only when the original edge survives can the snapshot be expected to match; otherwise n1
    // stands for the run.
    if (k == e) {
      EXPECT_EQ(red_hier_snapshot(), before);
    }
  }
}

TEST_F(RedSplit, ClearingAndARefusedJoinGiveOneSegmentAndAStraightEdge)
{
  build(RedBlock::Cube);
  Edge *e = edges_of(GEO_MODEL)[9];
  float one = 1.0f;
  ASSERT_EQ(red_sdv_ve(srg_of(e), 5, &one, 0), 1);
  // Clears what lies below e without any split having been made: five segments go back to one.
  ASSERT_EQ(red_sqz_hge(e), 1);
  check_all("red_sqz_hge");
  EXPECT_EQ(nseg(srg_of(e)), 1);
  EXPECT_TRUE(sas_srg_edge(TST_MINSUBDV_SE, a(srg_of(e)->a_ptr), 0, 0, 0));

  // Saved before the split, which takes one of these ends away from e.
  Vertex *v0 = start_of(e), *v1 = far_of(e);
  Edge *n1 = nullptr;
  Vertex *w1 = nullptr;
  ASSERT_EQ(split_at(e, 0.4f, &n1, &w1), 1);
  check_all("split");
  EXPECT_EQ(geotype(n1), LINE_EDGE);
  Egeomdesc_attr *desc = desc_of(e);
  Egeomfunc *keep = desc->geo_func;
  Egeomfunc refusing = *keep;
  refusing.squeeze_func = refuse_squeeze;
  desc->geo_func = &refusing;
  // Both pieces get the refusing table, so the join is refused whichever descriptor it is asked
  // through.
  desc_of(n1)->geo_func = &refusing;
  Edge *k = e;
  const int st = red_sqz_ge(&k);
  // Restored before the status is asserted, since a failing ASSERT would leave the test with the
  // survivor still pointing at a local table.
  desc_of(k)->geo_func = keep;
  ASSERT_EQ(st, 1);
  check_all("squeeze refused join");
  // With the join refused, the squeeze still succeeds and the survivor becomes a straight line
  // between the original ends.
  EXPECT_EQ(geotype(k), LINE_EDGE);
  GeoPoint g0, g1;
  red_geom_edge_ends(reinterpret_cast<Edge_attrib *>(k->a_ptr), &g0, &g1);
  Vertex *a0 = nullptr, *a1 = nullptr;
  red_g_ve(k, &a0, &a1);
  EXPECT_TRUE((a0 == v0 && a1 == v1) || (a0 == v1 && a1 == v0));
  expect_point(g0, xyz(a0), "line start");
  expect_point(g1, xyz(a1), "line end");
}

} // namespace

namespace {

// A file that cannot be opened reads as an empty string, so callers should first assert that it
// was written.
std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Split marks (position of the vertex and of the far ends of its two edges) and subdivision
// records of every level, as text.
std::string
records(void)
{
  std::ostringstream out;
  // The four arrays are indexed by level and must stay in step: 0 is GEO, 1 SDM, 2 SRG.
  const Sas_handler h[3] = {sas_geo_vertex, sas_sdm_vertex, sas_srg_vertex};
  const Sas_message tst[3] = {TST_SPLIT_GV, TST_SPLIT_DV, TST_SPLIT_SV};
  const Sas_message g0[3] = {GET_GV_GE0, GET_DV_DE0, GET_SV_SE0};
  const Sas_message g1[3] = {GET_GV_GE1, GET_DV_DE1, GET_SV_SE1};
  for (int lv = GEO; lv <= SRG; lv++) {
    // Model numbers are one above level numbers, so GEO (0) is model 1.
    Model *m = red_hier_model(static_cast<M_sub_type>(lv + 1));
    Vertex *first = m->mv_ptr;
    // The vertex list is a ring: the walk ends when the next vertex is the first again, and an
    // empty list gives no pass.
    for (Vertex *v = first; v; v = v->v_next == first ? nullptr : v->v_next) {
      if (!h[lv](tst[lv], a(v->a_ptr), 0, 0, 0))
        continue;
      const GeoPoint p = xyz(v);
      out << lv << " split " << p.x << ' ' << p.y << ' ' << p.z;
      for (Sas_message g : {g0[lv], g1[lv]}) {
        Edge *e = reinterpret_cast<Edge *>(h[lv](g, a(v->a_ptr), 0, 0, 0));
        // Edges are named by the position of their far end, as pointers differ after a read. A
        // missing edge prints as -1 -1 -1.
        const GeoPoint q = e ? xyz(other_end_of(e, v)) : GeoPoint{-1, -1, -1};
        out << " | " << q.x << ' ' << q.y << ' ' << q.z;
      }
      out << '\n';
    }
  }
  // Segment count, ratio and minimum flag: five segments graded 2 print as "subdiv 5 2 0".
  for (Edge *e : edges_of(SRG_MODEL))
    out << "subdiv " << nseg(e) << ' '
        << *reinterpret_cast<float *>(sas_srg_edge(GET_RATIO_SE, a(e->a_ptr), 0, 0, 0)) << ' '
        << (sas_srg_edge(TST_MINSUBDV_SE, a(e->a_ptr), 0, 0, 0) != nullptr) << '\n';
  return out.str();
}

TEST_F(RedSplit, LowerLevelSplitsAndSubdivisionsRoundTripThroughTheModelFile)
{
  build(RedBlock::Cube);
  Edge *g = edges_of(GEO_MODEL)[1];
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(split_at(g, 0.25f, &ne, &nv), 1);
  // g is now the part from 0.25 to 1, so this cut falls at 0.625 of the original edge. With it GEO
  // has 14 edges.
  ASSERT_EQ(split_at(g, 0.5f, &ne, &nv), 1);

  // An SDM copy and an SRG copy split on their own levels: the pieces keep the parent above.
  struct LowerSplit {
    Hchy_level lv;
    int geo_index;
    // Expected edge totals from GEO down to MSH, cumulative over the cases: a split adds one edge
    // on its own level and below, none above.
    size_t counts[5];
  };
  const LowerSplit cases[] = {{SDM, 4, {14, 15, 15, 15, 15}}, {SRG, 6, {14, 15, 16, 16, 16}}};
  for (const LowerSplit &c : cases) {
    Edge *x = edges_of(GEO_MODEL)[static_cast<size_t>(c.geo_index)];
    Edge *geo = x;
    for (int lv = GEO; lv < c.lv; lv++)
      x = reinterpret_cast<Edge *>(
          red_lvl_child(static_cast<Hchy_level>(lv), EDGE, reinterpret_cast<char *>(x)));
    const GeoPoint p0 = xyz(start_of(x)), p1 = xyz(far_of(x));
    EdgPnt ep{x, c.lv, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2, 0.5f};
    ASSERT_EQ(c.lv == SDM ? red_spt_de(&ep) : red_spt_se(&ep), 1);
    check_all("lower split");
    for (int lv = GEO_MODEL; lv <= MSH_MODEL; lv++)
      EXPECT_EQ(edges_of(static_cast<M_sub_type>(lv)).size(), c.counts[lv - 1]) << lv;
    char *above = reinterpret_cast<char *>(geo);
    // The parent of an SRG edge is the SDM copy, not the GEO edge, so one more step down is
    // needed.
    if (c.lv == SRG)
      above = red_lvl_child(GEO, EDGE, above);
    int pieces = 0;
    for (Edge *y : edges_of(static_cast<M_sub_type>(c.lv + 1)))
      if (red_lvl_parent(c.lv, EDGE, reinterpret_cast<char *>(y)) == above)
        pieces++;
    EXPECT_EQ(pieces, 2);
  }
  float two = 2.0f, half = 0.5f;
  ASSERT_EQ(red_sdv_ve(edges_of(SRG_MODEL)[0], 5, &two, 0), 1);
  ASSERT_EQ(red_sdv_ve(edges_of(SRG_MODEL)[3], 3, &half, 0), 1);
  check_all("subdivided");

  // A writable array, because mkdtemp fills in the X characters in place.
  char tmpl[] = "/tmp/red_split_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string a_path = dir + "/a", b_path = dir + "/b";
  // A fixed date keeps the time of writing from making the two files differ.
  gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  const std::string snap = red_hier_snapshot(), recs = records();
  // Makes sure the text really holds a split on all three levels and both subdivisions; otherwise
  // two texts lacking them would compare equal.
  for (const char *mark : {"0 split", "1 split", "2 split", "subdiv 5 2 0", "subdiv 3 0.5 0"})
    EXPECT_NE(recs.find(mark), std::string::npos) << mark;
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    ASSERT_EQ(gbl_write_fys(a_path.c_str(), "split", ascii), 1);
    reset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(a_path.c_str(), vers, ascii), 1);
    check_all("read");
    EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
    EXPECT_EQ(records(), recs);
    // Writing the model just read must give the same bytes, which also covers data the snapshot
    // and the records leave out.
    ASSERT_EQ(gbl_write_fys(b_path.c_str(), "split", ascii), 1);
    EXPECT_TRUE(slurp(a_path) == slurp(b_path));
  }
  gbl_fys_set_date(nullptr);
  for (const std::string &p : {a_path, b_path, a_path + ".bck", b_path + ".bck"})
    unlink(p.c_str());
  rmdir(dir.c_str());
}

} // namespace

namespace {

TEST_F(RedSplit, LowerLevelPiecesSqueezeBackAndAnUnsplitEdgeIsLeftAlone)
{
  build(RedBlock::Cube);
  const std::string before = red_hier_snapshot();
  Edge *plain = edges_of(GEO_MODEL)[0];
  // A copy is passed, so that plain can show whether the squeeze changed the pointer.
  Edge *k = plain;
  EXPECT_EQ(red_sqz_ge(&k), 1);
  EXPECT_EQ(k, plain);
  EXPECT_EQ(red_hier_snapshot(), before);

  for (Hchy_level lv : {SDM, SRG}) {
    SCOPED_TRACE(lv);
    build(RedBlock::Cube);
    Edge *x = edges_of(GEO_MODEL)[5];
    for (int l = GEO; l < lv; l++)
      x = reinterpret_cast<Edge *>(
          red_lvl_child(static_cast<Hchy_level>(l), EDGE, reinterpret_cast<char *>(x)));
    // Each pass halves what x still covers, so x ends up in a run of three pieces, 14 edges on its
    // level.
    for (float t : {0.5f, 0.5f}) {
      const GeoPoint p = at(x, t);
      EdgPnt ep{x, lv, p.x, p.y, p.z, t};
      ASSERT_EQ(lv == SDM ? red_spt_de(&ep) : red_spt_se(&ep), 1);
    }
    check_all("lower splits");
    EXPECT_EQ(edges_of(static_cast<M_sub_type>(lv + 1)).size(), 14u);
    // These take the edge by value and do not give back the survivor, so x must not be used
    // afterwards; only edge counts are checked.
    ASSERT_EQ(lv == SDM ? red_sqz_de(x) : red_sqz_se(x), 1);
    check_all("lower squeeze");
    for (int l = GEO_MODEL; l <= MSH_MODEL; l++)
      EXPECT_EQ(edges_of(static_cast<M_sub_type>(l)).size(), 12u) << l;
  }
}

} // namespace
