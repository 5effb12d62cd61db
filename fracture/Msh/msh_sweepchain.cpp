// The walk around a region to be swept: chains of sweep-direction edges, the sweep-direction
// faces along each chain with the source and target faces at its ends, the subdivisions of
// those faces fitted to the chain, their structured meshes, the next chain on their far side,
// and the copy of each source mesh onto its target. Every entity here is of the SDM level;
// subdivisions are read and changed on the SRG edges below.

#include "Msh/msh_sweep.h"

#include "Gbl/gbl_map.h"
#include "Msh/msh_face.h"
#include "Msh/msh_int.h"
#include "Msh/msh_mapped.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The count is asked for first so that the vector can be sized before it is filled. A count of
// zero or less gives an empty vector, so callers loop over nothing instead of testing for a
// failure.
std::vector<Edge *>
face_edges(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> e(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_eflist(f, e.data(), n);
  return e;
}

std::vector<Vertex *>
face_vertices(Face *f)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> v(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_vflist(f, v.data(), n);
  return v;
}

// The size comes from the count of distinct faces, and other_face_across relies on it: a size of
// exactly 2 is what marks an edge lying between two faces.
std::vector<Face *>
faces_around(Edge *e)
{
  const int n = red_g_nfe_unique(e);
  std::vector<Face *> f(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_f_on_e(e, f.data(), n);
  return f;
}

std::vector<Edge *>
vertex_edges(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge *> e(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_evlist(v, e.data(), n);
  return e;
}

template <typename T>
bool
has(const std::vector<T *> &list, T *x)
{
  return std::find(list.begin(), list.end(), x) != list.end();
}

bool
in_swp(int n, const SwpFace *list, Face *f)
{
  for (int i = 0; i < n; ++i)
    if (list[i].face == f)
      return true;
  return false;
}

bool
in_faces(int n, Face *const *list, Face *f)
{
  for (int i = 0; i < n; ++i)
    if (list[i] == f)
      return true;
  return false;
}

bool
in_chain(int n, const EdgeChain *chain, Edge *e)
{
  for (int i = 0; i < n; ++i)
    if (chain[i].edge == e)
      return true;
  return false;
}

// True for a vertex at either end of an entry, so it holds for the inner joints of a chain as well
// as for its first and last vertex.
bool
chain_end(int n, const EdgeChain *chain, Vertex *v)
{
  for (int i = 0; i < n; ++i)
    if (chain[i].v0 == v || chain[i].v1 == v)
      return true;
  return false;
}

bool
vertex_of(int n, const SwpFace *list, Vertex *v)
{
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < list[i].nv; ++k)
      if (list[i].vert[k] == v)
        return true;
  return false;
}

Edge *
srg_edge(Edge *e_sdm)
{
  return msh_level_link(sas_sdm_edge, GET_D_S_PTR, e_sdm);
}

Face *
srg_face(Face *f_sdm)
{
  return msh_level_link(sas_sdm_face, GET_D_S_PTR, f_sdm);
}

// Gives 0 when there is no SRG edge or it has no attribute, and such an edge then adds nothing to
// a sum. The reply to GET_NSEG_SE carries the number itself in the pointer-sized result, whereas
// GET_RATIO_SE in ratio answers with an address to read through.
int
segments(Edge *e_sdm)
{
  Edge *e = srg_edge(e_sdm);
  if (!e || !e->a_ptr)
    return 0;
  return int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, arg(e->a_ptr), 0, 0, 0)));
}

// The fallback of 1 is its own reciprocal, so an edge without a stored ratio gives the same wanted
// value whichever way the edges run.
float
ratio(Edge *e_sdm)
{
  Edge *e = srg_edge(e_sdm);
  if (!e || !e->a_ptr)
    return 1.0f;
  const float *r =
      reinterpret_cast<const float *>(sas_srg_edge(GET_RATIO_SE, arg(e->a_ptr), 0, 0, 0));
  return r ? *r : 1.0f;
}

