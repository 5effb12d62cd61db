// Orientation and geometry reversal, copy and re-subdivision across the five levels, on a cube
// held on every level without refinement, with the invariant checker after each change.

#include "Red/red_orient.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_split.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_levels_fixture.h"
#include "Red/test/red_test_util.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_init.h"
#include "Spl/spl_defs.h"

#include <string>
#include <vector>

namespace {

// Sas calls take pointers and plain numbers through one argument type, so every pointer passed to
// them goes through this cast.
Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// An empty report means that the invariants hold. The function is also handed to the fixture
// builders as their callback, so a failure names the build step after which it appeared.
void
check(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << "after " << step;
}

// Reads the attribute record directly instead of asking sas_vertex, so the vertex must already
// have its record attached.
GeoPoint
xyz(Vertex *v)
{
  const Vertex_attrib *r = reinterpret_cast<Vertex_attrib *>(v->a_ptr);
  return {r->x_coord, r->y_coord, r->z_coord};
}

std::vector<Vertex *>
face_vertices(Face *f)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> v(static_cast<size_t>(n));
  red_g_vflist(f, v.data(), n);
  return v;
}

// A plane on the GEO face, shared by its children on the four levels below.
void
plane_on_all_levels(RedLevels &t, size_t i)
{
  Face *f = t.lv[GEO].f[i];
  std::vector<GeoPoint> corners;
  for (Vertex *v : face_vertices(f))
    corners.push_back(xyz(v));
  // The corners are passed as a flat float array, which relies on GeoPoint being exactly three
  // consecutive floats.
  Tplgy_pts tp{static_cast<int>(corners.size()), reinterpret_cast<float *>(corners.data())};
  Intrp_pts none{0, 0, nullptr};
  sas_face(SET_F_GEOTYPE, a(f->a_ptr), PLAN_FACE, a(&none), a(&tp));
  const float box[4] = {0, 1, 0, 1};
  sas_face(SET_FACE_BOX, a(f->a_ptr), a(box), 0, 0);
  // The GEO face must have its surface before this loop, because the copies attach the lower faces
  // to that same descriptor. One GEO face and four children give the reference count of 5 that the
  // reversal tests start from.
  for (int l = SDM; l <= MSH; l++)
    sas_face(CPY_F_GEOTYPE, a(t.lv[l].f[i]->a_ptr), a(f->a_ptr), 0, 0);
}

// A zigzag curve over the edge through k + 1 points.
void
curve(Edge *e, int k)
{
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(e, &p, &q);
  const GeoPoint a0 = xyz(p), a1 = xyz(q);
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= k; i++) {
    const float s = static_cast<float>(i) / static_cast<float>(k);
    // The first and last points get no bump, so the curve still ends on the edge's vertices. With
    // k = 4 the offsets in y and z are 0, 0.05, -0.05, 0.05, 0. k must be at least 1 because it
    // divides the parameter.
    const float bump = (i > 0 && i < k) ? (i % 2 ? 0.05f : -0.05f) : 0.0f;
    pts.push_back({a0.x + s * (a1.x - a0.x), a0.y + s * (a1.y - a0.y) + bump,
                   a0.z + s * (a1.z - a0.z) + bump});
  }
  // The count passed is k, the index of the last point, although pts holds k + 1 points.
  Intrp_pts ip{k, 0, reinterpret_cast<float *>(pts.data())};
  sas_edge(SET_E_GEOTYPE, a(e->a_ptr), BSPL_EDGE, a(&ip), 0);
}

Fgeomdesc_attr *
fdesc(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
}

// Gives null for an edge without geometry, which the copy test uses to show that the SDV edge
// received none.
Egeomdesc_attr *
edesc(Edge *e)
{
  return reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, a(e->a_ptr), 0, 0, 0));
}

// The entry use of a face with its orientation (o1) and that of its mate (o2). The use is kept by
// address, so comparing states also shows which side has become the entry.
struct FaceState {
  Faceuse *first;
  Orient o1, o2;
};

