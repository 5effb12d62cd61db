// The geometry page's edge commands: an edge across a face, straight and curved wire edges
// through a region, chains of edges along a polyline through several regions and across faces,
// and the deletion of edges between faces and of wire edges.
#include "Gbl/gbl_geopage.h"

#include <algorithm>
#include <vector>

#include "CrkObj/crk_lib.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_echo.h"

namespace {

float
half_size()
{
  // Zeroed first, so the result is 0 if the query leaves it unset. The callers scale their
  // tolerances by this half size.
  float c[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(c, &half);
  return half;
}

void
clear_split(Vertex *v)
{
  if (v)
    sas_geo_vertex(CLR_SPLIT_GV, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0);
}

bool
alive(const Edge *e)
{
  // An edge taken along by another deletion is recognised by its count no longer being positive.
  // This relies on the descriptor still being readable.
  return e && e->cnt > 0;
}

/// Deletes the collected edges one by one with del (a failure does not stop the others); an
/// edge leaves the groups only once it is gone, also when deleting another took it along.
int
delete_edges(gblEdgeCollection *edges, bool wire)
{
  if (!edges || !edges->edge_data)
    return 0;
  red_setmodel(GEO_MODEL);
  int ok = 1;
  std::vector<EdgeData> gone;
  for (int i = 0; i < edges->num_edges; i++) {
    EdgeData one = edges->edge_data[i];
    if (!one.edge)
      continue;
    if (!alive(one.edge)) {
      // Already gone, but it still has to leave the groups, so it is recorded like an edge deleted
      // here.
      gone.push_back(one);
      continue;
    }
    if (wire) {
      // The ends can be read only while the edge exists, so their split marks are cleared before
      // the deletion.
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(one.edge, &a, &b);
      clear_split(a);
      clear_split(b);
    }
    const int done = wire ? red_d_nm_ge(one.edge) : red_d_ge(one.edge);
    red_setmodel(GEO_MODEL);
    if (done != 1) {
      gbl_info("An edge could not be deleted. ");
      ok = 0;
      continue;
    }
    gone.push_back(one);
  }
  if (!gone.empty()) {
    // The collection points into gone, so the vector must not change during the call. Group
    // removal comes last so that edges that refused deletion keep their membership.
    gblEdgeCollection c{static_cast<int>(gone.size()), gone.data()};
    gbl_group_del_ge(&c);
  }
  red_setmodel(GEO_MODEL);
  gbl_display_refresh(GEO);
  gbl_geo_state_update();
  return ok;
}

int
create(CreateEdgeDsc *d, bool bspl)
{
  if (!d || !d->pts || d->n_points < 1)
    return 0;
  // A ten-thousandth of the half size: a half size of 50 gives 0.005.
  float tol = 0.0001f * half_size();
  Edge *e = nullptr;
  const int ok = bspl ? GblCreateNewBsplEdge(d, &tol, &e) : GblCreateNewEdge(d, &tol, &e);
  if (ok != 1)
    return 0;
  red_setmodel(GEO_MODEL);
  gbl_display_refresh(GEO);
  gbl_geo_state_update();
  return 1;
}

Region *
free_region()
{
  red_setmodel(GEO_MODEL);
  // The first region of the list is taken as the space outside the solid; gbl_create_gefr compares
  // its points with it.
  return reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
}

} // namespace

int
gbl_add_ge(Map_pnt *coords)
{
  Edge *e = nullptr;
  Face *f = nullptr;
  return GblAddGe(coords, &e, &f);
}

int
GblAddGe(Map_pnt *coords, Edge **geo_edge, Face **geo_face)
{
  if (!coords)
    return 0;
  red_setmodel(GEO_MODEL);
  Edge *e = nullptr;
  Face *f = nullptr;
  if (red_a_ge(coords, &e, &f) != 1)
    return 0;
  red_setmodel(GEO_MODEL);
  gbl_display_refresh(GEO);
  // Only the dangling-edge flag is brought up to date here, not the full geometry state.
  gbl_vldrcurr(gbl_chk_homogfaces(GEO) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES, 0, 0);
  if (geo_edge)
    *geo_edge = e;
  if (geo_face)
    *geo_face = f;
  return 1;
}

int
gbl_create_ge(CreateEdgeDsc *edgeDSC)
{
  return create(edgeDSC, false);
}

int
gbl_create_bsplge(CreateEdgeDsc *edgeDSC)
{
  return create(edgeDSC, true);
}

int
gbl_create_gefr(CreateEdgeDsc *edgeDSC)
{
  if (!edgeDSC || !edgeDSC->pts || edgeDSC->n_points < 1)
    return 0;
  red_setmodel(GEO_MODEL);
  const int n = edgeDSC->n_points;
  const float half = half_size();
  std::vector<GeoPoint> at(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    at[size_t(i)] = GeoPoint{edgeDSC->pts[i].x, edgeDSC->pts[i].y, edgeDSC->pts[i].z};
  // Starting from the full model size keeps mdist defined for a single point, where the loop below
  // does not run.
  float mdist = 2 * half;
  for (int i = 0; i + 1 < n; i++)
    mdist = std::min(mdist, GeoDist(&at[size_t(i)], &at[size_t(i + 1)]));
  // A twentieth of the shortest gap, capped by the model size. With half = 100, a gap of 4 gives
  // min(0.2, 0.5) = 0.2 and a gap of 30 gives min(1.5, 0.5) = 0.5.
  float tol = std::min(0.05f * mdist, 0.005f * half);
  std::vector<Reg_pnt> reg(static_cast<size_t>(n), Reg_pnt{});
  int n_reg = 0;
  if (gbl_chk_PtsInSameReg(GEO, n, at.data(), &tol, reg.data(), &n_reg, 1) != 1)
    return 0;
  Region *outer = free_region();
  // Ends outside the solid are dropped while the neighbour is outside too.
  std::vector<bool> keep(static_cast<size_t>(n), true);
  // The last outside point before the solid is kept, so the line still crosses the boundary. With
  // six points of which 0, 1 and 2 are outside, 0 and 1 are dropped and 2 stays. The two loops
  // stop on either side of index n / 2, so they never meet.
  if (n > 4) {
    for (int i = 0; i < n / 2 && reg[size_t(i)].reg == outer && reg[size_t(i + 1)].reg == outer;
         i++)
      keep[size_t(i)] = false;
    for (int i = n - 1; i > n / 2 && reg[size_t(i)].reg == outer && reg[size_t(i - 1)].reg == outer;
         i--)
      keep[size_t(i)] = false;
  }
  std::vector<Reg_pnt> run;
  for (int i = 0; i < n; i++)
    if (keep[size_t(i)])
      run.push_back(reg[size_t(i)]);
  if (run.size() < 2)
    return 0;
  const int type = run.size() == 2 ? 1 : 3;
  if (type == 1 && run[0].reg != run[1].reg) {
    // Two points in different regions get a longer array: copies of the first with the last point
    // at the end. With n_reg = 3 that is six entries, five of them the first point. The last point
    // is saved beforehand because assign overwrites it.
    const size_t room = std::max<size_t>(2, 2 * size_t(std::max(n_reg, 1)));
    const Reg_pnt last = run[1];
    run.assign(room, run[0]);
    run.back() = last;
  }
  int status =
      crk_lib_IntersectFront(type, static_cast<int>(run.size()), run.data(), n_reg, &tol, 1, mdist);
  int pieces = 0;
  if (status == 1) {
    crk_lib_NumInternEdge(static_cast<int>(run.size()), run.data(), &pieces);
    if (pieces > 0) {
      std::vector<Edge *> made(static_cast<size_t>(pieces), nullptr);
      Map_pnt p0{}, p1{};
      // count goes in as the size of made and comes back as the number of edges reported.
      int count = pieces;
      status = crk_lib_AddInternEdge(static_cast<int>(run.size()), run.data(), &tol, &count,
                                     made.data(), &p0, &p1);
      pieces = status == 1 ? count : 0;
    }
  }
  red_setmodel(GEO_MODEL);
  if (pieces <= 0 || status != 1) {
    gbl_info("No edge added to region");
    utl_echo_printf("No edge added to region.\n");
  } else {
    gbl_display_refresh(GEO);
    gbl_geo_state_update();
  }
  // The result is the status of the steps, not whether an edge came out: status 1 with no pieces
  // shows the message above and still returns 1.
  return status == 1 ? 1 : 0;
}

int
gbl_del_ge(gblEdgeCollection *edges)
{
  return delete_edges(edges, false);
}

int
gbl_del_ger(gblEdgeCollection *edges)
{
  return delete_edges(edges, true);
}