// A length of 0 stands for missing geometry. msh_swp_share_segments starts its search at -1, so it
// still finds a longest edge, the first one, when no edge has a length.
float
edge_length(Edge *e_sdm)
{
  Edge *e = srg_edge(e_sdm);
  if (!e || !e->a_ptr)
    return 0.0f;
  auto *d = reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, arg(e->a_ptr), 0, 0, 0));
  if (!d || !d->geo_func || !d->geo_func->len_func)
    return 0.0f;
  return d->geo_func->len_func(reinterpret_cast<Edge_attrib *>(e->a_ptr));
}

// Re-subdivides the SRG edge below the SDM edge (its crack mate when it lies on the other side).
int
resubdivide(Edge *e_sdm, int n, float r)
{
  Edge *e = srg_edge(e_sdm);
  if (!e)
    return 0;
  if (sas_GetDSedge(e) == sOther && sas_GetMateEdge(e))
    e = sas_GetMateEdge(e);
  // The edge belongs to the SRG level, so that model must be current for the subdivision. SDM is
  // made current again before the result is looked at, because callers go on with SDM queries
  // after a failure too.
  red_setmodel(SRG_MODEL);
  const int ok = red_sdv_ve(e, n, &r, 0) == 1;
  red_setmodel(SDM_MODEL);
  return ok;
}

// Fits the edge to n segments of ratio r unless it has them already.
int
fit(Edge *e, int n, float r)
{
  // The ratio is compared with an absolute tolerance of 1e-5, so a wanted value computed as 1 / r
  // need not match the stored one bit for bit.
  if (segments(e) == n && std::fabs(ratio(e) - r) <= 1e-5f)
    return 1;
  return resubdivide(e, n, r);
}

// 0 when the edge's first vertex comes before its second in the vertex list (or neither is
// there), 1 when the second comes first.
int
direction(Edge *e, const std::vector<Vertex *> &list)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const auto ia = std::find(list.begin(), list.end(), a);
  const auto ib = std::find(list.begin(), list.end(), b);
  // An edge with one end in the list gives 0 when that end is its first vertex and 1 when it is
  // its second. With the list A, B, B, C, edge (B, X) gives 0, (X, B) gives 1, and (C, B) gives 1
  // because B is first found at position 1 and C at 3.
  if (ib == list.end())
    return 0;
  return ia == list.end() || ib < ia ? 1 : 0;
}

int
sum_segments(const std::vector<Edge *> &edges)
{
  int s = 0;
  for (Edge *e : edges)
    s += segments(e);
  return s;
}

// The edges grouped into sides: runs of edges joined end to end, in the order first met.
std::vector<std::vector<Edge *>>
sides_of(const std::vector<Edge *> &edges)
{
  std::vector<std::vector<Edge *>> sides;
  std::vector<bool> taken(edges.size(), false);
  auto joined = [](Edge *a, Edge *b) {
    Vertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
    red_g_ve(a, &a0, &a1);
    red_g_ve(b, &b0, &b1);
    return a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1;
  };
  for (size_t i = 0; i < edges.size(); ++i) {
    if (taken[i])
      continue;
    taken[i] = true;
    std::vector<Edge *> side{edges[i]};
    // A new member can connect to an edge already passed over, so passes repeat until one adds
    // nothing. Starting from PQ with RS and QR still free, the first pass refuses RS and takes QR,
    // and the second takes RS through R.
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t j = 0; j < edges.size(); ++j)
        if (!taken[j] &&
            std::any_of(side.begin(), side.end(), [&](Edge *e) { return joined(e, edges[j]); })) {
          taken[j] = true;
          side.push_back(edges[j]);
          grew = true;
        }
    }
    sides.push_back(side);
  }
  return sides;
}

// Brings the summed count of the edges to n: shared out when below, reduced when above.
int
fit_sum(int n, std::vector<Edge *> &edges)
{
  // A sum that already fits leaves the edges alone, with their ratios. Otherwise the count alone
  // is the goal, and the edges that get re-subdivided end with ratio 1.
  const int s = sum_segments(edges);
  if (s == n)
    return 1;
  if (s < n)
    return msh_swp_share_segments(n, int(edges.size()), edges.data());
  return msh_swp_reduce_segments(n, int(edges.size()), edges.data());
}

