// Crack faces built on the current level: a surface crack torn open along a run of existing
// edges and closed by a new front, a loop crack beside a chain of edges, and an embedded crack
// whose whole boundary is a new front loop inside a region. Each sets every crack code and
// mate of what it made; codes always come before mates, since a mate set on a main-side entity
// is what gives its partner the level record and geometry type it lacks.

#include "Red/red_crk.h"

#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_tear.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFront = 3;
constexpr int kMainSurf = 0x101, kOtherSurf = 0x1001;
constexpr int kMainMouth = 0x102, kOtherMouth = 0x1002;

int
vertex_code(Vertex *v)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_vertex(GET_FRAC_CODE, go_arg(v->a_ptr), 0, 0, 0)));
}

Loop *
first_loop(Face *f)
{
  Loop *l = nullptr;
  red_g_lf(f, FIRST, &l);
  return l;
}

// Main and other copy of a mouth entity: inner crack surface where an earlier front ran.
void
code_pair_vertex(Vertex *main_v, Vertex *other_v, bool was_front)
{
  go_set_vcode(main_v, was_front ? kMainSurf : kMainMouth);
  go_set_vcode(other_v, was_front ? kOtherSurf : kOtherMouth);
  sas_SetMateVt(main_v, other_v);
  sas_SetMateVt(other_v, main_v);
}

void
code_pair_edge(Edge *main_e, Edge *other_e, bool was_front)
{
  go_set_ecode(main_e, was_front ? kMainSurf : kMainMouth);
  go_set_ecode(other_e, was_front ? kOtherSurf : kOtherMouth);
  sas_SetMateEdge(main_e, other_e);
  sas_SetMateEdge(other_e, main_e);
}

void
code_pair_face(Face *main_f, Face *other_f)
{
  go_set_fcode(main_f, kMainSurf);
  go_set_fcode(other_f, kOtherSurf);
  sas_SetMateFace(main_f, other_f);
  sas_SetMateFace(other_f, main_f);
}

// The other face use of f becomes its first, its loop's entry moving with it.
void
first_use_to_mate(Face *f)
{
  Faceuse *fu = f->ffu_ptr ? f->ffu_ptr->fufu_mate_ptr : nullptr;
  if (!fu)
    return;
  f->ffu_ptr = fu;
  if (fu->fulu_ptr && fu->fulu_ptr->lul_ptr)
    fu->fulu_ptr->lul_ptr->llu_ptr = fu->fulu_ptr;
}

void
copy_position(Vertex *to, Vertex *from)
{
  const GeoPoint p = go_xyz(from);
  go_set_xyz(to, p.x, p.y, p.z);
}

void
place(Vertex *v, const Map_pnt &c)
{
  go_set_xyz(v, c.x, c.y, c.z);
}

// The (u, v) of a crack face pair: the main face's OUTSIDE use and the mate's INSIDE use, both
// from v_first; the main face's box is stored (the attribute layer repeats it on the mate).
int
pair_parameters(
    Face *main_f, Vertex *main_first, Face *mate_f, Vertex *mate_first, int n, Map_pnt *coords)
{
  if (!red_set_fparcoords(main_f, OUTSIDE, main_first, n, coords) ||
      !red_set_fparcoords(mate_f, INSIDE, mate_first, n, coords))
    return 0;
  rh_store_box(main_f);
  return 1;
}

// A mouth edge that is already part of a crack surface cannot be torn again; one on an earlier
// crack's front must continue that crack's main side.
int
check_mouth(int n, Edge **e_crk, Vertex *v_begin)
{
  Vertex *v = v_begin;
  for (int i = 0; i < n; i++) {
    Edge *e = e_crk[i];
    const DCedge cat = sas_GetDCedge(e);
    if (cat == eSurf || cat == eOpenBdry || cat == eBranch) {
      red_edit_refuse("NO_CRK_INTERACTION");
      return 0;
    }
    if (cat == eFrntBdry) {
      Face *rf = nullptr, *lf = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      red_g_fmanife(e, OUTSIDE, v, &rf, &lf, &rl, &ll);
      if (!lf || sas_GetDSface(lf) != sMain) {
        red_edit_refuse("DIFF_ADJCRK_ORIENT");
        return 0;
      }
    }
    v = rh_other_end(e, v);
  }
  return 1;
}

