// The body of the face maker that both configurations share: a face with one loop on
// existing edges, and its placing in a new region or in the shell of its boundary. Each
// configuration's red_m_f decides between the two.

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_adj_int.h"
#include "Red/red_euler.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_shell.h"

#include <vector>

namespace {

// Gives the orientation of the other side of a face. Any value outside the two pairs yields
// UNSPECIFIED, which red_mf_build then applies to both sides.
Orient
partner_of(Orient o)
{
  switch (o) {
  case SAME:
    return OPPOSITE;
  case OPPOSITE:
    return SAME;
  case INSIDE:
    return OUTSIDE;
  case OUTSIDE:
    return INSIDE;
  default:
    return UNSPECIFIED;
  }
}

template <class T>
T *
make_desc(Desc_type kind)
{
  T *d = reinterpret_cast<T *>(red_make(kind));
  return d;
}

template <class T>
void
give_attr(Desc_type kind, T *d)
{
  d->a_ptr = red_new_attr(kind, d);
}

} // namespace

int
red_mf_build(int n,
             Edge **e_list,
             Face **f_list,
             Orient *f_orients,
             Orient *e_orients,
             Orient newf_orient,
             RedNewFace *nf)
{
  // The input is checked before anything is made, so a refusal leaves no descriptors behind.
  // red_i_el also supplies the vertex the loop starts from and the shell. The new faceuses are not
  // yet in any shell on return: red_mf_settle has to follow with the same RedNewFace.
  Vertex *v_first = nullptr;
  Shell *s = nullptr;
  if (!red_i_el(n, e_list, f_list, f_orients, e_orients, &v_first, &s) || !s) {
    err_assert_error(ERR_INFORMATION, "NO_MF_OKDATA", nullptr, ERR_NO_PARAM);
    return 0;
  }
  Face *f = make_desc<Face>(FACE);
  Loop *l = make_desc<Loop>(LOOP);
  Faceuse *fu1 = make_desc<Faceuse>(FACEUSE);
  Faceuse *fu2 = make_desc<Faceuse>(FACEUSE);
  Loopuse *lu1 = make_desc<Loopuse>(LOOPUSE);
  Loopuse *lu2 = make_desc<Loopuse>(LOOPUSE);
  give_attr(FACE, f);
  give_attr(LOOP, l);
  give_attr(FACEUSE, fu1);
  give_attr(FACEUSE, fu2);
  give_attr(LOOPUSE, lu1);
  give_attr(LOOPUSE, lu2);

  f->ffu_ptr = fu1;
  l->llu_ptr = lu1;
  const Orient o2 = partner_of(newf_orient);
  // newf_orient belongs to fu1 and its partner to fu2: INSIDE gives INSIDE and OUTSIDE.
  fu1->orientation = o2 == UNSPECIFIED ? UNSPECIFIED : newf_orient;
  fu2->orientation = o2;
  fu1->fufu_mate_ptr = fu2;
  fu1->fulu_ptr = lu1;
  fu1->fuf_ptr = f;
  fu2->fufu_mate_ptr = fu1;
  fu2->fulu_ptr = lu2;
  fu2->fuf_ptr = f;
  // With a single loop, each loopuse is a ring of one and points to itself.
  lu1->fulu_next = lu1->fulu_last = lu1;
  lu2->fulu_next = lu2->fulu_last = lu2;

  std::vector<Edgeuse *> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
  // vp is the vertex the loop has reached. Each edge is entered there and left at its other end
  // vt, so e_list must be in order round the loop.
  Vertex *vp = v_first;
  for (int i = 0; i < n; i++) {
    Edge *e = e_list[i];
    Vertex *ea = nullptr, *eb = nullptr;
    red_g_ve(e, &ea, &eb);
    Vertex *vt = ea == vp ? eb : ea;
    Edgeuse *ai, *bi;
    // An edge that already bounds a face gets a new pair of edgeuses; a wire edge has its existing
    // pair taken over instead.
    if (red_face_edge(e)) {
      ai = make_desc<Edgeuse>(EDGEUSE);
      bi = make_desc<Edgeuse>(EDGEUSE);
      Vertexuse *va = make_desc<Vertexuse>(VERTEXUSE);
      Vertexuse *vb = make_desc<Vertexuse>(VERTEXUSE);
      give_attr(EDGEUSE, ai);
      give_attr(EDGEUSE, bi);
      give_attr(VERTEXUSE, va);
      give_attr(VERTEXUSE, vb);
      Edgeuse *t = nullptr;
      red_i_eufu(vt, e, f_list[i], f_orients ? f_orients[i] : UNSPECIFIED,
                 e_orients ? e_orients[i] : UNSPECIFIED, &t, nullptr, nullptr);
      // tr is read before the radial links change. The pair t-tr is opened and the new face put
      // between: t now pairs with ai and bi with tr, each new use taking the orientation of the
      // old partner it replaces.
      Edgeuse *tr = t->eueu_radial_ptr;
      ai->euvu_ptr = va;
      ai->eueu_mate_ptr = bi;
      ai->eue_ptr = e;
      ai->orientation = tr->orientation;
      ai->eueu_radial_ptr = t;
      bi->euvu_ptr = vb;
      bi->eueu_mate_ptr = ai;
      bi->eue_ptr = e;
      bi->orientation = t->orientation;
      bi->eueu_radial_ptr = tr;
      t->eueu_radial_ptr = ai;
      tr->eueu_radial_ptr = bi;
      va->vuv_ptr = vp;
      va->upptr = EDGEUSE;
      va->up.vueu_ptr = ai;
      vb->vuv_ptr = vt;
      vb->upptr = EDGEUSE;
      vb->up.vueu_ptr = bi;
      link_vu(va, vp, EDGEUSE, e, nullptr);
      link_vu(vb, vt, EDGEUSE, e, nullptr);
    } else {
      Edgeuse *w1 = e->eeu_ptr;
      Edgeuse *w2 = w1->eueu_mate_ptr;
      // The shell is read while the edgeuse still points up to it; further down the up link is
      // turned to the loopuse.
      Shell *ws = w1->up.eus_ptr;
      red_ring_take(ws->dwn_seu_ptr, w1, red_wire_next, red_wire_last);
      red_ring_take(ws->dwn_seu_ptr, w2, red_wire_next, red_wire_last);
      // Of the two wire uses, the one starting at vp runs with the loop and goes to lu1; its mate
      // runs against it and goes to lu2.
      ai = red_eu_tail(w1) == vp ? w1 : w2;
      bi = ai == w1 ? w2 : w1;
      // No other face meets at this edge yet, so the two sides are radial partners of each other.
      ai->eueu_radial_ptr = bi;
      bi->eueu_radial_ptr = ai;
    }
    ai->upptr = LOOPUSE;
    ai->up.eulu_ptr = lu1;
    bi->upptr = LOOPUSE;
    bi->up.eulu_ptr = lu2;
    a[static_cast<size_t>(i)] = ai;
    b[static_cast<size_t>(i)] = bi;
    vp = vt;
  }
  // The two sides run in opposite directions. With n = 3 the clockwise links go a0, a1, a2, a0 on
  // the first side and b0, b2, b1, b0 on the second. This needs a second pass because the last
  // edgeuse links back to the first.
  for (int i = 0; i < n; i++) {
    Edgeuse *ai = a[static_cast<size_t>(i)];
    Edgeuse *an = a[static_cast<size_t>((i + 1) % n)];
    ai->fwd.lueu_cw = an;
    an->bck.lueu_ccw = ai;
    Edgeuse *bi = b[static_cast<size_t>(i)];
    Edgeuse *bn = b[static_cast<size_t>((i + 1) % n)];
    bn->fwd.lueu_cw = bi;
    bi->bck.lueu_ccw = bn;
  }
  lu1->lufu_ptr = fu1;
  lu1->lulu_mate_ptr = lu2;
  lu1->lul_ptr = l;
  lu1->downptr = EDGEUSE;
  lu1->dwn.lueu_ptr = a[0];
  lu2->lufu_ptr = fu2;
  lu2->lulu_mate_ptr = lu1;
  lu2->lul_ptr = l;
  lu2->downptr = EDGEUSE;
  lu2->dwn.lueu_ptr = b[0];

  *nf = RedNewFace{f, l, fu1, fu2, s};
  return 1;
}