Face *
other_face_across(Edge *e, Face *f, int *count)
{
  const std::vector<Face *> around = faces_around(e);
  *count = int(around.size());
  // Null covers an edge with one face as well as one with three or more; the caller tells these
  // from a found face by the count. The face f is taken to be one of the two, and if it is not,
  // the first of them comes back.
  if (around.size() != 2)
    return nullptr;
  return around[0] == f ? around[1] : around[0];
}

SwpFace *
entry_of(int n, SwpFace *list, Face *f)
{
  for (int i = 0; i < n; ++i)
    if (list[i].face == f)
      return &list[i];
  return nullptr;
}

} // namespace

int
msh_swp_init_chain(int num_src,
                   SwpFace *swp_src,
                   int num_swp,
                   EdgeChain *swp_tmp,
                   Vertex **src_vt,
                   Edge **swp_edge)
{
  for (int i = 0; i < num_src; ++i)
    for (int k = 0; k < swp_src[i].nv; ++k)
      for (int j = 0; j < num_swp; ++j)
        if (swp_tmp[j].v0 == swp_src[i].vert[k] || swp_tmp[j].v1 == swp_src[i].vert[k]) {
          *src_vt = swp_src[i].vert[k];
          *swp_edge = swp_tmp[j].edge;
          return 1;
        }
  // The two outputs are left as they came in when no entry touches a source vertex.
  return 0;
}

// The entries must form one unbranched path starting at src_v with swp_e, since the walk trusts
// the first other listed edge it meets at each joint. Entries BC and AB with src_v A and swp_e AB
// come out as AB from A to B, then BC from B to C, whatever order and direction they were given
// in.
int
msh_swp_chain(int num_swp, EdgeChain *swp_tmp, Vertex *src_v, Edge *swp_e, EdgeChain *swp_chain)
{
  Edge *cur = swp_e;
  Vertex *at = src_v;
  for (int i = 0; i < num_swp; ++i) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(cur, &a, &b);
    Vertex *other = a == at ? b : a;
    swp_chain[i] = EdgeChain{cur, at, other};
    at = other;
    if (i + 1 == num_swp)
      break;
    for (Edge *e : vertex_edges(at))
      if (e != cur && in_chain(num_swp, swp_tmp, e)) {
        cur = e;
        break;
      }
  }
  return 1;
}