FaceState
state(Face *f)
{
  return {f->ffu_ptr, f->ffu_ptr->orientation, f->ffu_ptr->fufu_mate_ptr->orientation};
}

class RedRev : public RedTest {
protected:
  void SetUp() override
  {
    RedTest::SetUp();
    sas_init();
  }
  void TearDown() override
  {
    // The tests change the segment count to 3 and 50; setting it here keeps those values from
    // reaching the next test.
    gbl_vldrcurr(SET_NUM_SEGS, 4, 0);
    RedTest::TearDown();
  }
  RedLevels cube()
  {
    RedLevels t = red_build_levels(red_build_cube, check);
    // Face uses as face creation could leave them: the region side SAME, the free side OPPOSITE.
    for (RedFixture &fx : t.lv)
      for (Face *f : fx.f) {
        Faceuse *fu = f->ffu_ptr;
        // Either use of the pair may be the entry, so the free side is recognised by the region
        // its shell belongs to and not by its place in the pair.
        const bool outer = fu->fus_ptr->sr_ptr == fx.outside;
        fu->orientation = outer ? OPPOSITE : SAME;
        fu->fufu_mate_ptr->orientation = outer ? SAME : OPPOSITE;
      }
    return t;
  }
};

TEST_F(RedRev, OrientationFlips)
{
  const std::pair<Orient, Orient> table[] = {{SAME, OPPOSITE},
                                             {OPPOSITE, SAME},
                                             {INSIDE, OUTSIDE},
                                             {OUTSIDE, INSIDE},
                                             {UNSPECIFIED, UNSPECIFIED}};
  for (auto [in, out] : table) {
    Orient o = in;
    red_reverse_orient(&o);
    EXPECT_EQ(o, out) << in;
  }
  // The value 9 is not among the orientations in the table; it must come out as UNSPECIFIED and
  // not be kept.
  Orient odd = static_cast<Orient>(9);
  red_reverse_orient(&odd);
  EXPECT_EQ(odd, UNSPECIFIED);
}

TEST_F(RedRev, WireEdgeMateBecomesTheEntry)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0}, check);
  red_build_edges(fx, {{0, 1}}, check);
  Edge *e = fx.e[0];
  // Both uses are remembered before the call, because afterwards the edge's entry pointer names
  // the other one. A wire edge has no face uses around it, so its mate is the only use that can
  // take over.
  Edgeuse *entry = e->eeu_ptr, *mate = entry->eueu_mate_ptr;
  entry->orientation = SAME;
  mate->orientation = OPPOSITE;
  EXPECT_EQ(red_reverse_eu(e), 1);
  EXPECT_EQ(e->eeu_ptr, mate);
  EXPECT_EQ(entry->orientation, OPPOSITE);
  EXPECT_EQ(mate->orientation, SAME);
  check("wire reversal");
}

TEST_F(RedRev, FaceReversedTwiceIsRestoredOnEveryLevel)
{
  RedLevels t = cube();
  std::vector<FaceState> before;
  for (int l = GEO; l <= MSH; l++)
    before.push_back(state(t.lv[l].f[2]));
  // The reversal works down through the levels and leaves the lowest one, MSH, current, as the
  // next lines confirm.
  EXPECT_EQ(red_reverse_fu_on_gf(t.lv[GEO].f[2]), 1);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  EXPECT_EQ(m, t.lv[MSH].m);
  check("face reversed");
  for (int l = GEO; l <= MSH; l++) {
    const FaceState now = state(t.lv[l].f[2]);
    EXPECT_EQ(now.first, before[static_cast<size_t>(l)].first->fufu_mate_ptr) << l;
    // The entry moves to the other side and both orientations flip. With an entry SAME and a mate
    // OPPOSITE, the old mate becomes the entry and turns SAME, so the entry's orientation reads
    // the same while the use behind it differs.
    Orient flipped = before[static_cast<size_t>(l)].o2;
    red_reverse_orient(&flipped);
    EXPECT_EQ(now.o1, flipped) << l; // the old mate, flipped
  }
  EXPECT_EQ(red_reverse_fu_on_gf(t.lv[GEO].f[2]), 1);
  check("face reversed back");
  for (int l = GEO; l <= MSH; l++) {
    const FaceState now = state(t.lv[l].f[2]);
    EXPECT_EQ(now.first, before[static_cast<size_t>(l)].first) << l;
    EXPECT_EQ(now.o1, before[static_cast<size_t>(l)].o1) << l;
    EXPECT_EQ(now.o2, before[static_cast<size_t>(l)].o2) << l;
  }
}

