// Mesh lines on the boundary of a subdomain region, its box corners and the face-use list.

#include "Msh/msh_addvol.h"

#include "Elc/elc_common.h"
#include "Msh/msh_int.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_mm.h"

#include <utility>
#include <vector>

namespace {

// Walks the mesh lines on the boundary of a subdomain region and puts the region's corners in a
// fixed order for the volume meshers. SDM vertices are first linked down to MSH vertices; a corner
// is a mesh vertex where exactly three edge uses start on the region's side. From there lines are
// followed across neighbouring mesh faces until a wanted vertex turns up, and the results are
// linked back up to SDM. The corner searches change the current Red model, and some leave it
// changed. The list at the end is separate module-wide state that holds entries only between
// msh_list_init and msh_list_free.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

template <typename T>
T *
link(char *(*req)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg), Sas_message msg, T *from)
{
  // A null result passes straight through the next link, so chained calls need no checks of their
  // own: one missing level makes the whole chain null.
  if (!from || !from->a_ptr)
    return nullptr;
  return reinterpret_cast<T *>(req(msg, arg(from->a_ptr), 0, 0, 0));
}

// Every walk along a line is bounded by the number of edge uses ever issued.
int
walk_limit()
{
  return red_pool_count(EDGEUSE) + 1;
}

struct FaceUseList {
  char **static_list;
  int cur_alloc;
  int cur_len;
};
constinit FaceUseList fu_list{nullptr, 0, 0};

} // namespace

// Goes down one level at a time, SDM to SRG to SDV to MSH, because each request reaches only the
// neighbouring level.
Vertex *
msh_vol_mesh_vertex(Vertex *v_sdm)
{
  return link(sas_sdv_vertex, GET_V_M_PTR,
              link(sas_srg_vertex, GET_S_V_PTR, link(sas_sdm_vertex, GET_D_S_PTR, v_sdm)));
}

Vertex *
msh_vol_sdm_vertex(Vertex *v_msh)
{
  return link(sas_srg_vertex, GET_S_D_PTR,
              link(sas_sdv_vertex, GET_V_S_PTR, link(sas_msh_vertex, GET_M_V_PTR, v_msh)));
}

// The same climb as for vertices, MSH to SDV to SRG to SDM. msh_vol_region_side depends on it to
// match a mesh shell with its subdomain region.
Region *
msh_vol_sdm_region(Region *r_msh)
{
  return link(sas_srg_region, GET_S_D_PTR,
              link(sas_sdv_region, GET_V_S_PTR, link(sas_msh_region, GET_M_V_PTR, r_msh)));
}

Region *
msh_vol_sdv_region(Region *r_sdm)
{
  return link(sas_srg_region, GET_S_V_PTR, link(sas_sdm_region, GET_D_S_PTR, r_sdm));
}

Region *
msh_vol_msh_region(Region *r_sdm)
{
  return link(sas_sdv_region, GET_V_M_PTR, msh_vol_sdv_region(r_sdm));
}

GeoPoint
msh_vol_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

Vertex *
msh_vol_eu_start(Edgeuse *eu)
{
  return eu && eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
}

// An edge use stores only its start vertex. The mate runs along the same edge in the opposite
// direction, so the mate's start is this use's end.
Vertex *
msh_vol_eu_end(Edgeuse *eu)
{
  return eu ? msh_vol_eu_start(eu->eueu_mate_ptr) : nullptr;
}

// Climbs from edge use to loop, face use, shell and MSH region, then compares that region's SDM
// region with r_sdm. The upptr test comes first because the up link leads to a loop use only for
// edge uses that lie in a loop; others give false.
bool
msh_vol_region_side(Edgeuse *eu, Region *r_sdm)
{
  if (!eu || eu->upptr != LOOPUSE || !eu->up.eulu_ptr)
    return false;
  Faceuse *fu = eu->up.eulu_ptr->lufu_ptr;
  Shell *s = fu ? fu->fus_ptr : nullptr;
  return s && s->sr_ptr && msh_vol_sdm_region(s->sr_ptr) == r_sdm;
}