// Works in two stages: it finds a face that holds the first chain edge and borders a source face,
// then steps from face to face across edges that are not in the chain until a target face lies on
// the other side. The outputs belong together only when 1 is returned; a call that breaks off may
// already have written the source face, the source edge and part of swp_face.
int
msh_swp_dir_faces(int num_src,
                  SwpFace *swp_src,
                  int num_tgt,
                  SwpFace *swp_tgt,
                  int num_swp,
                  EdgeChain *swp_chain,
                  int num_prev,
                  Face **prev_swp,
                  int *num_swp_face,
                  Face **swp_face,
                  Vertex **tgt_v,
                  Edge **src_e,
                  Edge **tgt_e,
                  Face **src_f,
                  Face **tgt_f)
{
  const int room = *num_swp_face;
  if (num_swp < 1 || room < 1)
    return 0;
  red_setmodel(SDM_MODEL);
  // 1. The start face: the first face around the first chain edge that touches a source face.
  int count = 0;
  const std::vector<Face *> around = faces_around(swp_chain[0].edge);
  for (size_t i = 0; i < around.size() && count == 0; ++i) {
    Face *cand = around[i];
    // The first chain edge may also border a face of the previous chain. Starting there would lead
    // the walk back over faces already done.
    if (in_faces(num_prev, prev_swp, cand)) {
      if (i + 1 == around.size())
        return 0;
      continue;
    }
    // A picked face is no sweep-direction face.
    if (in_swp(num_src, swp_src, cand) || in_swp(num_tgt, swp_tgt, cand))
      continue;
    for (Edge *e : face_edges(cand)) {
      // The edge shared with the source face becomes src_e, whose subdivision msh_swp_bilinear
      // later passes on to the cross edges between the faces of this chain.
      for (Face *g : faces_around(e))
        if (in_swp(num_src, swp_src, g)) {
          *src_f = g;
          *src_e = e;
          swp_face[count++] = cand;
          break;
        }
      if (count)
        break;
    }
  }
  if (count == 0)
    return 0;

  // 2. Along the chain to the target face.
  Face *cur = swp_face[0];
  // Each round either returns or adds a face not yet in swp_face, and the room is limited, so the
  // walk ends even if it never meets a target.
  for (;;) {
    Face *next = nullptr;
    for (Edge *e : face_edges(cur)) {
      if (in_chain(num_swp, swp_chain, e))
        continue;
      for (Face *g : faces_around(e)) {
        if (in_faces(count, swp_face, g) || in_faces(num_prev, prev_swp, g) ||
            in_swp(num_src, swp_src, g))
          continue;
        if (in_swp(num_tgt, swp_tgt, g)) {
          *tgt_f = g;
          *tgt_e = e;
          Vertex *a = nullptr, *b = nullptr;
          red_g_ve(e, &a, &b);
          // The loop runs through the whole chain without stopping, so the last entry touching the
          // target edge decides. For a chain A-B-C and a target edge C-D, the entry from B to C
          // sets the vertex to C.
          for (int j = 0; j < num_swp; ++j) {
            const EdgeChain &c = swp_chain[j];
            if (c.v0 == a)
              *tgt_v = a;
            else if (c.v0 == b)
              *tgt_v = b;
            else if (c.v1 == a)
              *tgt_v = a;
            else if (c.v1 == b)
              *tgt_v = b;
          }
          *num_swp_face = count;
          return 1;
        }
        // The next face must touch a chain vertex that lies on no source and no target face, which
        // keeps the walk beside the chain and off faces across the far side. A chain of one edge
        // usually has no such inner vertex, so its start face must itself border the target.
        for (Vertex *v : face_vertices(g))
          if (chain_end(num_swp, swp_chain, v) && !vertex_of(num_src, swp_src, v) &&
              !vertex_of(num_tgt, swp_tgt, v)) {
            next = g;
            break;
          }
        if (next)
          break;
      }
      if (next)
        break;
    }
    // Room is checked before the new face is stored, so swp_face is never written past its end.
    if (!next || count == room)
      return 0;
    swp_face[count++] = next;
    cur = next;
  }
}

int
msh_swp_share_segments(int n, int k, Edge **edges)
{
  // Fewer segments than edges would leave some edge with none, so this is refused before anything
  // is changed.
  if (k < 1 || n < k)
    return 0;
  int longest = 0;
  float best = -1;
  for (int i = 0; i < k; ++i) {
    const float l = edge_length(edges[i]);
    if (l > best) {
      best = l;
      longest = i;
    }
  }
  for (int i = 0; i < k; ++i) {
    // The shares add up to n exactly. For 10 segments over 3 edges the quotient is 3 and the
    // remainder 1, so the longest edge gets 4 and the others 3 each.
    const int want = n / k + (i == longest ? n % k : 0);
    if (!fit(edges[i], want, 1.0f))
      return 0;
  }
  return 1;
}