bool
face_has_edge(Face *f, Edge *e)
{
  Loop *l = first_loop(f);
  int n = 0;
  if (!l)
    return false;
  red_g_nel(l, &n);
  Edge *x = nullptr;
  for (int i = 0; i < n; i++) {
    red_g_el(l, i == 0 ? FIRST : NEXT, &x);
    if (x == e)
      return true;
  }
  return false;
}

// A face cut in two by red_mm_e: *keep the part holding e, *other the rest.
void
sort_cut(Face *cut_from, Face *cut_off, Edge *e, Face **keep, Face **other)
{
  const bool off_has = cut_off && face_has_edge(cut_off, e);
  *keep = off_has ? cut_off : cut_from;
  *other = off_has ? cut_from : cut_off;
}

// The face a sector tear around the chain starts on: the first face around e from tail, or
// the one before it when that is the first slit face.
Face *
sector_start(Edge *e, Vertex *tail, Face *first_slit)
{
  int nf = 0;
  red_g_nfe(e, &nf);
  if (nf < 1)
    return nullptr;
  std::vector<Face *> fl(static_cast<std::size_t>(nf) + 1, nullptr);
  std::vector<Loop *> ll(static_cast<std::size_t>(nf) + 1, nullptr);
  red_g_felist(e, tail, fl.data(), ll.data(), nf);
  std::size_t count = 0;
  while (count < fl.size() && fl[count])
    count++;
  if (count == 0)
    return nullptr;
  return fl[0] == first_slit ? fl[count - 1] : fl[0];
}

} // namespace

int
red_a_gensurfcrk(int n_crke,
                 int n_frne,
                 Edge **e_crk,
                 Vertex *v_begin,
                 Vertex *v_end,
                 Map_pnt *coords,
                 Edge **e_frnt,
                 Vertex **v_frnt,
                 Face **f_crk)
{
  if (n_crke < 1 || n_frne < 1 || !e_crk || !v_begin || !v_end)
    return 0;
  if (!check_mouth(n_crke, e_crk, v_begin))
    return 0;
  const std::size_t ne = static_cast<std::size_t>(n_crke);
  std::vector<char> edge_front(ne), vert_front(ne);
  for (std::size_t i = 0; i < ne; i++)
    edge_front[i] = go_ecode(e_crk[i]) == kFront;

  std::vector<Edge *> e_copy(ne, nullptr);
  std::vector<Vertex *> v_inner(ne, nullptr), v_copy(ne, nullptr);
  Face *f = nullptr;
  Loop *l = nullptr;
  if (!red_temfl(n_crke, e_crk, v_begin, v_end, e_copy.data(), v_inner.data(), v_copy.data(),
                 OUTSIDE, &f, &l))
    return 0;
  for (std::size_t i = 0; i + 1 < ne; i++)
    vert_front[i] = vertex_code(v_inner[i]) == kFront;

  // The first front edge cuts the slit face: the run stays on the main face, the copies go
  // with the part cut off, the mate face.
  Edge *fe = nullptr;
  Face *mate = nullptr;
  Loop *mate_l = nullptr;
  if (!red_mm_e(v_end, e_copy[ne - 1], CW, v_begin, e_copy[0], CCW, f, OUTSIDE, &fe, &mate,
                &mate_l) ||
      !mate)
    return 0;
  e_frnt[0] = fe;
  for (int k = 0; k + 1 < n_frne; k++) {
    Edge *ne_k = nullptr;
    Vertex *nv = nullptr;
    if (!red_esplit(e_frnt[k], v_begin, &ne_k, &nv))
      return 0;
    e_frnt[k + 1] = ne_k;
    v_frnt[k] = nv;
  }
  red_setfirst_vl(v_begin, first_loop(f));
  red_setfirst_vl(v_begin, first_loop(mate));

  if (edge_front[0])
    go_set_vcode(v_begin, kFront);
  else
    sas_SetDCvt(v_begin, vMixedBdry);
  if (edge_front[ne - 1])
    go_set_vcode(v_end, kFront);
  else
    sas_SetDCvt(v_end, vMixedBdry);
  for (std::size_t i = 0; i + 1 < ne; i++) {
    copy_position(v_copy[i], v_inner[i]);
    code_pair_vertex(v_inner[i], v_copy[i], vert_front[i]);
  }
  for (int k = 0; k + 1 < n_frne; k++) {
    place(v_frnt[k], coords[n_crke + 1 + k]);
    go_set_vcode(v_frnt[k], kFront);
  }
  for (std::size_t i = 0; i < ne; i++)
    code_pair_edge(e_crk[i], e_copy[i], edge_front[i]);
  for (int k = 0; k < n_frne; k++)
    go_set_ecode(e_frnt[k], kFront);
  code_pair_face(f, mate);

  if (!pair_parameters(f, v_begin, mate, v_begin, n_crke + n_frne, coords))
    return 0;
  *f_crk = f;
  return 1;
}