TEST_F(RedRev, EdgeReversedOnEveryLevel)
{
  RedLevels t = cube();
  std::vector<Edgeuse *> entries;
  for (int l = GEO; l <= MSH; l++) {
    Edge *e = t.lv[l].e[4];
    entries.push_back(e->eeu_ptr);
    int n = 0;
    red_g_neue(e, &n);
    Edgeuse *eu = nullptr;
    red_g_eue(e, FIRST, &eu);
    // The uses get alternating orientations in the order they are visited, so the first is SAME
    // and must read OPPOSITE after the reversal. The last NEXT goes one step past the count and
    // its result is not used.
    for (int i = 0; i < n; i++) {
      eu->orientation = i % 2 ? OPPOSITE : SAME;
      red_g_eue(e, NEXT, &eu);
    }
  }
  EXPECT_EQ(red_reverse_eu_on_ge(t.lv[GEO].e[4]), 1);
  check("edge reversed");
  for (int l = GEO; l <= MSH; l++) {
    Edge *e = t.lv[l].e[4];
    // An edge with faces on it takes its new entry from the radial neighbour of the old one,
    // whereas the wire edge above took the mate.
    EXPECT_EQ(e->eeu_ptr, entries[static_cast<size_t>(l)]->eueu_radial_ptr) << l;
    EXPECT_EQ(entries[static_cast<size_t>(l)]->orientation, OPPOSITE) << l;
  }
}

TEST_F(RedRev, GeometryFaceIsReversedWithItsSurface)
{
  RedLevels t = cube();
  plane_on_all_levels(t, 1);
  Face *f = t.lv[GEO].f[1];
  Fgeomdesc_attr *d = fdesc(f);
  ASSERT_EQ(d->ref_cnt, 5);
  // The normal is copied by value, because the same descriptor d is read again after the reversal
  // and must by then hold the opposite normal.
  const GeoPoint n_before = reinterpret_cast<GeoPoly *>(d->data)->n;
  std::vector<FaceState> before;
  for (int l = GEO; l <= MSH; l++)
    before.push_back(state(t.lv[l].f[1]));

  EXPECT_EQ(red_rev_geoface(f), 1);
  check("geometry face reversed");
  const GeoPoint n_after = reinterpret_cast<GeoPoly *>(d->data)->n;
  EXPECT_NEAR(n_after.x, -n_before.x, 1e-6f);
  EXPECT_NEAR(n_after.y, -n_before.y, 1e-6f);
  EXPECT_NEAR(n_after.z, -n_before.z, 1e-6f);
  for (int l = GEO; l <= MSH; l++)
    EXPECT_EQ(t.lv[l].f[1]->ffu_ptr, before[static_cast<size_t>(l)].first->fufu_mate_ptr) << l;
  EXPECT_EQ(red_hier_report(), "");
}