// The new counts are worked out on a copy first, so a target that cannot be reached is refused
// with the edges unchanged. A sum already at or below n changes nothing and gives 1.
int
msh_swp_reduce_segments(int n, int k, Edge **edges)
{
  std::vector<int> seg(static_cast<size_t>(std::max(k, 0)));
  int sum = 0;
  for (int i = 0; i < k; ++i)
    sum += seg[size_t(i)] = segments(edges[i]);
  // Passes go on while one of them takes a segment; the sum stops at n.
  bool took = true;
  // Taking one segment per edge and pass spreads the loss. Counts 4, 1, 3 brought to 5 become 3,
  // 1, 2 after the first pass, and the second stops at 2, 1, 2 once the sum is reached.
  while (sum > n && took) {
    took = false;
    for (int i = 0; i < k && sum > n; ++i)
      if (seg[size_t(i)] > 1) {
        --seg[size_t(i)];
        --sum;
        took = true;
      }
  }
  if (sum > n)
    return 0;
  // An edge whose count did not change is skipped and keeps its ratio; the others are made anew
  // with ratio 1.
  for (int i = 0; i < k; ++i)
    if (seg[size_t(i)] != segments(edges[i]) && !resubdivide(edges[i], seg[size_t(i)], 1.0f))
      return 0;
  return 1;
}

// The faces are handled in walk order, and for each one the edges are sorted into classes, the
// cross edges fitted to src_e, the far side fitted to the chain, and then the mesh is made. The
// fits must come before the mesh, because a structured mesh needs matching counts on opposite
// sides.
int
msh_swp_bilinear(int num_src,
                 SwpFace *swp_src,
                 int num_tgt,
                 SwpFace *swp_tgt,
                 int num_swp,
                 EdgeChain *swp_chain,
                 int num_swp_face,
                 Face **swp_face,
                 Edge *src_e,
                 int *num_nxt,
                 Edge **nxt_swp_edge)
{
  *num_nxt = 0;
  // Reference vertex lists: the chain's, and every source face edge's.
  std::vector<Vertex *> chain_v, src_v;
  for (int j = 0; j < num_swp; ++j) {
    chain_v.push_back(swp_chain[j].v0);
    chain_v.push_back(swp_chain[j].v1);
  }
  for (int i = 0; i < num_src; ++i)
    for (int k = 0; k < swp_src[i].ne; ++k) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(swp_src[i].edge[k], &a, &b);
      src_v.push_back(a);
      src_v.push_back(b);
    }
  // Edges on a source or target face stay out of the three classes, so this function does not
  // re-subdivide them directly.
  auto on_picked = [&](Edge *e) {
    for (Face *g : faces_around(e))
      if (in_swp(num_src, swp_src, g) || in_swp(num_tgt, swp_tgt, g))
        return true;
    return false;
  };
  // At most as many faces as the chain has edges count as neighbours when shared edges are looked
  // for; an edge shared with a later face is classed as far side.
  const int n_first = std::min(num_swp, num_swp_face);
  for (int fi = 0; fi < num_swp_face; ++fi) {
    Face *f = swp_face[fi];
    red_setmodel(SDM_MODEL);
    // 1. Edge classes.
    std::vector<Edge *> swp, nxt, adj;
    for (Edge *e : face_edges(f)) {
      if (on_picked(e))
        continue;
      if (in_chain(num_swp, swp_chain, e)) {
        swp.push_back(e);
        continue;
      }
      bool shared = false;
      for (Face *g : faces_around(e))
        shared = shared || (g != f && in_faces(n_first, swp_face, g));
      (shared ? adj : nxt).push_back(e);
    }
    // 3. Edges between two faces of the chain take the source edge's subdivision.
    const int n = segments(src_e);
    const float r = ratio(src_e);
    const int d = direction(src_e, chain_v);
    // A face inside a chain of several edges shares its sides on both ends with the faces
    // before and after it: the shared edges are taken side by side, the edges of one side
    // being those joined end to end.
    for (std::vector<Edge *> &side : sides_of(adj)) {
      if (side.size() == 1) {
        // A ratio depends on which end the edge is read from, so it is inverted when the two edges
        // start on different sides of the chain: a source ratio of 2 becomes 0.5 on an edge that
        // runs the other way.
        const float want = direction(side[0], chain_v) == d ? r : 1.0f / r;
        if (!fit(side[0], n, want))
          return 0;
      } else if (!fit_sum(n, side)) {
        return 0;
      }
    }
    // 4. Far-side edges against chain edges.
    const size_t l = swp.size(), m = nxt.size();
    if (l > 0 && m > 0) {
      // With equal numbers of edges the k-th far edge copies the k-th chain edge, both in face
      // edge order, so the grading is carried over along with the counts.
      if (l == m) {
        for (size_t k = 0; k < l; ++k) {
          const float rs = ratio(swp[k]);
          const float want = direction(swp[k], src_v) == direction(nxt[k], src_v) ? rs : 1.0f / rs;
          if (!fit(nxt[k], segments(swp[k]), want))
            return 0;
        }
      } else if (l == 1) {
        // The sum is read back after the fit, so a change that reports success without giving the
        // wanted count still ends the call with 0.
        if (!fit_sum(segments(swp[0]), nxt) || sum_segments(nxt) != segments(swp[0]))
          return 0;
      } else if (m == 1) {
        // A single far edge takes the whole chain side: chain edges with 3 and 5 segments give it
        // 8. Its ratio becomes 1 if it has to change, and is kept if the count already agrees.
        const int total = sum_segments(swp);
        if (segments(nxt[0]) != total && !resubdivide(nxt[0], total, 1.0f))
          return 0;
      } else if (!fit_sum(sum_segments(swp), nxt)) {
        return 0;
      }
    }
    // 8. The structured mesh, made on the main side of a crack only.
    red_setmodel(SDM_MODEL);
    const DSentity side = sas_GetDSface(f);
    // A face on the other side of a crack gets no mesh here, but its edges are fitted above and
    // its far-side edges are still passed on below.
    if (side != sOther) {
      Face *f_srg = srg_face(f);
      Face *f_sdv = msh_level_link(sas_srg_face, GET_S_V_PTR, f_srg);
      if (!f_srg || !f_sdv)
        return 0;
      red_setmodel(SRG_MODEL);
      Map_pnt pt{};
      gbl_mappt_face(SRG, f_srg, &pt);
      // A face that already carries a mesh is not meshed a second time, though the smoothing below
      // still runs when it lies on the main side of a crack.
      if (!f_sdv->a_ptr || !sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0)) {
        int corner_flag = 0, kind = 4, tri_opt = 1;
        Vertex *corners[4] = {nullptr, nullptr, nullptr, nullptr};
        if (msh_srg_bimap(&pt, &corner_flag, &kind, &tri_opt, corners) != 1)
          return 0;
      }
      if (side == sMain)
        msh_smooth_blinear(f_srg);
    }
    red_setmodel(SDM_MODEL);
    // The far edges are appended only once the face has its mesh, so nxt_swp_edge holds edges of
    // completed faces even when a later face fails.
    for (Edge *e : nxt)
      nxt_swp_edge[(*num_nxt)++] = e;
  }
  return 1;
}

