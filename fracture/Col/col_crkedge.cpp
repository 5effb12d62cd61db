// Collectors of one crack front: by a pick on a front edge (none when the model has a single
// front), and by a pick on a front edge followed by one on the vertex at the front's tip.
#include "Col/col_crk.h"
#include "Col/col_pick_int.h"
#include "Gbl/gbl_crkpage.h"
#include "Gsw/gsw_Hilight.h"
#include "Utl/utl_mm.h"

using namespace colp;

namespace {

// Collects one crack front, with or without a picked tip, and delivers it as a CrkObjEdgeDsc. Both
// collectors share this record and the ce_edge callback; want_tip decides whether an accepted edge
// is delivered at once or followed by a pick of the tip in ce_tip. A miss arms the same step
// again, so an accepted edge is kept while the tip is still sought. When the model has a single
// front, ce_setup fills the record without claiming the pick.
struct HitCrkEdgeData : Head {
  long crk_obj;
  Edge *frt_edge;
  Vertex *frt_tip;
  TdgSegment segment;
  int want_tip; ///< 1 for the front-and-tip collector
};

const char kEdgeAgain[] = "Hit a crack edge on the screen.  Try again or Quit";

/// The front edge highlighted, with a marker at the tip when given, into the segment.
void
draw_front(TdgSegment *seg, Edge *edge, Vertex *tip)
{
  // The segment is just feedback: if it cannot be opened, nothing is drawn and the picking goes
  // on.
  if (!open_seg(seg))
    return;
  Edge *e[1] = {edge};
  gsw_hilite_edges(1, e);
  if (tip) {
    Vertex *v[1] = {tip};
    gsw_hilite_vts(1, v);
  }
  show_seg(*seg);
}

/// Hands the front over.
void
ce_contin(void *arg_data)
{
  auto *p = static_cast<HitCrkEdgeData *>(arg_data);
  if (!p)
    return;
  free_seg(&p->segment);
  // utl_malloc memory is not cleared, so the three fields must all be assigned before the record
  // is delivered. The edge and the tip remain entities of the model; ce_destroy frees just this
  // block.
  auto *r = static_cast<CrkObjEdgeDsc *>(utl_malloc(sizeof(CrkObjEdgeDsc)));
  r->crk_obj = p->crk_obj;
  r->frt_edge = p->frt_edge;
  r->frt_tip = p->frt_tip;
  deliver(p, reinterpret_cast<Argument>(r));
}

void ce_edge(TdgPickVector *pick, char *data);

void
ce_tip(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<HitCrkEdgeData *>(data);
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  // The vertex must be hit and also accepted as a tip of the chosen front. gbl_crk_hitvt gets v by
  // address, so the vertex is read from v after the call.
  const bool ok = gbl_hit_vertex(level(), &pp, &v) && gbl_crk_hitvt(p->frt_edge, &v);
  if (ok)
    p->frt_tip = v.vertex;
  // After a miss the front is drawn again without a marker, so the user still sees the edge whose
  // tip is wanted.
  draw_front(&p->segment, p->frt_edge, ok ? p->frt_tip : nullptr);
  if (ok) {
    ce_contin(p);
    return;
  }
  say(Info, "Hit a crack tip vertex.  Try again or Quit");
  ColPickArm(p->self, ce_tip, p);
}

void
ce_edge(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<HitCrkEdgeData *>(data);
  if (p->want_tip)
    free_seg(&p->segment);
  Pick_pnt pp = to_pick(pick);
  EdgPnt e{};
  if (gbl_hit_edge(level(), &pp, &e) && e.edge) {
    // The edge is highlighted before it is known to be a crack front; if the next test fails,
    // free_seg below takes the highlight away.
    draw_front(&p->segment, e.edge, nullptr);
    OdcObject crk = 0;
    Vertex *tip = nullptr;
    if (gbl_crk_hitedge(&e, &crk, &tip)) {
      p->crk_obj = long(crk);
      p->frt_edge = e.edge;
      // For the plain collector this tip, possibly null, goes into the result. With want_tip set,
      // ce_tip replaces it by the picked vertex before delivery.
      p->frt_tip = tip;
      if (!p->want_tip) {
        ce_contin(p);
        return;
      }
      say(Info, "Hit a crack 'tip' vertex on the edge.");
      ColPickArm(p->self, ce_tip, p);
      return;
    }
  }
  free_seg(&p->segment);
  say(Info, kEdgeAgain);
  ColPickArm(p->self, ce_edge, p);
}

HitCrkEdgeData *
ce_make(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self, int want_tip)
{
  *arg_data = nullptr;
  auto *p = static_cast<HitCrkEdgeData *>(utl_calloc(1, sizeof(HitCrkEdgeData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  p->want_tip = want_tip;
  *arg_data = p;
  return p;
}

/// Takes the pick and waits for a front edge; gives up when another command holds the pick.
void
ce_arm(HitCrkEdgeData *p)
{
  // The record is already in *arg_data at this point, so after a refused claim it is left for
  // ce_disarm to free.
  if (!ColPickClaim(p->self)) {
    collector_status = -1;
    return;
  }
  ColPickArm(p->self, ce_edge, p);
}

void
ce_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  HitCrkEdgeData *p = ce_make(contin, client, arg_data, self, 0);
  int n = 0;
  gbl_num_crack_fronts(&n);
  if (n == 1) {
    OdcObject crk = 0;
    Edge *edge = nullptr;
    Vertex *tip = nullptr;
    // If the single front cannot be fetched, the setup falls through to picking instead of giving
    // up.
    if (gbl_crk_crkobj(&crk, &edge, &tip)) {
      p->crk_obj = long(crk);
      p->frt_edge = edge;
      p->frt_tip = tip;
      collector_status = 0; // the interpreter finishes at once
      return;
    }
    say(Info, "Hit a crack edge on the screen.");
  }
  ce_arm(p);
}

void
cev_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  // There is no shortcut for a model with one front, because the tip still has to be picked.
  ce_arm(ce_make(contin, client, arg_data, self, 1));
}

void
ce_echo(Argument a, void **echo_data)
{
  const auto *d = reinterpret_cast<const CrkObjEdgeDsc *>(a);
  if (!d || !d->frt_edge)
    return;
  echo_with(echo_data, [&] {
    Edge *e[1] = {d->frt_edge};
    gsw_hilite_edges(1, e);
    if (d->frt_tip) {
      Vertex *v[1] = {d->frt_tip};
      gsw_hilite_vts(1, v);
    }
  });
}

char
ce_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<HitCrkEdgeData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  // Taken before the segment is freed, as the return value tells whether there was one.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
ce_destroy(Argument a, void *arg_data)
{
  ce_disarm(0, arg_data);
  if (a)
    utl_free(reinterpret_cast<void *>(a));
}

} // namespace

ColObj HitCrkEdge = proto("Specify a point on a crack front edge",
                          ce_echo,
                          ce_setup,
                          ce_disarm,
                          ce_destroy,
                          "Crack Edge Collector",
                          "The Crack Edge collector allows you to select a crack front edge. \n"
                          "Adjust (rotate, translate, and use clipping planes) the object \n"
                          "view on the screen so that the target edge is visible.  \n"
                          "Then, select a point along the crack front edge on the screen.\n",
                          ce_contin);
ColObj HitCrkEdgeVt =
    proto("Specify a point on a crack front edge",
          ce_echo,
          cev_setup,
          ce_disarm,
          ce_destroy,
          "Crack Edge & Tip Vertex Collector",
          "The Crack Edge & Tip Vertex collector allows you to select a crack front. \n"
          "Adjust (rotate, translate, and use clipping planes) the object \n"
          "view on the screen so that the target edge and vertex are visible.  \n"
          "Then, select a point along the edge and then the vertex on the screen.\n",
          ce_contin);