TEST_F(RedRev, FaceWithSubdividedEdgesIsReversedAndResubdivided)
{
  RedLevels t = cube();
  Face *f = t.lv[GEO].f[1];
  plane_on_all_levels(t, 1);
  red_setmodel(GEO_MODEL);
  Loop *l = nullptr;
  red_g_lf(f, FIRST, &l);
  int n = 0;
  red_g_nel(l, &n);
  std::vector<Edge *> srg, geo;
  Edge *e = nullptr;
  for (int i = 0; i < n; i++) {
    red_g_el(l, i == 0 ? FIRST : NEXT, &e);
    geo.push_back(e);
  }
  for (Edge *e : geo) {
    // Two steps down: the inner call goes from the GEO edge to its SDM child, the outer one from
    // there to the SRG edge, which is the level that carries subdivision.
    Edge *x = reinterpret_cast<Edge *>(
        red_lvl_child(SDM, EDGE, red_lvl_child(GEO, EDGE, reinterpret_cast<char *>(e))));
    ASSERT_NE(x, nullptr);
    // A straight geometry between the edge's ends, shared with its SDM and SRG copies.
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    GeoPoint p[2] = {{0, 0, 0}, {0, 0, 0}};
    sas_vertex(GET_XYZ, a(v0->a_ptr), a(&p[0]), 0, 0);
    sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p[1]), 0, 0);
    Intrp_pts line{1, 0, &p[0].x};
    sas_edge(SET_E_GEOTYPE, a(e->a_ptr), LINE_EDGE, a(&line), 0);
    Edge *sdm = reinterpret_cast<Edge *>(red_lvl_child(GEO, EDGE, reinterpret_cast<char *>(e)));
    sas_edge(CPY_E_GEOTYPE, a(sdm->a_ptr), a(e->a_ptr), 0, 0);
    sas_edge(CPY_E_GEOTYPE, a(x->a_ptr), a(e->a_ptr), 0, 0);
    float two = 2.0f;
    // Four segments are put on each side of the face, so the reversal below meets refinement that
    // it has to clear first.
    ASSERT_EQ(red_sdv_ve(x, 4, &two, 0), 1);
    srg.push_back(x);
  }
  EXPECT_EQ(red_rev_geoface(f), 1);
  check("face with subdivided edges reversed");
  EXPECT_EQ(red_hier_report(), "");
  // The edges were cleared to one segment; subdividing again works on the reversed face.
  for (Edge *x : srg) {
    // The segment count comes back in the return value itself, not through a pointer, hence the
    // integer cast.
    EXPECT_EQ(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(x->a_ptr), 0, 0, 0)), 1);
    float one = 1.0f;
    EXPECT_EQ(red_sdv_ve(x, 3, &one, 0), 1);
  }
  check("subdivided again");
  EXPECT_EQ(red_hier_report(), "");
}

TEST_F(RedRev, FaceWhoseSurfaceIsNotSharedOnAllLevelsIsLeftAlone)
{
  RedLevels t = cube();
  plane_on_all_levels(t, 1);
  Face *f = t.lv[GEO].f[1];
  sas_face(CPY_F_GEOTYPE, a(t.lv[GEO].f[3]->a_ptr), a(f->a_ptr), 0, 0); // now shared by six
  const FaceState before = state(f);
  const GeoPoint n_before = reinterpret_cast<GeoPoly *>(fdesc(f)->data)->n;
  // The snapshot is taken before the refused call, so comparing it afterwards shows that the
  // sharing test comes before any change to the model.
  const std::string snap = red_hier_snapshot();
  EXPECT_EQ(red_rev_geoface(f), 0);
  EXPECT_EQ(red_hier_snapshot(), snap); // no refinement removed
  EXPECT_EQ(state(f).first, before.first);
  EXPECT_EQ(reinterpret_cast<GeoPoly *>(fdesc(f)->data)->n.x, n_before.x);

  // In a collection the good face is still reversed, and the failure is reported.
  plane_on_all_levels(t, 2);
  // The face that cannot be reversed stands first on purpose: its failure must not stop the loop
  // before face 2, yet it must still turn the overall answer into 0.
  FaceData fd[2] = {{f, GEO}, {t.lv[GEO].f[2], GEO}};
  gblFaceCollection col{2, fd};
  const FaceState other = state(t.lv[GEO].f[2]);
  EXPECT_EQ(red_rev_face(&col), 0);
  EXPECT_EQ(t.lv[GEO].f[2]->ffu_ptr, other.first->fufu_mate_ptr);
  check("collection");
}