// The next chain starts where src_e ends away from src_v, so the edges are worth keeping only if
// one of them touches that vertex. Entries stay in the order given, with v0 and v1 as stored on
// the edge; msh_swp_chain puts them in sequence and direction.
int
msh_swp_nxt_chain(Vertex *src_v, Edge *src_e, int num_nxt, Edge **nxt_swp_e, EdgeChain **nxt_chain)
{
  *nxt_chain = nullptr;
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(src_e, &a, &b);
  Vertex *far = a == src_v ? b : a;
  if (num_nxt < 1)
    return 0;
  auto *list = static_cast<EdgeChain *>(utl_calloc(size_t(num_nxt), sizeof(EdgeChain)));
  bool reached = false;
  for (int i = 0; i < num_nxt; ++i) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(nxt_swp_e[i], &v0, &v1);
    list[i] = EdgeChain{nxt_swp_e[i], v0, v1};
    reached = reached || v0 == far || v1 == far;
  }
  if (!reached) {
    utl_free(list);
    return 0;
  }
  *nxt_chain = list;
  return 1;
}

// Moves both faces, edges and vertices down to their SRG counterparts before the copy, and gives 0
// if one of the six has none, with nothing copied.
int
msh_swp_dup_src(Face *src_f, Face *tgt_f, Edge *src_e, Edge *tgt_e, Vertex *src_v, Vertex *tgt_v)
{
  red_setmodel(SDM_MODEL);
  DuplMesh dm{};
  dm.face1.face = srg_face(src_f);
  dm.face2.face = srg_face(tgt_f);
  dm.edge1.edge = srg_edge(src_e);
  dm.edge2.edge = srg_edge(tgt_e);
  dm.vert1.vertex = msh_level_link(sas_sdm_vertex, GET_D_S_PTR, src_v);
  dm.vert2.vertex = msh_level_link(sas_sdm_vertex, GET_D_S_PTR, tgt_v);
  if (!dm.face1.face || !dm.face2.face || !dm.edge1.edge || !dm.edge2.edge || !dm.vert1.vertex ||
      !dm.vert2.vertex)
    return 0;
  dm.face1.f_type = dm.face2.f_type = SRG;
  msh_get_tolerance(dm.face1.face, &dm.face1.c_tol);
  // The scale stays 0 when the face has no map tolerance function, and both parameter tolerances
  // are then 0. The tolerances are filled for the source face; those of the target remain zero.
  float scale[2] = {0.0f, 0.0f};
  Fgeomdesc_attr *desc = msh_face_desc(dm.face1.face);
  if (desc && desc->geo_func && desc->geo_func->maptol_func)
    desc->geo_func->maptol_func(desc, scale);
  dm.face1.mu_tol = scale[0] * dm.face1.c_tol;
  dm.face1.mv_tol = scale[1] * dm.face1.c_tol;
  return msh3d_duplicate_surfmesh(&dm);
}

