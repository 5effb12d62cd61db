// Killing a face. Both configurations share the body; the fracture program refuses a face with
// a dangling edge and the solid modeler does not (a constant of Red/red_config.h).

#include "Red/red_kill.h"

#include "Red/red_adj.h"
#include "Red/red_config.h"
#include "Red/red_edit_int.h"
#include "Red/red_inq.h"

#include <vector>

namespace {

// Removes a face and merges the shells and regions on its two sides. Once nothing refuses, a walk
// over the loops cuts each use pair out of its edge's radial cycle and notes in a list whether the
// pair becomes wire or dies. Only then is the list carried out, followed by the loops, the face
// uses and the face. If the sides lay in different shells, the second shell empties into the
// first, and its region follows when that differs too.
struct EuListElem {
  Desc_type upptr; ///< SHELL: becomes a wire use of the surviving shell; LOOPUSE: dies
  Edgeuse *eu;
};

bool
first_side(Orient o)
{
  return o == SAME || o == OUTSIDE;
}

bool
second_side(Orient o)
{
  return o == OPPOSITE || o == INSIDE;
}

int
face_occurrences(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

} // namespace

int
red_k_f(Face *f, Orient orient)
{
  if (red_kf_refuses_dangling && !red_i_homogface(f, nullptr)) {
    red_edit_refuse("FOUND_KF_DANGLE");
    return 0;
  }
  int n_loops = 0, n_eu = 0;
  red_face_counts(f, &n_eu, &n_loops);
  Faceuse *fu1 = f->ffu_ptr;
  Faceuse *fu2 = fu1->fufu_mate_ptr;
  // Last refusal, placed ahead of the first edit so that nothing has to be undone.
  if (fu1->fus_ptr == fu2->fus_ptr && n_loops > 1) {
    red_edit_refuse("NOT_KFLMS");
    return 0;
  }
  // Makes fu1 the side that orient names, since its shell s1 absorbs everything below. OUTSIDE
  // with fu1 OPPOSITE swaps; OUTSIDE with fu1 SAME does not.
  if (first_side(orient) ? second_side(fu1->orientation)
                         : second_side(orient) && first_side(fu1->orientation))
    std::swap(fu1, fu2);
  Shell *s1 = fu1->fus_ptr;
  Shell *s2 = fu2->fus_ptr;

  // Detach every use pair from its edge's radial cycle first; the loop rings are walked while
  // the fwd/bck links still describe loops (a wire ring reuses them).
  std::vector<EuListElem> list;
  list.reserve(static_cast<size_t>(2 * n_eu));
  Loopuse *lu0 = f->ffu_ptr->fulu_ptr;
  Loopuse *lu = lu0;
  do {
    Edgeuse *e0 = lu->dwn.lueu_ptr;
    Edgeuse *eu = e0;
    do {
      Edgeuse *m = eu->eueu_mate_ptr;
      Edge *e = eu->eue_ptr;
      // Asked afresh for every use, after the earlier splices. An edge that f alone uses, twice,
      // counts 2 at the first use, whose pair is spliced out to die, and 1 at the second, whose
      // pair stays as the wire.
      if (face_occurrences(e) == 1) {
        eu->eueu_radial_ptr = m->eueu_radial_ptr = nullptr;
        list.push_back({SHELL, eu});
        list.push_back({SHELL, m});
      } else {
        Edgeuse *er = eu->eueu_radial_ptr;
        Edgeuse *mr = m->eueu_radial_ptr;
        mr->eueu_radial_ptr = er;
        er->eueu_radial_ptr = mr;
        // The edge must not keep referring to a use that dies below; er and mr are still in the
        // cycle after the splice.
        if (e->eeu_ptr == eu)
          e->eeu_ptr = mr;
        else if (e->eeu_ptr == m)
          e->eeu_ptr = er;
        list.push_back({LOOPUSE, eu});
        list.push_back({LOOPUSE, m});
      }
      eu = eu->fwd.lueu_cw;
    } while (eu != e0);
    lu = lu->fulu_next;
  } while (lu != lu0);

  for (const EuListElem &x : list) {
    Edgeuse *eu = x.eu;
    if (x.upptr == SHELL) {
      eu->upptr = SHELL;
      eu->up.eus_ptr = s1;
      red_ring_put(s1->dwn_seu_ptr, eu, red_wire_next, red_wire_last, true);
    } else {
      red_vu_kill(eu->euvu_ptr);
      red_edit_destroy({red_dead(EDGEUSE, eu)});
    }
  }

  while (Loopuse *l1 = fu1->fulu_ptr) {
    Loopuse *l2 = l1->lulu_mate_ptr;
    red_ring_take(fu1->fulu_ptr, l1, red_lu_next, red_lu_last);
    red_ring_take(fu2->fulu_ptr, l2, red_lu_next, red_lu_last);
    red_edit_destroy({red_dead(LOOP, l1->lul_ptr), red_dead(LOOPUSE, l1), red_dead(LOOPUSE, l2)});
  }

  red_ring_take(s1->dwn.sfu_ptr, fu1, red_fu_next, red_fu_last);
  red_ring_take(s2->dwn.sfu_ptr, fu2, red_fu_next, red_fu_last);
  red_edit_destroy({red_dead(FACE, f), red_dead(FACEUSE, fu1), red_dead(FACEUSE, fu2)});

  if (s1 != s2) {
    if (Edgeuse *w = s2->dwn_seu_ptr) {
      Edgeuse *x = w;
      do {
        x->up.eus_ptr = s1;
        x = x->fwd.seu_next;
      } while (x != w);
      red_ring_append(s1->dwn_seu_ptr, w, red_wire_next, red_wire_last);
    }
    if (Faceuse *w = red_shell_fus(s2)) {
      Faceuse *x = w;
      do {
        x->fus_ptr = s1;
        x = x->sfu_next;
      } while (x != w);
      if (s1->downptr != FACEUSE) {
        s1->dwn.sfu_ptr = nullptr;
        s1->downptr = FACEUSE;
      }
      red_ring_append(s1->dwn.sfu_ptr, w, red_fu_next, red_fu_last);
    }
    Region *r1 = s1->sr_ptr;
    Region *r2 = s2->sr_ptr;
    red_ring_take(r2->rs_ptr, s2, red_s_next, red_s_last);
    red_edit_destroy({red_dead(SHELL, s2)});
    if (r2 != r1) {
      if (Shell *w = r2->rs_ptr) {
        Shell *x = w;
        do {
          x->sr_ptr = r1;
          x = x->rs_next;
        } while (x != w);
        red_ring_append(r1->rs_ptr, w, red_s_next, red_s_last);
      }
      Model *m = r2->rm_ptr;
      // red_chk_region takes the head of this ring as the free region. When r2 is the head, the
      // merged r1 has to inherit that place before r2 is taken out, or whichever region came next
      // could become the free one.
      if (m->mr_ptr == r2)
        m->mr_ptr = r1;
      red_ring_take(m->mr_ptr, r2, red_r_next, red_r_last);
      red_edit_destroy({red_dead(REGION, r2)});
    }
  }
  red_shell_settle(s1);
  return 1;
}