TEST_F(RedRev, EdgeReversalUndoesRefinementThenReversesAndResubdivides)
{
  RedLevels t = cube();
  Edge *e = t.lv[GEO].e[0];
  curve(e, 20);
  for (int l = SDM; l <= SRG; l++)
    sas_edge(CPY_E_GEOTYPE, a(t.lv[l].e[0]->a_ptr), a(e->a_ptr), 0, 0);
  // Points into the descriptor the edge has now. It is used only to pick the split point, before
  // the split changes the edge's geometry.
  const Spl_crv *crv = reinterpret_cast<const Spl_crv *>(edesc(e)->data);

  // Split and subdivided first: squeezed back, reversed and subdivided again.
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  {
    const GeoPoint mid = crv->coords[crv->n / 2];
    EdgPnt ep{e, GEO, mid.x, mid.y, mid.z, 0.5f};
    ASSERT_EQ(red_spt_ge(&ep, &ne, &nv), 1);
  }
  check("edge split");
  Edge *srg_new = reinterpret_cast<Edge *>(
      red_lvl_child(SDM, EDGE, red_lvl_child(GEO, EDGE, reinterpret_cast<char *>(ne))));
  float two = 2.0f;
  ASSERT_EQ(red_sdv_ve(srg_new, 4, &two, 0), 1);
  // Sets the limit that the resubdivision inside red_rev_edge will meet, so it has to come before
  // that call.
  gbl_vldrcurr(SET_NUM_SEGS, 3, 0);
  Edge *kept = ne;
  // The squeeze joins the two halves again and writes the surviving edge into kept. That may be
  // either half, so from here on only kept is used.
  ASSERT_EQ(red_sqz_ge(&kept), 1);
  EXPECT_TRUE(kept == e || kept == ne);
  const Spl_crv *joined = reinterpret_cast<const Spl_crv *>(edesc(kept)->data);
  // The end points are copied before the reversal, and the descriptor is fetched again after it.
  // The reversed curve must start where the joined one ended.
  const GeoPoint j0 = joined->coords[0], j1 = joined->coords[joined->n];
  EXPECT_EQ(red_rev_edge(kept), 1);
  check("edge reversed");
  EXPECT_EQ(red_hier_report(), "");
  const Spl_crv *now = reinterpret_cast<const Spl_crv *>(edesc(kept)->data);
  EXPECT_NEAR(now->coords[0].x, j1.x, 1e-5);
  EXPECT_NEAR(now->coords[now->n].x, j0.x, 1e-5);
  // The curve's minimum subdivision exceeds the program's segment count: the count is used.
  Edge *srg_kept = reinterpret_cast<Edge *>(
      red_lvl_child(SDM, EDGE, red_lvl_child(GEO, EDGE, reinterpret_cast<char *>(kept))));
  EXPECT_EQ(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(srg_kept->a_ptr), 0, 0, 0)), 3);
  EXPECT_EQ(*reinterpret_cast<float *>(sas_srg_edge(GET_RATIO_SE, a(srg_kept->a_ptr), 0, 0, 0)),
            1.0f);
  EXPECT_TRUE(sas_srg_edge(TST_MINSUBDV_SE, a(srg_kept->a_ptr), 0, 0, 0));

  // Below the cap the minimum itself is used.
  gbl_vldrcurr(SET_NUM_SEGS, 50, 0);
  Model *m = nullptr;
  // SDM is made current so that the test can tell a restored level from one left at MSH, where the
  // face reversal ends.
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(red_SubdivGeoEdge(kept), 1);
  red_getcurrmodel(&m);
  EXPECT_EQ(m, t.lv[SDM].m); // the level is kept
  const intptr_t n_min =
      reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(srg_kept->a_ptr), 0, 0, 0));
  // The count used is the smaller of the curve's minimum and the program's setting. The limit of 3
  // gave 3, so a result strictly between 3 and 50 must be the minimum itself.
  EXPECT_GT(n_min, 3);
  EXPECT_LT(n_min, 50);
  EXPECT_EQ(red_hier_report(), "");
}