int
red_a_genloopcrk(int loop_state,
                 int n_crke,
                 Edge **e_crk,
                 Vertex **v_crk,
                 Vertex *,
                 Vertex *,
                 Map_pnt *coords,
                 Edge **e_frnt,
                 Vertex **v_frnt,
                 Face **f_crk,
                 Edge **e_corner_mate,
                 Vertex **v_mate)
{
  const int n = n_crke;
  const bool closed = loop_state == 2;
  if (n < 1 || (loop_state != 1 && !closed) || (closed && n < 2) || !e_crk || !v_crk)
    return 0;
  const std::size_t nn = static_cast<std::size_t>(n);
  auto chain_v = [&](int p) { return v_crk[closed ? p % n : p]; };
  std::vector<char> edge_front(nn), vert_front(nn + 1, 0);
  for (int p = 0; p < n; p++)
    edge_front[static_cast<std::size_t>(p)] = go_ecode(e_crk[p]) == kFront;
  for (int p = 0; p < (closed ? n : n + 1); p++)
    vert_front[static_cast<std::size_t>(p)] = vertex_code(v_crk[p]) == kFront;

  // Every chain edge slit open on its own; the slit faces are placeholders.
  std::vector<Edge *> copy(nn, nullptr), corner(nn + 1, nullptr);
  std::vector<Face *> slit(nn, nullptr), mate(nn, nullptr);
  for (int p = 0; p < n; p++) {
    Loop *l = nullptr;
    if (!red_temfl(1, &e_crk[p], chain_v(p), chain_v(p + 1), &copy[static_cast<std::size_t>(p)],
                   nullptr, nullptr, OUTSIDE, &slit[static_cast<std::size_t>(p)], &l))
      return 0;
    red_setfirst_vl(chain_v(p), l);
    Map_pnt zero[2] = {};
    if (!red_set_fparcoords(slit[static_cast<std::size_t>(p)], OUTSIDE, chain_v(p), 2, zero))
      return 0;
    rh_store_box(slit[static_cast<std::size_t>(p)]);
  }
  Face *merged = slit[0];
  // The inner chain vertices torn across the model's side of the chain; the slits join.
  for (int p = 1; p < n; p++) {
    Vertex *tail = p == 1 ? chain_v(0) : v_mate[p - 1];
    Face *f1 = sector_start(e_crk[p - 1], tail, merged);
    if (!f1 || !red_tv_manifsector(e_crk[p - 1], e_crk[p], f1, OUTSIDE, merged, &v_mate[p]))
      return 0;
  }
  // Corner edges cut the crack faces off the joined slit, one per inner vertex.
  for (int p = 1; p < n; p++) {
    Face *cut = nullptr;
    Loop *cl = nullptr;
    if (!red_mm_e(v_mate[p], e_crk[p - 1], CCW, chain_v(p), copy[static_cast<std::size_t>(p - 1)],
                  CW, merged, OUTSIDE, &corner[static_cast<std::size_t>(p)], &cut, &cl) ||
        !cut)
      return 0;
    Face *keep = nullptr, *rest = nullptr;
    sort_cut(merged, cut, e_crk[p - 1], &keep, &rest);
    f_crk[p - 1] = keep;
    merged = rest;
  }
  f_crk[n - 1] = merged;
  if (closed) {
    if (go_face_orient(f_crk[0]) != OUTSIDE)
      return 0;
    Face *f1 = sector_start(e_crk[n - 1], v_mate[n - 1], f_crk[n - 1]);
    if (!f1 || !red_tv_manifsector(e_crk[n - 1], e_crk[0], f1, OUTSIDE, f_crk[n - 1], &v_mate[0]))
      return 0;
    Face *cut = nullptr;
    Loop *cl = nullptr;
    if (!red_mm_e(v_mate[0], e_crk[0], CW, v_crk[0], copy[0], CCW, f_crk[n - 1], OUTSIDE,
                  &corner[0], &cut, &cl) ||
        !cut)
      return 0;
    Face *keep = nullptr, *rest = nullptr;
    sort_cut(f_crk[n - 1], cut, e_crk[0], &keep, &rest);
    f_crk[0] = keep;
    f_crk[n - 1] = rest;
  }
  // The corner edges split at their main-side ends: the front vertices.
  for (int p = closed ? 0 : 1; p < n; p++)
    if (!red_esplit(corner[static_cast<std::size_t>(p)], v_mate[p], &e_corner_mate[p], &v_frnt[p]))
      return 0;

  // The front edges, each cutting a crack face from its mate.
  auto front = [&](int p, Vertex *a, Edge *wa, Direction da, Vertex *b, Edge *wb, Direction db) {
    Face *cut = nullptr;
    Loop *cl = nullptr;
    if (!red_mm_e(a, wa, da, b, wb, db, f_crk[p], OUTSIDE, &e_frnt[p], &cut, &cl) || !cut)
      return false;
    Face *keep = nullptr, *rest = nullptr;
    sort_cut(f_crk[p], cut, e_crk[p], &keep, &rest);
    f_crk[p] = keep;
    mate[static_cast<std::size_t>(p)] = rest;
    return true;
  };
  const int p_lo = closed ? 0 : 1, p_hi = closed ? n : n - 1;
  for (int p = p_lo; p < p_hi; p++) {
    const int q = (p + 1) % n;
    if (!front(p, v_frnt[p], corner[static_cast<std::size_t>(p)], CCW, v_frnt[q],
               corner[static_cast<std::size_t>(q)], CW))
      return 0;
  }
  if (!closed) {
    if (n == 1) {
      if (!front(0, v_crk[0], copy[0], CCW, v_crk[1], copy[0], CW))
        return 0;
    } else if (!front(0, v_crk[0], copy[0], CCW, v_frnt[1], corner[1], CW) ||
               !front(n - 1, v_crk[n], copy[nn - 1], CW, v_frnt[n - 1], corner[nn - 1], CCW)) {
      return 0;
    }
    if (!red_esplit(e_frnt[0], v_crk[0], &e_corner_mate[0], &v_frnt[0]) ||
        !red_esplit(e_frnt[n - 1], v_crk[n], &e_corner_mate[n], &v_frnt[n]))
      return 0;
  }

  auto main_corner = [&](int p) { return !closed && p == 0 ? v_crk[0] : v_mate[p]; };
  for (int p = 0; p < n; p++) {
    red_setfirst_vl(main_corner(p), first_loop(f_crk[p]));
    red_setfirst_vl(v_crk[p], first_loop(mate[static_cast<std::size_t>(p)]));
  }

  // Codes and positions: the new copies of the chain vertices are the main side.
  for (int p = closed ? 0 : 1; p < n; p++) {
    copy_position(v_mate[p], v_crk[p]);
    code_pair_vertex(v_mate[p], v_crk[p], vert_front[static_cast<std::size_t>(p)]);
  }
  if (!closed) {
    sas_SetDCvt(v_crk[0], vMixedBdry);
    sas_SetDCvt(v_crk[n], vMixedBdry);
  }
  for (int p = 0; p < n; p++) {
    place(v_frnt[p], coords[3 * n + p]);
    go_set_vcode(v_frnt[p], kFront);
  }
  if (!closed) {
    place(v_frnt[n], coords[3 * n - 1]);
    go_set_vcode(v_frnt[n], kFront);
  }
  for (int p = 0; p < n; p++) {
    code_pair_edge(e_crk[p], copy[static_cast<std::size_t>(p)],
                   edge_front[static_cast<std::size_t>(p)]);
    go_set_ecode(e_frnt[p], kFront);
  }
  if (!closed) {
    go_set_ecode(e_corner_mate[0], kFront);
    go_set_ecode(e_corner_mate[n], kFront);
  }
  for (int p = closed ? 0 : 1; p < n; p++) {
    go_set_ecode(e_corner_mate[p], kMainSurf);
    go_set_ecode(corner[static_cast<std::size_t>(p)], kOtherSurf);
    sas_SetMateEdge(e_corner_mate[p], corner[static_cast<std::size_t>(p)]);
    sas_SetMateEdge(corner[static_cast<std::size_t>(p)], e_corner_mate[p]);
  }
  for (int p = 0; p < n; p++)
    code_pair_face(f_crk[p], mate[static_cast<std::size_t>(p)]);

  for (int p = 0; p < n; p++) {
    Map_pnt c[4] = {coords[p], coords[n + p], coords[2 * n + p], coords[3 * n + p]};
    if (!red_set_fparcoords(f_crk[p], OUTSIDE, main_corner(p), 4, c) ||
        !red_set_fparcoords(mate[static_cast<std::size_t>(p)], INSIDE, v_crk[p], 4, c))
      return 0;
  }
  for (int p = 0; p < n; p++)
    rh_store_box(f_crk[p]);
  return 1;
}