// Needs a neighbouring source face that is already paired, so one pair must have been made before
// the first call. A source that fails because its neighbours are still unpaired has changed
// nothing and can be tried again after one of them is paired.
int
msh_swp_find_tgt(int idx, int num_src, SwpFace *swp_src, int num_tgt, SwpFace *swp_tgt)
{
  if (idx < 0 || idx >= num_src)
    return 0;
  red_setmodel(SDM_MODEL);
  SwpFace &me = swp_src[idx];
  Edge *src_e = nullptr;
  Face *paired_tgt = nullptr;
  for (int k = 0; k < me.ne && !paired_tgt; ++k) {
    int around = 0;
    Face *g = other_face_across(me.edge[k], me.face, &around);
    // An edge without exactly two faces around it ends the search at once, even if a later edge
    // would lead to a paired neighbour.
    if (around != 2)
      return 0;
    const SwpFace *nb = entry_of(num_src, swp_src, g);
    if (nb && nb->flag && nb->tgt_f) {
      paired_tgt = nb->tgt_f;
      src_e = me.edge[k];
    }
  }
  SwpFace *pt = paired_tgt ? entry_of(num_tgt, swp_tgt, paired_tgt) : nullptr;
  if (!pt)
    return 0;
  Edge *tgt_e = nullptr;
  SwpFace *mine = nullptr;
  for (int k = 0; k < pt->ne && !mine; ++k) {
    int around = 0;
    Face *g = other_face_across(pt->edge[k], pt->face, &around);
    if (around != 2)
      return 0;
    SwpFace *t = entry_of(num_tgt, swp_tgt, g);
    // Targets already paired are passed over, so one target face is not given to two source faces.
    if (t && !t->flag) {
      mine = t;
      tgt_e = pt->edge[k];
    }
  }
  if (!mine)
    return 0;
  Vertex *src_v = nullptr, *tgt_v = nullptr, *o = nullptr;
  red_g_ve(src_e, &src_v, &o);
  red_g_ve(tgt_e, &tgt_v, &o);
  if (!msh_swp_dup_src(me.face, mine->face, src_e, tgt_e, src_v, tgt_v))
    return 0;
  // The flags are set after the copy has succeeded, so a failed copy leaves both faces free. Both
  // entries then point at each other, and this source face can serve as the paired neighbour for
  // the next one.
  me.flag = mine->flag = 1;
  me.tgt_f = mine->face;
  mine->tgt_f = me.face;
  return 1;
}
