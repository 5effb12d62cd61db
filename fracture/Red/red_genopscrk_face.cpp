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
pair_parameters(Face *main_f, Vertex *main_first, Face *mate_f, Vertex *mate_first, int n,
                Map_pnt *coords)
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