int
red_a_genintrcrk(int n_frne,
                 Map_pnt *coords,
                 Region *r,
                 Edge **e_frnt,
                 Vertex **v_frnt,
                 Face **f_crk,
                 Region **newr)
{
  if (n_frne < 2 || !r)
    return 0;
  Shell *s = nullptr;
  if (!red_m_sv(r, &s, &v_frnt[0]))
    return 0;
  for (int i = 0; i < n_frne; i++) {
    const bool last = i == n_frne - 1;
    const int ok = last ? red_m_e(v_frnt[i], v_frnt[0], r, &e_frnt[i])
                        : red_m_ev(v_frnt[i], r, &e_frnt[i], &v_frnt[i + 1]);
    if (!ok)
      return 0;
  }
  const std::size_t n = static_cast<std::size_t>(n_frne);
  std::vector<Face *> none(n, nullptr), beside(n, nullptr);
  std::vector<Orient> no_orient(n, UNSPECIFIED), inside(n, INSIDE), e_orients(n, UNSPECIFIED);
  Face *f = nullptr, *mate = nullptr;
  Loop *l = nullptr, *mate_l = nullptr;
  Region *r0 = nullptr, *r1 = nullptr;
  Shell *s0 = nullptr, *s1 = nullptr;
  if (!red_m_f(n_frne, e_frnt, none.data(), no_orient.data(), e_orients.data(), OUTSIDE, &f, &l,
               &r0, &s0))
    return 0;
  for (std::size_t i = 0; i < n; i++)
    beside[i] = f;
  if (!red_m_f(n_frne, e_frnt, beside.data(), inside.data(), e_orients.data(), INSIDE, &mate,
               &mate_l, &r1, &s1))
    return 0;
  first_use_to_mate(mate);
  red_setfirst_vl(v_frnt[0], l);
  red_setfirst_vl(v_frnt[0], mate_l);

  for (int i = 0; i < n_frne; i++) {
    place(v_frnt[i], coords[i]);
    go_set_vcode(v_frnt[i], kFront);
    go_set_ecode(e_frnt[i], kFront);
  }
  code_pair_face(f, mate);
  if (!pair_parameters(f, v_frnt[0], mate, v_frnt[0], n_frne, coords))
    return 0;
  *f_crk = f;
  *newr = r1;
  return 1;
}