// Goes straight on through the end vertex of eu_st. The clockwise successor turns off there, its
// radial partner on the adjoining face runs back to that vertex, and the successor of the partner
// leaves it along the line. At a box corner the turned-off edge is itself a box edge, so the line
// carries on along the corner's third edge. Since eu_st is passed by value, callers may pass the
// same variable as input and output.
int
g_nexteuinline(Edgeuse *eu_st, Edgeuse **eu_next)
{
  Edgeuse *f = eu_st && eu_st->upptr == LOOPUSE ? eu_st->fwd.lueu_cw : nullptr;
  Edgeuse *r = f ? f->eueu_radial_ptr : nullptr;
  *eu_next = r && r->upptr == LOOPUSE ? r->fwd.lueu_cw : nullptr;
  return *eu_next != nullptr;
}

// Mirror of g_nexteuinline with counterclockwise links: the use found ends where eu_st starts.
int
g_preveuinline(Edgeuse *eu_st, Edgeuse **eu_prev)
{
  Edgeuse *b = eu_st && eu_st->upptr == LOOPUSE ? eu_st->bck.lueu_ccw : nullptr;
  Edgeuse *r = b ? b->eueu_radial_ptr : nullptr;
  *eu_prev = r && r->upptr == LOOPUSE ? r->bck.lueu_ccw : nullptr;
  return *eu_prev != nullptr;
}

// Only forward == 1 goes ahead; other values go back.
int
g_euinline(Edgeuse *eu_st, Edgeuse **eu_out, int forward)
{
  return forward == 1 ? g_nexteuinline(eu_st, eu_out) : g_preveuinline(eu_st, eu_out);
}

// Fills vert with numv consecutive vertices, the start of eu_st first. On a return of 0 the
// leading entries may already have been written.
int
g_lineofverts(Edgeuse *eu_st, int numv, Vertex **vert)
{
  if (numv < 1 || !eu_st)
    return 0;
  vert[0] = msh_vol_eu_start(eu_st);
  Edgeuse *eu = eu_st;
  for (int k = 1; k < numv; ++k) {
    if (!eu)
      return 0;
    vert[k] = msh_vol_eu_end(eu);
    // No step follows the last vertex, as the line may break off there. With numv 3, vert[1] and
    // vert[2] are the ends of the first and second use, and only one step is taken.
    if (k + 1 < numv && !g_nexteuinline(eu, &eu))
      return 0;
  }
  return 1;
}

namespace {

// Counts the uses of one edge that start at vert on r_sdm's side into found (at most three);
// a fourth sets too_many and ends the visit.
void
count_edge_uses(Edge *e, Region *r_sdm, Vertex *vert, Edgeuse **eu_out, int *found, bool *too_many)
{
  if (!e || !e->eeu_ptr)
    return;
  Edgeuse *eu = e->eeu_ptr;
  bool mate_step = true;
  const int limit = walk_limit();
  for (int steps = 0; steps < limit; ++steps) {
    if (msh_vol_eu_start(eu) == vert && msh_vol_region_side(eu, r_sdm)) {
      if (*found == 3) {
        *too_many = true;
        return;
      }
      eu_out[(*found)++] = eu;
    }
    // Alternating mate and radial goes round the edge: the mate crosses to the other side of the
    // same face, the radial link to the next face. An edge with two faces is covered in four uses
    // before the walk is back at e->eeu_ptr. Where there is no radial link the mate is taken
    // instead.
    Edgeuse *next = mate_step ? eu->eueu_mate_ptr : eu->eueu_radial_ptr;
    if (!next)
      next = eu->eueu_mate_ptr;
    mate_step = !mate_step;
    if (!next || next == e->eeu_ptr)
      return;
    eu = next;
  }
}

// Runs count_edge_uses over the edges that visit_edges supplies, with MSH_MODEL current. An edge
// between two boundary faces has two opposite uses on the region's side, one of which starts at
// vert, so three uses mean three boundary edges. A vertex inside a four-sided grid has four and is
// refused.
template <typename Visit>
int
three_uses(Region *r_sdm, Vertex *vert, Edgeuse **eu_out, Visit visit_edges)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  const M_sub_type level = red_model_level(m);
  red_setmodel(MSH_MODEL);
  Edgeuse *found_uses[3] = {nullptr, nullptr, nullptr};
  int found = 0;
  bool too_many = false;
  visit_edges([&](Edge *e) { count_edge_uses(e, r_sdm, vert, found_uses, &found, &too_many); });
  // Puts the caller's level back, which find_corners needs while it scans SDM vertices. If the
  // level was GEN_MODEL, MSH_MODEL stays current.
  if (level != GEN_MODEL)
    red_setmodel(level);
  if (found != 3 || too_many)
    return 0;
  // Copied only on success, so eu_out is untouched when 0 is returned.
  for (int i = 0; i < 3; ++i)
    eu_out[i] = found_uses[i];
  return 1;
}

} // namespace

