// The consistency checker on a hand-built triangle lamina and on a wire edge, whole and with
// one invariant broken at a time.

#include "Red/test/red_check.h"

#include "Att/att_mm.h"
#include "Red/test/red_test_util.h"

#include <functional>

namespace {

using RedCheck = RedTest;

// T has to be the struct that belongs to kind: the cast is unchecked, so a mismatch compiles and
// then reads the record through the wrong layout.
template <class T>
T *
make(Desc_type kind)
{
  return reinterpret_cast<T *>(red_make(kind));
}

// Gives eu its start vertex v: links a new vertex use both ways with eu and puts it into v's ring
// as the new head.
Vertexuse *
vertex_use(Vertex *v, Edgeuse *eu)
{
  Vertexuse *vu = make<Vertexuse>(VERTEXUSE);
  vu->vuv_ptr = v;
  vu->upptr = EDGEUSE;
  vu->up.vueu_ptr = eu;
  eu->euvu_ptr = vu;
  if (!v->vvu_ptr) {
    vu->vu_next = vu->vu_last = vu;
  } else {
    // The old last is read before the head's back link is overwritten. In a ring of one, last is
    // the head itself, so both its links end up on vu and the ring has two members.
    Vertexuse *last = v->vvu_ptr->vu_last;
    vu->vu_next = v->vvu_ptr;
    vu->vu_last = last;
    last->vu_next = vu;
    v->vvu_ptr->vu_last = vu;
  }
  v->vvu_ptr = vu;
  return vu;
}

// Keeps every record of the triangle within reach, so that a test can break a single link. Index 0
// is the SAME side of the face, index 1 the OPPOSITE side.
struct Lamina {
  Model *m;
  Region *r;
  Shell *s;
  Face *f;
  Loop *l;
  Faceuse *fu[2];
  Loopuse *lu[2];
  Edge *e[3];
  Vertex *v[3];
  Edgeuse *a[3], *b[3]; // a[i] runs v[i] to v[i+1] on lu[0]; b[i] back on lu[1]
};

// One triangle face in the free region's shell: both sides in the one shell.
Lamina
lamina(void)
{
  Lamina t;
  t.m = red_test_model(GEO_MODEL);
  t.r = make<Region>(REGION);
  t.r->rm_ptr = t.m;
  t.r->mr_next = t.r->mr_last = t.r;
  t.m->mr_ptr = t.r;
  t.s = make<Shell>(SHELL);
  t.s->sr_ptr = t.r;
  t.s->rs_next = t.s->rs_last = t.s;
  t.r->rs_ptr = t.s;
  t.s->downptr = FACEUSE;
  t.f = make<Face>(FACE);
  t.l = make<Loop>(LOOP);
  for (int i = 0; i < 3; i++) {
    t.v[i] = make<Vertex>(VERTEX);
    t.e[i] = make<Edge>(EDGE);
  }
  for (int k = 0; k < 2; k++) {
    t.fu[k] = make<Faceuse>(FACEUSE);
    t.lu[k] = make<Loopuse>(LOOPUSE);
    t.fu[k]->fus_ptr = t.s;
    t.fu[k]->fuf_ptr = t.f;
    t.fu[k]->fulu_ptr = t.lu[k];
    t.fu[k]->orientation = k == 0 ? SAME : OPPOSITE;
    t.lu[k]->lufu_ptr = t.fu[k];
    // The face has one loop, so each side's loop use is alone in its ring.
    t.lu[k]->fulu_next = t.lu[k]->fulu_last = t.lu[k];
    t.lu[k]->lul_ptr = t.l;
    t.lu[k]->downptr = EDGEUSE;
  }
  t.fu[0]->fufu_mate_ptr = t.fu[1];
  t.fu[1]->fufu_mate_ptr = t.fu[0];
  // Both sides lie in the one shell, whose ring therefore has two members, each the other's next
  // and last.
  t.fu[0]->sfu_next = t.fu[0]->sfu_last = t.fu[1];
  t.fu[1]->sfu_next = t.fu[1]->sfu_last = t.fu[0];
  t.s->dwn.sfu_ptr = t.fu[0];
  t.lu[0]->lulu_mate_ptr = t.lu[1];
  t.lu[1]->lulu_mate_ptr = t.lu[0];
  t.f->ffu_ptr = t.fu[0];
  // Must be the loop use on the face's first use, fu[0]; the loop entry check fails on lu[1].
  t.l->llu_ptr = t.lu[0];
  // All six uses have to exist before the linking below, which already reaches for neighbours i +
  // 1 and i + 2 when i is 0.
  for (int i = 0; i < 3; i++) {
    t.a[i] = make<Edgeuse>(EDGEUSE);
    t.b[i] = make<Edgeuse>(EDGEUSE);
  }
  for (int i = 0; i < 3; i++) {
    Edgeuse *a = t.a[i], *b = t.b[i];
    a->eue_ptr = b->eue_ptr = t.e[i];
    a->orientation = SAME;
    b->orientation = OPPOSITE;
    // With a single face on the edge, the radial partner is the mate itself.
    a->eueu_mate_ptr = a->eueu_radial_ptr = b;
    b->eueu_mate_ptr = b->eueu_radial_ptr = a;
    a->upptr = b->upptr = LOOPUSE;
    a->up.eulu_ptr = t.lu[0];
    b->up.eulu_ptr = t.lu[1];
    a->fwd.lueu_cw = t.a[(i + 1) % 3];
    a->bck.lueu_ccw = t.a[(i + 2) % 3];
    // b[i] runs v[i+1] to v[i]; the use after it starts at v[i]: b[i-1].
    b->fwd.lueu_cw = t.b[(i + 2) % 3];
    // For i = 0: b[0] runs v[1] to v[0], b[2] follows from v[0], and b[1] comes before it, ending
    // at v[1].
    b->bck.lueu_ccw = t.b[(i + 1) % 3];
    t.e[i]->eeu_ptr = a;
    // A vertex use marks where its edge use starts, so v[0] gets two: from a[0] and from b[2].
    vertex_use(t.v[i], a);
    vertex_use(t.v[(i + 1) % 3], b);
  }
  t.lu[0]->dwn.lueu_ptr = t.a[0];
  t.lu[1]->dwn.lueu_ptr = t.b[0];
  return t;
}

TEST_F(RedCheck, ABuiltLaminaAndAWireEdgeAreConsistent)
{
  Lamina t = lamina();
  EXPECT_EQ(red_check_report(), "");

  // A wire edge between two new vertices in the same shell.
  Edge *w = make<Edge>(EDGE);
  Vertex *p = make<Vertex>(VERTEX), *q = make<Vertex>(VERTEX);
  Edgeuse *x = make<Edgeuse>(EDGEUSE), *y = make<Edgeuse>(EDGEUSE);
  for (Edgeuse *u : {x, y}) {
    u->eue_ptr = w;
    // A wire edge has no loop; its uses hang directly on the shell and get no radial partner.
    u->upptr = SHELL;
    u->up.eus_ptr = t.s;
  }
  x->eueu_mate_ptr = y;
  y->eueu_mate_ptr = x;
  x->fwd.seu_next = x->bck.seu_last = y;
  y->fwd.seu_next = y->bck.seu_last = x;
  w->eeu_ptr = x;
  vertex_use(p, x);
  vertex_use(q, y);
  // Separate from dwn.sfu_ptr, so the shell keeps its face uses beside the wire edge.
  t.s->dwn_seu_ptr = x;
  EXPECT_EQ(red_check_report(), "");
}

TEST_F(RedCheck, EachBrokenInvariantIsReported)
{
  struct Case {
    const char *what;
    std::function<void(Lamina &)> spoil;
    // Only a fragment of the report, since one broken link may violate several invariants.
    const char *expected;
  };
  const Case cases[] = {
      {"ring", [](Lamina &t) { t.a[1]->bck.lueu_ccw = t.a[1]; }, "next.last is not the member"},
      {"model ring", [](Lamina &t) { t.m->me_ptr = t.e[0]->e_next = t.e[0]->e_last = t.e[0]; },
       "is used but not in its model's ring"},
      {"orientation", [](Lamina &t) { t.b[2]->orientation = SAME; }, "are not opposite"},
      {"face use orientation", [](Lamina &t) { t.fu[1]->orientation = INSIDE; }, "are not a pair"},
      {"direction",
       [](Lamina &t) {
         // a[0] and b[1] swap their vertex uses' vertices: b[1] no longer ends where a[0]
         // starts.
         std::swap(t.a[0]->euvu_ptr->vuv_ptr, t.b[1]->euvu_ptr->vuv_ptr);
       },
       "does not run the opposite way"},
      {"radial", [](Lamina &t) { t.a[0]->eueu_radial_ptr = t.a[0]; },
       "radial partner missing or not symmetric"},
      {"back link", [](Lamina &t) { t.a[2]->euvu_ptr->up.vueu_ptr = t.b[2]; },
       "tail vertex use does not point back"},
      {"loop entry", [](Lamina &t) { t.l->llu_ptr = t.lu[1]; },
       "is not on its face's first face use"},
      {"negative id", [](Lamina &t) { t.e[1]->cnt = -t.e[1]->cnt; }, "edge with id -"},
      {"mate", [](Lamina &t) { t.lu[1]->lulu_mate_ptr = t.lu[1]; }, "loop use"},
  };
  for (const Case &c : cases) {
    // The checker walks every model, so the lamina spoiled by the previous case has to go first.
    att_mm_delete();
    red_mm_delete();
    Lamina t = lamina();
    ASSERT_EQ(red_check_report(), "");
    c.spoil(t);
    EXPECT_NE(red_check_report().find(c.expected), std::string::npos) << c.what << ":\n"
                                                                      << red_check_report();
  }
}

TEST_F(RedCheck, ChecksCanBeChosen)
{
  Lamina t = lamina();
  t.l->llu_ptr = t.lu[1];
  // The same broken entry passes with its group masked out and is reported when that group runs
  // alone.
  EXPECT_EQ(red_check_report_only(RED_CHECK_ALL & ~RED_CHECK_LOOP_ENTRY), "");
  EXPECT_NE(red_check_report_only(RED_CHECK_LOOP_ENTRY), "");
}

TEST_F(RedCheck, ABrokenRingIsReportedNotWalkedForever)
{
  Lamina t = lamina();
  // From a[0] the walk now goes a[1], a[2], a[1], a[2] and so on, so waiting for the start to come
  // round again would never end.
  t.a[2]->fwd.lueu_cw = t.a[1]; // a[0] is never reached again
  EXPECT_NE(red_check_report().find("does not close"), std::string::npos);
}

} // namespace