TEST_F(RedRev, CopiedEdgeGeometryReachesTheLowerLevels)
{
  RedLevels t = cube();
  Edge *src = t.lv[GEO].e[0], *dst = t.lv[GEO].e[1];
  curve(src, 4);
  // The entry use is remembered because a change of entry is how the test sees that the copy also
  // reversed the target edge.
  const Edgeuse *entry = dst->eeu_ptr;
  EXPECT_EQ(red_CopyEdgeGeometry(src, 1, dst), 1);
  // Addresses are compared, so the levels from GEO down to SRG must share the source's descriptor
  // and not hold equal duplicates.
  for (int l = GEO; l <= SRG; l++)
    EXPECT_EQ(edesc(t.lv[l].e[1]), edesc(src)) << l;
  EXPECT_EQ(edesc(t.lv[SDV].e[1]), nullptr);
  EXPECT_NE(dst->eeu_ptr, entry); // reversed
  check("copy");
}

TEST_F(RedRev, SurfaceParametersAreReset)
{
  RedLevels t = cube();
  plane_on_all_levels(t, 0);
  Face *f = t.lv[GEO].f[0];
  red_setmodel(GEO_MODEL);
  // Stored u at the box ends swap; the others come from the surface.
  Edgeuse *eu0 = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
  // The u values for the four uses of the face's loop, in clockwise order. 0 and 1 are the ends of
  // the surface box set by plane_on_all_levels, while 0.25 lies inside it. The loop below reads
  // one entry per use, so the face must have exactly four sides.
  const float given[4] = {0.0f, 1.0f, 0.25f, 1.0f};
  std::vector<Vertexuse *> vus;
  int k = 0;
  do {
    Vertexuse *vu = eu->euvu_ptr;
    vu->a_ptr = sas_vertexuse(INSTANCE, a(vu), 0, 0, 0);
    const GeoSurfPar uv{given[k++], 0.5f};
    sas_vertexuse(SET_UV, a(vu->a_ptr), a(&uv), 0, 0);
    vus.push_back(vu);
    eu = eu->fwd.lueu_cw;
  } while (eu != eu0);
  float tol = 0.01f;
  EXPECT_EQ(red_reset_uvcoords(f, fdesc(f), &tol), 1);
  auto uv_of = [](Vertexuse *vu) {
    GeoSurfPar p{};
    sas_vertexuse(GET_UV, a(vu->a_ptr), a(&p), 0, 0);
    return p;
  };
  // Values at an end of the box are exchanged: 0 becomes 1 and 1 becomes 0. v lies inside the box
  // and stays at 0.5.
  EXPECT_EQ(uv_of(vus[0]).u, 1.0f);
  EXPECT_EQ(uv_of(vus[1]).u, 0.0f);
  EXPECT_EQ(uv_of(vus[3]).u, 0.0f);
  EXPECT_EQ(uv_of(vus[0]).v, 0.5f);
  // For the inner value the expected pair is computed with the surface's own proximity function,
  // from the same position and tolerance, so exact equality can be demanded.
  Map_pnt mp{};
  const GeoPoint p = xyz(vus[2]->vuv_ptr);
  mp.c_tol = tol;
  mp.x = p.x;
  mp.y = p.y;
  mp.z = p.z;
  ASSERT_NE(fdesc(f)->geo_func->proxmty_func(fdesc(f), &mp), 0);
  EXPECT_EQ(uv_of(vus[2]).u, mp.u);
  EXPECT_EQ(uv_of(vus[2]).v, mp.v);
  // The use on the other side of the same vertex shares the record.
  Vertexuse *other = eu0->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr;
  // The use was reached from the edge use before eu0, which ends at this vertex; its mate on the
  // other side of the face starts there.
  EXPECT_EQ(other->a_ptr, vus[0]->a_ptr);

  // A vertex off the surface keeps its pair, and the failure is reported.
  const GeoPoint moved{p.x, p.y, p.z + 1.0f};
  // Face 0 lies in the plane z = 0, so a shift of 1 in z puts the vertex far outside the tolerance
  // of 0.01.
  sas_vertex(SET_XYZ, a(vus[2]->vuv_ptr->a_ptr), a(&moved), 0, 0);
  // 0.3 is not at an end of the box, so the exchange does not apply and the surface has to be
  // asked, which now fails.
  const GeoSurfPar keep{0.3f, 0.3f};
  sas_vertexuse(SET_UV, a(vus[2]->a_ptr), a(&keep), 0, 0);
  EXPECT_EQ(red_reset_uvcoords(f, fdesc(f), &tol), 0);
  EXPECT_EQ(uv_of(vus[2]).u, keep.u);
  EXPECT_EQ(uv_of(vus[2]).v, keep.v);
}