int
g_3eu_aboutvert(Region *r_sdm, Vertex *vert, Edgeuse **eu_out)
{
  if (!vert)
    return 0;
  return three_uses(r_sdm, vert, eu_out, [vert](auto each) {
    int n = 0;
    red_g_nev(vert, &n);
    if (n <= 0)
      return;
    std::vector<Edge *> edges(size_t(n), nullptr);
    red_g_evlist(vert, edges.data(), n);
    for (Edge *e : edges)
      each(e);
  });
}

// Same result rule as g_3eu_aboutvert, but steps through the edges one at a time with FIRST and
// NEXT instead of fetching them as a list. It ends when the first edge comes round again, with the
// edge count as a bound.
int
g_3eu_aboutvert_old(Region *r_sdm, Vertex *vert, Edgeuse **eu_out)
{
  if (!vert)
    return 0;
  return three_uses(r_sdm, vert, eu_out, [vert](auto each) {
    Edge *first = nullptr, *e = nullptr;
    red_g_ev(vert, FIRST, &first);
    e = first;
    const int limit = red_pool_count(EDGE) + 1;
    for (int k = 0; e && k < limit; ++k) {
      each(e);
      red_g_ev(vert, NEXT, &e);
      if (e == first)
        break;
    }
  });
}

namespace {

// Steps from U along its line until a use ends at E: the steps taken, or 0 when the line comes
// back to S or breaks off.
int
steps_to(Edgeuse *u, Vertex *s, Vertex *e)
{
  const int limit = walk_limit();
  for (int steps = 1; steps <= limit; ++steps) {
    Vertex *end = msh_vol_eu_end(u);
    // Tested before the return to s, so a closed line with e equal to s gives its full length
    // rather than 0.
    if (end == e)
      return steps;
    if (end == s || !g_nexteuinline(u, &u))
      return 0;
  }
  return 0;
}

} // namespace

// Takes SDM vertices and gives the MSH edge use at v_st whose line reaches v_end in the fewest
// steps. Lines run on past corners, so more than one of the three may get there; the shortest is
// the direct one. Equal counts keep the first found, and *deu is null on failure.
int
g_directed_eu(Region *r_sdm, Vertex *v_st, Vertex *v_end, Edgeuse **deu)
{
  *deu = nullptr;
  Vertex *s = msh_vol_mesh_vertex(v_st), *e = msh_vol_mesh_vertex(v_end);
  Edgeuse *three[3];
  if (!s || !e || !g_3eu_aboutvert(r_sdm, s, three))
    return 0;
  int best = 0;
  for (Edgeuse *u : three) {
    const int steps = steps_to(u, s, e);
    if (steps > 0 && (best == 0 || steps < best)) {
      best = steps;
      *deu = u;
    }
  }
  return *deu != nullptr;
}

// Counts the vertices on the line that g_directed_eu picks, both ends included: four steps give
// five vertices. *num_vts is set only on success.
int
g_nvts(Region *r_sdm, Vertex *v_st, Vertex *v_end, int *num_vts)
{
  Edgeuse *deu = nullptr;
  if (!g_directed_eu(r_sdm, v_st, v_end, &deu))
    return 0;
  const int steps = steps_to(deu, msh_vol_mesh_vertex(v_st), msh_vol_mesh_vertex(v_end));
  if (steps == 0)
    return 0;
  *num_vts = steps + 1;
  return 1;
}

