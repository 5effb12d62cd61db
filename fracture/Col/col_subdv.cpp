// The edge subdivision collector: picks that add or renew an edge's request, UnSelect of the
// last request, the preview of every request's subdivision points, and Finish.
#include "Col/col_subdv.h"

#include <cstdint>
#include <cstring>

#include "Col/col_pick_int.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Hilight.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

using namespace colp;

namespace {

// The list grows by this fixed number of requests, not by doubling.
constexpr unsigned kGrowBy = 1000;

/// The private record of one collecting instance.
struct ColEdgSdvData : Head {
  unsigned n_coledgs;  ///< requests collected (equal to sbdv.num_edges)
  unsigned alloc_size; ///< capacity of sbdv.sbdv_data
  GblSbdvCol sbdv;     ///< the requests so far
  TdgSegment segment;  ///< the preview of every request while collecting
  void *finish_data, *unselect_data;
};

void pick_step(TdgPickVector *pick, char *data);

// A pick step is armed for one pick, so pick_step and unselect_cb both end by calling this to keep
// the collector listening.
void
arm(ColEdgSdvData *p)
{
  ColPickArm(p->self, pick_step, p);
}

/// The request for the edge with the options the program state holds now.
SbdvData
request_for(Edge *edge)
{
  SbdvData s{};
  s.edge = reinterpret_cast<char *>(edge);
  s.sdv_opt = gbl_vldrcurr(GET_SDV_OPT, 0, 0);
  s.bias = gbl_vldrcurr(GET_SDV_BIAS, 0, 0);
  // The segment length and, below, the ratios do not come back as return values: their addresses
  // are passed as integers for the state routine to fill in.
  gbl_vldrcurr(GET_LEN_SEGS, reinterpret_cast<intptr_t>(&s.len_seg), 0);
  s.n_seg = gbl_vldrcurr(GET_NUM_SEGS, 0, 0);
  gbl_vldrcurr(GET_SEG_SIZES, reinterpret_cast<intptr_t>(s.ratio_seg), 0);
  return s;
}

void
draw_requests(TdgSegment *seg, const GblSbdvCol &c)
{
  if (!open_seg(seg))
    return;
  for (int i = 0; i < c.num_edges; i++)
    gsw_hilite_esdv(&c.sbdv_data[i]);
  show_seg(*seg);
}

void
pick_step(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColEdgSdvData *>(data);
  // One slot beyond the list is kept free, because a new request is written there before it is
  // known to be a duplicate. With 1000 slots the growth comes at 999 requests, making room for
  // 2000.
  if (p->n_coledgs + 1 >= p->alloc_size) {
    const unsigned bigger = p->alloc_size + kGrowBy;
    auto *grown = static_cast<SbdvData *>(utl_calloc(bigger, sizeof(SbdvData)));
    std::memcpy(grown, p->sbdv.sbdv_data, sizeof(SbdvData) * p->n_coledgs);
    utl_free(p->sbdv.sbdv_data);
    p->sbdv.sbdv_data = grown;
    p->alloc_size = bigger;
  }
  Pick_pnt line = to_pick(pick);
  EdgPnt hit{};
  if (!gbl_hit_edge(level(), &line, &hit) || !hit.edge) {
    say(Info, "A line was not found at this location.  Try again or Quit");
    say(Info, "Hit FINISH when all the lines are collected.");
    arm(p);
    return;
  }
  // Read after the growth step, which may have replaced the array.
  SbdvData *list = p->sbdv.sbdv_data;
  list[p->n_coledgs] = request_for(hit.edge);
  // Searches by edge pointer. With A and B listed, picking A again stops at 0 and overwrites its
  // options, leaving two requests; picking C runs to 2, equal to the count, and the request
  // already in that slot becomes the third.
  unsigned at = 0;
  while (at < p->n_coledgs && list[at].edge != list[p->n_coledgs].edge)
    at++;
  if (at < p->n_coledgs) {
    list[at] = list[p->n_coledgs];
  } else {
    p->n_coledgs++;
    p->sbdv.num_edges = int(p->n_coledgs);
  }
  draw_requests(&p->segment, p->sbdv);
  arm(p);
}

// Drops the last entry by lowering the counts; its slot is overwritten by the next pick. Since a
// renewed request keeps its place, picking A, B and A again and then UnSelect removes B.
void
unselect_cb(void *data)
{
  auto *p = static_cast<ColEdgSdvData *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  if (p->n_coledgs > 0) {
    p->n_coledgs--;
    p->sbdv.num_edges = int(p->n_coledgs);
    say(Info, "Previously added edge removed from list.");
    // An emptied list gets no segment, so disarm then reports that nothing was shown.
    if (p->n_coledgs > 0)
      draw_requests(&p->segment, p->sbdv);
  }
  arm(p);
}

void
remove_buttons(ColEdgSdvData *p)
{
  if (p->unselect_data)
    CancelUnSelect(&p->unselect_data);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
}

void
free_priv(ColEdgSdvData *p)
{
  if (p->sbdv.sbdv_data)
    utl_free(p->sbdv.sbdv_data);
  p->self->arg_data = nullptr;
  utl_free(p);
}

// Delivers an independent copy sized to the requests collected. With none, the result is still a
// collection, with a count of zero and a null array.
void
finish(void *arg_data)
{
  auto *p = static_cast<ColEdgSdvData *>(arg_data);
  if (!p)
    return;
  ColPickCancel(p->self);
  auto *c = static_cast<GblSbdvCol *>(utl_calloc(1, sizeof(GblSbdvCol)));
  c->num_edges = int(p->n_coledgs);
  if (p->n_coledgs > 0) {
    c->sbdv_data = static_cast<SbdvData *>(utl_calloc(p->n_coledgs, sizeof(SbdvData)));
    std::memcpy(c->sbdv_data, p->sbdv.sbdv_data, sizeof(SbdvData) * p->n_coledgs);
  }
  // Preview and buttons are removed before delivery, while the record is known to exist.
  free_seg(&p->segment);
  remove_buttons(p);
  deliver(p, reinterpret_cast<Argument>(c));
}

void
setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // A refused claim leaves null argument data and status -1, so disarm and destroy find no record
  // to take apart.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColEdgSdvData *>(utl_calloc(1, sizeof(ColEdgSdvData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  p->alloc_size = kGrowBy;
  p->sbdv.sbdv_data = static_cast<SbdvData *>(utl_calloc(kGrowBy, sizeof(SbdvData)));
  *arg_data = p;
  SetupFinish(finish, p, &p->finish_data);
  SetupUnSelect(unselect_cb, p, &p->unselect_data);
  arm(p);
}