TEST_F(RedRev, FreeRegionFaceUsesPointOutOnEveryLevel)
{
  // Every face needs a plane shared by all levels, because the faces whose free side is OPPOSITE
  // are turned by the geometry reversal, which refuses a face without that sharing.
  RedLevels t = cube();
  for (size_t i = 0; i < 6; i++)
    plane_on_all_levels(t, i);
  // The GEO free-region uses are OPPOSITE (their faces are reversed first), those below too.
  EXPECT_EQ(red_sup_SetOutsideFU(), 1);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  EXPECT_EQ(m, t.lv[MSH].m);
  for (int l = GEO; l <= MSH; l++) {
    // The face uses of the free region's shell form a ring, so the walk ends when it is back at
    // the first one.
    Faceuse *fu0 = t.lv[l].outside->rs_ptr->dwn.sfu_ptr, *fu = fu0;
    do {
      EXPECT_EQ(fu->orientation, OUTSIDE) << l;
      EXPECT_EQ(fu->fufu_mate_ptr->orientation, INSIDE) << l;
      fu = fu->sfu_next;
    } while (fu != fu0);
  }
  check("outside");
}

TEST_F(RedRev, CentroidOfAUnitSquareIsItsCentre)
{
  RedFixture c = red_build_cube(GEO_MODEL, check);
  // Starts away from the answer, so a call that wrote nothing would fail all three comparisons.
  GeoPoint g{9, 9, 9};
  red_sup_face_centroid(c.f[0], &g);
  EXPECT_FLOAT_EQ(g.x, 0.5f);
  EXPECT_FLOAT_EQ(g.y, 0.5f);
  EXPECT_FLOAT_EQ(g.z, 0.0f);
}

TEST_F(RedRev, ReparameterisedCurveHasTheCountedPoints)
{
  RedFixture c = red_build_cube(GEO_MODEL, check);
  // Pairs of requested count and resulting points. The rows fit a factor of 5 for 1 and 9, 3 for
  // 10 and 49, and 2 for 50, so they test both sides of each change.
  const std::pair<int, int> table[] = {{9, 45}, {10, 30}, {49, 147}, {50, 100}, {1, 5}};
  for (auto [npts, points] : table) {
    // The curve is set anew in every round, so that each count starts from the same five points
    // and not from the previous result.
    curve(c.e[0], 4);
    EXPECT_EQ(red_reparm_spl(c.e[0], npts), 1);
    const Spl_crv *crv = reinterpret_cast<const Spl_crv *>(edesc(c.e[0])->data);
    EXPECT_EQ(crv->n - 1, points) << npts; // an interpolating net of n - 1 points
    // It still runs between the edge's vertices.
    const GeoPoint p0 = xyz(c.v[0]), p1 = xyz(c.v[1]);
    // The curve's points lie at indices 1 to n - 1 of the net. For 45 points n is 46, and the ends
    // are coords[1] and coords[45].
    EXPECT_NEAR(crv->coords[1].x, p0.x, 1e-4f);
    EXPECT_NEAR(crv->coords[crv->n - 1].x, p1.x, 1e-4f);
  }
}

} // namespace