void
red_mf_settle(const RedNewFace &nf, bool encloses, Region **newr, Shell **news)
{
  Faceuse *fu1 = nf.fu1;
  Faceuse *fu2 = nf.fu2;
  Shell *s = nf.s;
  // These stay null unless a region is made, so the caller can tell from newr and news whether the
  // face closed one off.
  Region *nr = nullptr;
  Shell *ns = nullptr;
  if (!encloses) {
    // A shell without faces uses its down link for something else. It is cleared before the kind
    // changes, so that red_ring_put starts an empty faceuse ring rather than joining a foreign
    // one.
    if (s->downptr != FACEUSE)
      s->dwn.sfu_ptr = nullptr;
    s->downptr = FACEUSE;
    for (Faceuse *fu : {fu1, fu2}) {
      red_ring_put(s->dwn.sfu_ptr, fu, red_fu_next, red_fu_last, true);
      fu->fus_ptr = s;
    }
  } else {
    // The new face splits the region: fu1 stays with the old shell s, and fu2 becomes the entry of
    // a new shell in a new region of the same model.
    nr = make_desc<Region>(REGION);
    ns = make_desc<Shell>(SHELL);
    give_attr(REGION, nr);
    give_attr(SHELL, ns);
    Model *m = s->sr_ptr->rm_ptr;
    red_ring_put(m->mr_ptr, nr, red_r_next, red_r_last, false);
    nr->rm_ptr = m;
    nr->rs_ptr = ns;
    ns->rs_next = ns->rs_last = ns;
    ns->sr_ptr = nr;
    ns->downptr = FACEUSE;
    ns->dwn.sfu_ptr = fu2;
    // The old entry of s may now belong to the other side of the face, so s is entered through fu1
    // before the shells are filled from their own sides.
    s->downptr = FACEUSE;
    s->dwn.sfu_ptr = fu1;
    red_fill_shell_fu(fu1, s);
    red_fill_shell_fu(fu2, ns);
  }
  if (newr)
    *newr = nr;
  if (news)
    *news = ns;
}