// Follows the line from eu_st to the first vertex found in vlist. *eu_fnd is the use that ends at
// that vertex, so its clockwise successor turns the corner within the same face; the corner
// ordering relies on this. Both outputs are written only on success.
int
trav_to_v_inlist(Edgeuse *eu_st, Vertex **vlist, int len, Edgeuse **eu_fnd, Vertex **v_fnd)
{
  Vertex *start = msh_vol_eu_start(eu_st);
  Edgeuse *eu = eu_st;
  const int limit = walk_limit();
  for (int steps = 0; eu && steps < limit; ++steps) {
    Vertex *end = msh_vol_eu_end(eu);
    if (end &&
        elc_sup_inlist(reinterpret_cast<char **>(vlist), reinterpret_cast<char *>(end), len)) {
      *eu_fnd = eu;
      *v_fnd = end;
      return 1;
    }
    // The list is searched before this test, so a start vertex that is itself listed can still be
    // found when the line closes.
    if (end == start || !g_nexteuinline(eu, &eu))
      return 0;
  }
  return 0;
}

namespace {

// Corners of r_sdm in vertex order, at most max_found.
int
find_corners(Region *r_sdm, Vertex **crner, int max_found)
{
  // SDM_MODEL stays current after the return.
  red_setmodel(SDM_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  int found = 0;
  Vertex *first = m ? m->mv_ptr : nullptr, *v = first;
  const int limit = red_pool_count(VERTEX) + 1;
  for (int k = 0; v && k < limit && found < max_found; ++k) {
    Edgeuse *three[3];
    Vertex *mv = msh_vol_mesh_vertex(v);
    // The vertex must belong to r_sdm and its mesh vertex must have exactly three uses on the
    // region's side. Vertices without a mesh vertex are passed over.
    if (red_i_vr(v, r_sdm, nullptr, nullptr, nullptr, nullptr, nullptr) == 1 && mv &&
        g_3eu_aboutvert(r_sdm, mv, three)) {
      Vertex *up = msh_vol_sdm_vertex(mv);
      crner[found++] = up ? up : v;
    }
    v = v->v_next;
    if (v == first)
      break;
  }
  return found;
}

} // namespace

// Accepts only a full set of eight. crner needs room for eight and may be partly filled when 0 is
// returned.
int
g_corners(Region *r_sdm, Vertex **crner)
{
  return find_corners(r_sdm, crner, 8) == 8;
}

// Accepts eight corners or six. *num_crners is set even when 0 is returned, and crner needs room
// for eight in either case.
int
s_corners(Region *r_sdm, Vertex **crner, int *num_crners)
{
  *num_crners = find_corners(r_sdm, crner, 8);
  return *num_crners == 8 || *num_crners == 6;
}

// Orders eight corners with c_in[0] kept as corner 0: 0 to 3 go round one face, and 4 to 7 lie
// across from 0 to 3. The input is read completely before c_out is written, and c_out is untouched
// on failure. MSH_MODEL stays current afterwards.
int
ReorderCorners(Region *r_sdm, Vertex **c_in, Vertex **c_out)
{
  red_setmodel(MSH_MODEL);
  Vertex *m[8];
  for (int i = 0; i < 8; ++i)
    if (!(m[i] = msh_vol_mesh_vertex(c_in[i])))
      return 0;
  Vertex *cand[7];
  for (int i = 0; i < 7; ++i)
    cand[i] = m[i + 1];
  char **list = reinterpret_cast<char **>(cand);
  Vertex *c[8] = {m[0]};
  Edgeuse *abc[3];
  if (!g_3eu_aboutvert(r_sdm, m[0], abc))
    return 0;
  Edgeuse *f = nullptr;
  // Walks to the next remaining corner and leaves f on the use that ends there, so f->fwd.lueu_cw
  // starts the next side of the same face. With trim set, the corner is taken off the candidates.
  auto walk = [&](Edgeuse *from, Vertex **v, bool trim) {
    if (!from || !trav_to_v_inlist(from, cand, 7, &f, v))
      return false;
    if (trim)
      elc_sup_trimlist(list, reinterpret_cast<char *>(*v), 7);
    return true;
  };
  // Goes round the first face, 0 to 1 to 2 to 3. Corner 3 stays a candidate because it must be
  // reached again directly from corner 0.
  if (!walk(abc[0], &c[1], true) || !walk(f->fwd.lueu_cw, &c[2], true) ||
      !walk(f->fwd.lueu_cw, &c[3], false))
    return 0;
  Vertex *reached = nullptr;
  Edgeuse *d = abc[2], *g = abc[1];
  // Of the other two uses at corner 0, one leads to corner 3 and the other to corner 4. This trial
  // decides which is which; it trims nothing, so a wrong guess costs no candidate.
  if (walk(abc[1], &reached, false) && reached == c[3]) {
    d = abc[1];
    g = abc[2];
  }
  // The use from 0 to 3 lies in the neighbouring face 0-3-7-4, so turning at 3 gives corner 7. The
  // use from 0 to 4 lies in face 0-4-5-1, so turning at 4 gives corner 5.
  if (!walk(d, &reached, true) || reached != c[3] || !walk(f->fwd.lueu_cw, &c[7], true) ||
      !walk(g, &c[4], true) || !walk(f->fwd.lueu_cw, &c[5], true))
    return 0;
  c[6] = nullptr;
  // With 1, 2, 3, 7, 4 and 5 trimmed, the candidate left over is corner 6, opposite corner 0.
  for (Vertex *v : cand)
    if (v) {
      c[6] = v;
      break;
    }
  if (!c[6])
    return 0;
  Vertex *out[8];
  for (int i = 0; i < 8; ++i)
    if (!(out[i] = msh_vol_sdm_vertex(c[i])))
      return 0;
  for (int i = 0; i < 8; ++i)
    c_out[i] = out[i];
  return 1;
}

namespace {

// The loop of the face use as its edge uses, when it is one loop of n edges.
bool
loop_of(Faceuse *fu, size_t n, std::vector<Edgeuse *> *eus)
{
  eus->clear();
  Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
  // A loop that is its own successor is the only one of its face, so faces with holes are refused.
  if (!lu || lu->fulu_next != lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return false;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  do {
    eus->push_back(eu);
    // Collecting stops after n + 1 uses, enough to tell that a loop is too long: with n = 4, a
    // six-edge loop ends at five entries and fails.
    eu = eu->fwd.lueu_cw;
  } while (eu && eu != eu0 && eus->size() <= n);
  return eu == eu0 && eus->size() == n;
}

} // namespace

// Reads the box from the region's own faces instead of its mesh: one shell of six faces, each a
// single loop of four edges. Corners 0 to 3 follow the first face's loop, and i + 4 is the far end
// of the edge that leaves corner i away from that face. crner is written only on success.
int
g_corners_old(Region *r_sdm, Vertex **crner)
{
  if (!r_sdm || !r_sdm->rs_ptr || r_sdm->rs_ptr->rs_next != r_sdm->rs_ptr)
    return 0;
  Shell *s = r_sdm->rs_ptr;
  if (s->downptr != FACEUSE || !s->dwn.sfu_ptr)
    return 0;
  Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
  std::vector<Edgeuse *> loop;
  int faces = 0;
  do {
    if (!loop_of(fu, 4, &loop))
      return 0;
    ++faces;
    fu = fu->sfu_next;
  } while (fu && fu != fu0 && faces <= 6);
  // The loop vector holds the last face visited by now, so the first face is read again for the
  // corners.
  if (faces != 6 || !loop_of(fu0, 4, &loop))
    return 0;
  Vertex *c[8];
  for (int i = 0; i < 4; ++i) {
    c[i] = msh_vol_eu_start(loop[size_t(i)]);
    // Across the neighbouring face: its use of the shared edge runs back to corner i, and the
    // next use there leaves the first face.
    Edgeuse *r = loop[size_t(i)]->eueu_radial_ptr;
    Edgeuse *across = r && r->upptr == LOOPUSE ? r->fwd.lueu_cw : nullptr;
    c[i + 4] = across ? msh_vol_eu_end(across) : nullptr;
    if (!c[i] || !c[i + 4])
      return 0;
  }
  for (int i = 0; i < 8; ++i)
    crner[i] = c[i];
  return 1;
}

// Orders a wedge by its two triangular faces; c_in is not used. Corners 0 to 2 follow the first
// triangle's loop, and i + 3 is the vertex of the second triangle joined to corner i by a single
// mesh edge. It therefore needs exactly two three-edged faces on the mesh region and side edges
// that are not subdivided.
int
ReorderCorners6(Region *r_sdm, Vertex ** /*c_in*/, Vertex **c_out)
{
  Region *r_msh = msh_vol_msh_region(r_sdm);
  if (!r_msh || !r_msh->rs_ptr)
    return 0;
  std::vector<std::vector<Edgeuse *>> tris;
  std::vector<Edgeuse *> loop;
  Shell *s0 = r_msh->rs_ptr, *s = s0;
  const int limit = red_pool_count(FACEUSE) + 1;
  do {
    if (s->downptr == FACEUSE && s->dwn.sfu_ptr) {
      Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
      for (int k = 0; fu && k < limit; ++k) {
        if (loop_of(fu, 3, &loop))
          tris.push_back(loop);
        fu = fu->sfu_next;
        if (fu == fu0)
          break;
      }
    }
    s = s->rs_next;
  } while (s && s != s0);
  if (tris.size() != 2)
    return 0;
  Vertex *c[6];
  for (int i = 0; i < 3; ++i) {
    c[i] = msh_vol_eu_start(tris[0][size_t(i)]);
    c[i + 3] = nullptr;
    for (Edgeuse *u : tris[1]) {
      Vertex *v = msh_vol_eu_start(u);
      int n = 0;
      red_g_nev(c[i], &n);
      std::vector<Edge *> edges(size_t(n > 0 ? n : 0), nullptr);
      if (n > 0)
        red_g_evlist(c[i], edges.data(), n);
      for (Edge *e : edges) {
        Vertex *a = nullptr, *b = nullptr;
        red_g_ve(e, &a, &b);
        // red_g_ve may give the edge's ends in either order, so both are compared.
        if ((a == c[i] && b == v) || (b == c[i] && a == v))
          c[i + 3] = v;
      }
    }
    if (!c[i + 3])
      return 0;
  }
  Vertex *out[6];
  for (int i = 0; i < 6; ++i)
    if (!(out[i] = msh_vol_sdm_vertex(c[i])))
      return 0;
  for (int i = 0; i < 6; ++i)
    c_out[i] = out[i];
  return 1;
}

// Orders a wedge by walking mesh lines, so its sides may be subdivided. Each use at corner 0 is
// tried until one runs round the triangle 0-1-2; corner 3 is then reached from corner 0, and 4 and
// 5 lie across from 1 and 2. c_out is written only on success.
int
ReorderCorners6old(Region *r_sdm, Vertex **c_in, Vertex **c_out)
{
  Vertex *m[6];
  for (int i = 0; i < 6; ++i)
    if (!(m[i] = msh_vol_mesh_vertex(c_in[i])))
      return 0;
  Edgeuse *three[3];
  if (!g_3eu_aboutvert(r_sdm, m[0], three))
    return 0;
  for (int first = 0; first < 3; ++first) {
    Vertex *cand[5] = {m[1], m[2], m[3], m[4], m[5]};
    Edgeuse *f1 = nullptr, *f2 = nullptr, *f3 = nullptr, *back = nullptr;
    Vertex *c1 = nullptr, *c2 = nullptr, *c3 = nullptr, *c0 = nullptr;
    if (!trav_to_v_inlist(three[first], cand, 5, &f1, &c1))
      continue;
    if (!trav_to_v_inlist(f1->fwd.lueu_cw, cand, 5, &f2, &c2) || c2 == c1)
      continue;
    // The face of the first line is the triangle when its next turn comes back to corner 0.
    Vertex *zero[1] = {m[0]};
    if (!trav_to_v_inlist(f2->fwd.lueu_cw, zero, 1, &back, &c0))
      continue;
    Edgeuse *third = nullptr;
    for (int k = 0; k < 3; ++k) {
      Vertex *v = nullptr;
      Edgeuse *f = nullptr;
      // One of the remaining uses runs along the triangle's other side to c2 and is rejected; the
      // one that reaches a new corner leads to the opposite triangle.
      if (k != first && trav_to_v_inlist(three[k], cand, 5, &f, &v) && v != c1 && v != c2)
        third = three[k];
    }
    if (!third || !trav_to_v_inlist(third, cand, 5, &f3, &c3))
      continue;
    std::vector<Vertex *> rest;
    for (Vertex *v : cand)
      if (v != c1 && v != c2 && v != c3)
        rest.push_back(v);
    if (rest.size() != 2)
      return 0;
    // g_nvts expects SDM vertices, so the mesh corners are linked back up first.
    Vertex *s1 = msh_vol_sdm_vertex(c1), *sa = msh_vol_sdm_vertex(rest[0]),
           *sb = msh_vol_sdm_vertex(rest[1]);
    int na = 0, nb = 0;
    const bool to_a = g_nvts(r_sdm, s1, sa, &na) == 1, to_b = g_nvts(r_sdm, s1, sb, &nb) == 1;
    if (!to_a && !to_b)
      return 0;
    // Corner 4 is the one nearer to corner 1 along a mesh line. With na = 9 and nb = 5 the two are
    // swapped; with only one reachable, that one becomes corner 4; a tie keeps the order.
    if (!to_a || (to_b && nb < na))
      std::swap(rest[0], rest[1]);
    Vertex *c[6] = {m[0], c1, c2, c3, rest[0], rest[1]};
    Vertex *out[6];
    for (int i = 0; i < 6; ++i)
      if (!(out[i] = msh_vol_sdm_vertex(c[i])))
        return 0;
    for (int i = 0; i < 6; ++i)
      c_out[i] = out[i];
    return 1;
  }
  return 0;
}

void
remove_v_fromlist(Vertex **vlist, int len, Vertex *v)
{
  elc_sup_trimlist(reinterpret_cast<char **>(vlist), reinterpret_cast<char *>(v), len);
}

// Starts an empty list of 50 slots and releases an earlier one, so pointers obtained from
// msh_list_get before this call are no longer valid.
void
msh_list_init(void)
{
  if (fu_list.static_list)
    utl_free(fu_list.static_list);
  fu_list.cur_alloc = 50;
  fu_list.static_list = static_cast<char **>(utl_calloc(50, sizeof(char *)));
  fu_list.cur_len = 0;
}

void
msh_list_addifnotin(char *addr_to_add)
{
  // Without a preceding msh_list_init, or after msh_list_free, additions are silently ignored, as
  // are null addresses.
  if (!fu_list.static_list || !addr_to_add)
    return;
  if (elc_sup_inlist(fu_list.static_list, addr_to_add, fu_list.cur_len))
    return;
  // Grows by 50 when full: the 51st distinct entry raises the capacity to 100, and slots 50 to 99
  // are set to null like those of the first allocation.
  if (fu_list.cur_len >= fu_list.cur_alloc) {
    const int old = fu_list.cur_alloc;
    fu_list.cur_alloc += 50;
    fu_list.static_list = static_cast<char **>(
        utl_realloc(fu_list.static_list, size_t(fu_list.cur_alloc) * sizeof(char *)));
    for (int i = old; i < fu_list.cur_alloc; ++i)
      fu_list.static_list[i] = nullptr;
  }
  elc_sup_addtolist(fu_list.static_list, addr_to_add, fu_list.cur_len);
  fu_list.cur_len++;
}

// Hands out the list's own array, not a copy. A later addition may move it, and msh_list_init or
// msh_list_free releases it, so fetch it again after any of these.
void
msh_list_get(char ***list, int *len)
{
  *list = fu_list.static_list;
  *len = fu_list.cur_len;
}

// Releases the array but not what its entries point to. The reset to null makes a second call
// harmless.
void
msh_list_free(void)
{
  if (fu_list.static_list)
    utl_free(fu_list.static_list);
  fu_list = FaceUseList{nullptr, 0, 0};
}