void
echo(Argument a, void **echo_data)
{
  const auto *c = reinterpret_cast<const GblSbdvCol *>(a);
  echo_with(echo_data, [&] {
    for (int i = 0; c && i < c->num_edges; i++)
      gsw_hilite_esdv(&c->sbdv_data[i]);
  });
}

// Abandons the collection. The pick claim is released before the record is freed because the armed
// step holds its address.
char
disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColEdgSdvData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  const char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  remove_buttons(p);
  free_priv(p);
  return had;
}

// Takes down the record as disarm does, then frees the result that finish built. Either argument
// may be null: with no record only the result is freed, and the reverse.
void
destroy(Argument a, void *arg_data)
{
  if (auto *p = static_cast<ColEdgSdvData *>(arg_data)) {
    ColPickRelease(p->self);
    free_seg(&p->segment);
    remove_buttons(p);
    free_priv(p);
  }
  if (auto *c = reinterpret_cast<GblSbdvCol *>(a)) {
    if (c->sbdv_data)
      utl_free(c->sbdv_data);
    utl_free(c);
  }
}

} // namespace

ColObj SubdvEdges =
    proto("Specify lines to be subdivided.  Hit FINISH when all the lines are collected.",
          echo,
          setup,
          disarm,
          destroy,
          "Edge Subdivision Collector",
          "The Edge Subdivision collector allows you to select a number of edges \n"
          "to be subdivided.  For each edge adjust (rotate, translate, and use clipping \n"
          "planes) the object view on the screen so that the target edge is visible. \n"
          "And hit one edge at time.  To finish just hit the FINISH button.",
          finish);
