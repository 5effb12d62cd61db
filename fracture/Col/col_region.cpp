// Collectors of a region (the only one at once, else chosen by its number or by a point inside
// it), of a path across a crack surface starting at a crack-front edge, and of the source,
// target and sweep entities of a swept volume mesh, each step of which is a child collector.
#include <cstring>
#include <vector>

#include "Col/col_pick_int.h"
#include "Dgb/dgb_choose.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Hilight.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

using namespace colp;

namespace {

char regid_label[] = " Pick Region ID ";
char regpt_label[] = "Pick Region Point";

void
cancel_button(void **button)
{
  if (*button)
    CancelButton(button);
}

/// Frees a block of the program allocator, null included.
void
release(void *block)
{
  if (block)
    utl_free(block);
}

// ---- A region ----

struct ColRgData : Head {
  // Settled by one of three routes: rg_setup when the model has one region, rg_by_id, or rg_point.
  // rg_contin copies it out, so it has to be complete before rg_contin runs.
  RegData reg_data;
  TdgSegment segment;
  // Null means no button is up. The zeroed allocation in rg_setup starts them that way, and
  // cancel_button skips a null one, so the removal may be repeated.
  void *regid_button, *regpt_button;
};

void rg_point(Argument point, void *data);

void
rg_remove_buttons(ColRgData *p)
{
  cancel_button(&p->regid_button);
  cancel_button(&p->regpt_button);
}

/// A point child asking for a point inside a region, with the prompt given.
void
rg_ask_point(ColRgData *p, const char *dyn_prompt)
{
  ColInterp(&TdPoint, p->self, rg_point, p, dyn_prompt);
}

/// Delivers the chosen region.
void
rg_contin(void *arg_data)
{
  auto *p = static_cast<ColRgData *>(arg_data);
  if (!p)
    return;
  // The buttons go before the result is handed on, so neither choice can be started again once a
  // region has been settled.
  rg_remove_buttons(p);
  // The client gets its own heap copy, because rg_disarm frees the record that holds reg_data.
  // rg_destroy releases this copy through its first argument.
  auto *r = static_cast<RegData *>(utl_malloc(sizeof(RegData)));
  *r = p->reg_data;
  ColClosure *cl = p->client_contin;
  if (cl && cl->func)
    cl->func(reinterpret_cast<Argument>(r), cl->data);
}

// Continuation of the point child. A null point and a point in no selectable region take the same
// way out: two messages and a fresh child with this function as its continuation, so the question
// repeats until a point is accepted or the user quits.
void
rg_point(Argument point, void *data)
{
  auto *p = static_cast<ColRgData *>(data);
  const auto *pt = reinterpret_cast<const GeoPoint *>(point);
  Hchy_level lv = level();
  GeoPoint at = pt ? *pt : GeoPoint{0, 0, 0};
  Region *r = nullptr;
  if (pt && gbl_chk_region(lv, &at, &r) && r) {
    p->reg_data = RegData{r, lv};
    rg_contin(p);
    return;
  }
  say(Info, "The external, free region cannot be selected.");
  say(Info, "Please specify another region or Quit ");
  rg_ask_point(p, "Select region other than external free region");
}

// Button callback for choosing by number. One region is delivered at once; with several, a dialog
// lists them, and leaving it without a valid number falls back to asking for a point.
void
rg_by_id(void *data)
{
  auto *p = static_cast<ColRgData *>(data);
  rg_remove_buttons(p);
  int n = 0;
  Region *only = nullptr;
  // The region count and list calls take no level argument, so the model is set first. The model
  // enumerator is one above the level number.
  red_setmodel(static_cast<M_sub_type>(level() + 1));
  gbl_chk_NumReg(&n, &only);
  p->reg_data.r_type = level();
  if (n <= 0)
    return;
  if (n == 1) {
    p->reg_data.region = only;
    rg_contin(p);
    return;
  }
  say(Info, "Multiple regions exist. Choose desired region.");
  std::vector<Region *> regs(static_cast<size_t>(n));
  gbl_chk_GetReg(n, regs.data());
  std::vector<char *> handles(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    handles[size_t(i)] = reinterpret_cast<char *>(regs[size_t(i)]);
  DgbRegID id{n, handles.data(), 1};
  // The dialog counts regions from 1 and the vector from 0: with three regions, an answer of 3
  // selects regs[2], while 0 or 4 fails the range test and leads to the point route.
  if (DgbRegShow(&id) && id.reg_id >= 1 && id.reg_id <= n) {
    p->reg_data.region = regs[size_t(id.reg_id - 1)];
    rg_contin(p);
    return;
  }
  p->reg_data.region = nullptr;
  rg_ask_point(p, nullptr);
}

void
rg_by_point(void *data)
{
  auto *p = static_cast<ColRgData *>(data);
  rg_remove_buttons(p);
  rg_ask_point(p, nullptr);
}

void
rg_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  // Zeroed memory matters: the null buttons and segment tell rg_disarm that there is nothing to
  // cancel or free.
  auto *p = static_cast<ColRgData *>(utl_calloc(1, sizeof(ColRgData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  *arg_data = p;
  int n = 0;
  Region *only = nullptr;
  red_setmodel(static_cast<M_sub_type>(level() + 1));
  gbl_chk_NumReg(&n, &only);
  // With a single region the answer is stored before any user action, ready for rg_contin to copy,
  // and the status is set to 0.
  if (n == 1) {
    p->reg_data = RegData{only, level()};
    collector_status = 0;
    say(Info, "Only region in model automatically selected.");
  }
  SetupButton(-450, -150, regid_label, rg_by_id, &p->regid_button, p);
  SetupButton(-450, -125, regpt_label, rg_by_point, &p->regpt_button, p);
}

void
rg_echo(Argument a, void **echo_data)
{
  const auto *r = reinterpret_cast<const RegData *>(a);
  if (!r || !r->region)
    return;
  echo_with(echo_data, [&] { gsw_hilite_region(r->r_type, r->region); });
}

// Tears the record down and reports whether a highlight segment existed. The flag is read before
// free_seg so that it describes the state on entry; a null record yields 0.
char
rg_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColRgData *>(arg_data);
  if (!p)
    return 0;
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  rg_remove_buttons(p);
  // The instance must not keep a pointer to the record freed on the next line.
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
rg_destroy(Argument a, void *arg_data)
{
  // The working record and the delivered block are separate allocations, so each is freed on its
  // own; either may be null.
  rg_disarm(0, arg_data);
  if (a)
    utl_free(reinterpret_cast<void *>(a));
}

// ---- A path across a crack surface ----

struct ColRegLineData : Head {
  TdgSegment segment;
  // Slot 0 holds the crack-front pick, slot 1 the start of the path and slot 2 its end. The steps
  // rl_front, rl_start and rl_end fill them in that order, each arming the next.
  TdgPickVector vec[3];
};

void rl_start(TdgPickVector *pick, char *data);

void
rl_front(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColRegLineData *>(data);
  Pick_pnt pp = to_pick(pick);
  EdgPnt e{};
  // Hitting an edge is not enough: it must also be classed as a crack-front boundary. Any other
  // pick drops the highlight and arms this same step again.
  if (gbl_hit_edge(GEO, &pp, &e) && e.edge && sas_GetDCedge(e.edge) == eFrntBdry) {
    p->vec[0] = *pick;
    if (open_seg(&p->segment)) {
      TdgVertex at{e.x, e.y, e.z};
      gsw_HilightPts(ctx, 1, &at);
      Edge *one[1] = {e.edge};
      gsw_hilite_edges(1, one);
      show_seg(p->segment);
    }
    say(Info, "Pick start and end point of path");
    ColPickArm(p->self, rl_start, p);
    return;
  }
  free_seg(&p->segment);
  say(Info, "Hit a crack front edge first");
  ColPickArm(p->self, rl_front, p);
}

void rl_end(TdgPickVector *pick, char *data);

void
rl_start(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColRegLineData *>(data);
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  // The start has to lie on a face with a crack classification; fNot is refused. The front pick in
  // slot 0 is kept while this step repeats.
  if (choose_face(GEO, &pp, &m) && m.face && sas_GetDCface(m.face) != fNot) {
    p->vec[1] = *pick;
    say(Info, "Pick end of path");
    ColPickArm(p->self, rl_end, p);
    return;
  }
  say(Info, "Start path on crack surface near origin");
  ColPickArm(p->self, rl_start, p);
}

// Takes the last pick without testing it against the model, so the path may end off the crack
// surface. The highlight is removed before the result is delivered.
void
rl_end(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColRegLineData *>(data);
  free_seg(&p->segment);
  p->vec[2] = *pick;
  // A separate block of three picks, since the array inside the record disappears with rl_disarm.
  // rl_destroy frees it.
  auto *r = static_cast<TdgPickVector *>(utl_malloc(3 * sizeof(TdgPickVector)));
  std::memcpy(r, p->vec, 3 * sizeof(TdgPickVector));
  deliver(p, reinterpret_cast<Argument>(r));
}

void
rl_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // Picking needs a claim by this instance. If it is refused, the status becomes -1 and the
  // argument data stays null, which makes a later rl_disarm return without releasing a claim that
  // was not obtained.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColRegLineData *>(utl_calloc(1, sizeof(ColRegLineData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  *arg_data = p;
  ColPickArm(self, rl_front, p);
}

void
rl_echo(Argument a, void **echo_data)
{
  const auto *v = reinterpret_cast<const TdgPickVector *>(a);
  if (!v)
    return;
  // The outline of the plane the two path picks span.
  echo_with(echo_data, [&] {
    // The order p0, p1 of the start and then p1, p0 of the end walks round the quadrilateral.
    // Taking p0 before p1 for both picks would make the outline cross itself.
    TdgVertex pts[4] = {v[1].p0, v[1].p1, v[2].p1, v[2].p0};
    int n = 4;
    TdgVectAtts atts{};
    atts.color_src = TdgSrcVector;
    atts.vect_color = {0, 1, 0};
    atts.vect_conn = TdgMDDD;
    TdgFlags flags = 0x1 | 0x2 | 0x8; // colour source, colour, connection
    TdgVector(ctx, &n, pts, &atts, &flags);
  });
}

char
rl_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColRegLineData *>(arg_data);
  if (!p)
    return 0;
  // The claim is given up while the record still exists, because the armed pick steps carry a
  // pointer to it.
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
rl_destroy(Argument a, void *arg_data)
{
  rl_disarm(0, arg_data);
  if (a)
    utl_free(reinterpret_cast<void *>(a));
}

// ---- A swept mesh ----

struct ColSweptMeshData : Head {
  // Each count belongs to the array after it. The arrays are the record's own copies and hold
  // pointers to model entities, which are not freed with them.
  int num_src;
  Face **src;
  int num_tgt;
  Face **tgt;
  int num_swp;
  Edge **swp;
  TdgSegment segment;
};

void sm_source(Argument faces, void *data);
void sm_target(Argument faces, void *data);
void sm_edges(Argument edges, void *data);

/// The faces of a collection in a new array (null when there are none).
Face **
copy_faces(const gblFaceCollection *c, int *n)
{
  *n = c ? c->num_faces : 0;
  if (*n <= 0) {
    *n = 0;
    return nullptr;
  }
  // Only the face pointers are taken out of the collection's entries, so the result does not
  // depend on the collection afterwards.
  auto **out = static_cast<Face **>(utl_calloc(size_t(*n), sizeof(Face *)));
  for (int i = 0; i < *n; ++i)
    out[i] = c->face_data[i].face;
  return out;
}

// Copies the pointers, not the entities they point to. An empty or null input gives null, which
// release accepts later.
template <class T>
T **
copy_array(T *const *from, int n)
{
  if (n <= 0 || !from)
    return nullptr;
  auto **out = static_cast<T **>(utl_calloc(size_t(n), sizeof(T *)));
  std::memcpy(out, from, size_t(n) * sizeof(T *));
  return out;
}

// Shows what has been gathered so far. The counts are tested because the targets are still empty
// when the sources are first drawn.
void
sm_draw(ColSweptMeshData *p)
{
  if (!open_seg(&p->segment))
    return;
  if (p->num_src > 0)
    gsw_hilite_faces(p->num_src, p->src);
  if (p->num_tgt > 0)
    gsw_hilite_faces(p->num_tgt, p->tgt);
  show_seg(p->segment);
}

// First of three steps, sources, targets and sweep edges, each run by a child collector. An empty
// answer asks for the same step again with a different prompt; a good one replaces the stored
// array and starts the next child.
void
sm_source(Argument faces, void *data)
{
  auto *p = static_cast<ColSweptMeshData *>(data);
  const auto *c = reinterpret_cast<const gblFaceCollection *>(faces);
  if (!c || c->num_faces <= 0) {
    ColInterp(&HitNFaces, p->self, sm_source, p, "No source faces selected. Select again.");
    return;
  }
  release(p->src);
  p->src = copy_faces(c, &p->num_src);
  sm_draw(p);
  ColInterp(&HitNFaces, p->self, sm_target, p, "Specify sweep mesh target face(s)");
}

void
sm_target(Argument faces, void *data)
{
  auto *p = static_cast<ColSweptMeshData *>(data);
  // The preview is dropped even when the answer turns out to be empty; after a good answer sm_draw
  // rebuilds it with sources and targets together.
  free_seg(&p->segment);
  const auto *c = reinterpret_cast<const gblFaceCollection *>(faces);
  if (!c || c->num_faces <= 0) {
    ColInterp(&HitNFaces, p->self, sm_target, p, "No target faces selected. Select again.");
    return;
  }
  release(p->tgt);
  p->tgt = copy_faces(c, &p->num_tgt);
  sm_draw(p);
  ColInterp(&HitNEdges, p->self, sm_edges, p, "Specify sweep line edge(s)");
}

void
sm_edges(Argument edges, void *data)
{
  auto *p = static_cast<ColSweptMeshData *>(data);
  free_seg(&p->segment);
  const auto *c = reinterpret_cast<const gblEdgeCollection *>(edges);
  if (!c || c->num_edges <= 0) {
    ColInterp(&HitNEdges, p->self, sm_edges, p, "No sweep line edges selected. Select again.");
    return;
  }
  release(p->swp);
  p->num_swp = c->num_edges;
  p->swp = static_cast<Edge **>(utl_calloc(size_t(p->num_swp), sizeof(Edge *)));
  for (int i = 0; i < p->num_swp; ++i)
    p->swp[i] = c->edge_data[i].edge;
  // The descriptor gets its own arrays instead of sharing the record's: sm_disarm frees the one
  // set and sm_destroy the other, so sharing would free the same block twice.
  auto *d = static_cast<SweptMeshDsc *>(utl_calloc(1, sizeof(SweptMeshDsc)));
  d->num_src = p->num_src;
  d->src_face = copy_array(p->src, p->num_src);
  d->num_tgt = p->num_tgt;
  d->tgt_face = copy_array(p->tgt, p->num_tgt);
  d->num_swp = p->num_swp;
  d->swp_edge = copy_array(p->swp, p->num_swp);
  d->reg = nullptr;
  d->flag = 0;
  // Handing over the descriptor is the last step, and the record is not read after the call.
  ColClosure *cl = p->client_contin;
  if (cl && cl->func)
    cl->func(reinterpret_cast<Argument>(d), cl->data);
}

void
sm_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = static_cast<ColSweptMeshData *>(utl_calloc(1, sizeof(ColSweptMeshData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  *arg_data = p;
  ColInterp(&HitNFaces, self, sm_source, p, "Specify sweep mesh source face(s)");
}

void
sm_echo(Argument a, void **echo_data)
{
  const auto *d = reinterpret_cast<const SweptMeshDsc *>(a);
  if (!d)
    return;
  echo_with(echo_data, [&] {
    if (d->num_src > 0)
      gsw_hilite_faces(d->num_src, d->src_face);
    if (d->num_tgt > 0)
      gsw_hilite_faces(d->num_tgt, d->tgt_face);
    if (d->num_swp > 0)
      gsw_hilite_edges(d->num_swp, d->swp_edge);
  });
}

void
sm_free_arrays(ColSweptMeshData *p)
{
  release(p->src);
  release(p->tgt);
  release(p->swp);
  p->src = p->tgt = nullptr;
  p->swp = nullptr;
}

char
sm_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColSweptMeshData *>(arg_data);
  if (!p)
    return 0;
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  sm_free_arrays(p);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

// Frees the working record first and then the delivered descriptor with its three arrays. Each
// array may be null, which release allows.
void
sm_destroy(Argument a, void *arg_data)
{
  sm_disarm(0, arg_data);
  if (auto *d = reinterpret_cast<SweptMeshDsc *>(a)) {
    release(d->src_face);
    release(d->tgt_face);
    release(d->swp_edge);
    utl_free(d);
  }
}

} // namespace

// The last argument, absent from the two collectors below, is the routine that delivers reg_data,
// including the value rg_setup stores for a model with one region.
ColObj TdRegion =
    proto("Indicate a region on the screen",
          rg_echo,
          rg_setup,
          rg_disarm,
          rg_destroy,
          "Region Collector",
          "The Region collector allows you to choose a region of the current model. \n"
          "This collector currently utilizes the Arbitrary Point collector and then \n"
          "uses this point to find the region in which it lies.",
          rg_contin);
ColObj TdRegLine = proto(" Start path on crack surface near crack origin.",
                         rl_echo,
                         rl_setup,
                         rl_disarm,
                         rl_destroy,
                         "Line in Region Collector",
                         "The RegLine collector allows you to create a plane \n"
                         "by collecting two pick vectors in space. ");
ColObj SweptMesh = proto(" Specify swept mesh data ",
                         sm_echo,
                         sm_setup,
                         sm_disarm,
                         sm_destroy,
                         "Swept Mesh Collector",
                         "The Swept Mesh collector allows you to select source and\n"
                         "target faces and edges to define the sweep direction.");
