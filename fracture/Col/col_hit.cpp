// Collectors of a fixed number of picked entities: one vertex (also by keyed coordinates), one
// vertex of the mesh, two, three or four vertices in order, one edge at a point (also by keyed
// coordinates), one face with a chooser for faces on top of each other, and a mesh face with
// one of its vertices.
#include <cstring>

#include "Col/col_pick_int.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_geo.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_inq.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

using namespace colp;

namespace {

// Collects a fixed number of picked vertices, edges or faces, through one scheme for all the
// collectors here. A setup gets its zeroed record from make_priv, which claims the pick, and arms
// a callback; the callback tests what was hit and then delivers the result, arms the next step, or
// asks again after a miss. Results are heap copies released by the destroy functions, except for
// the single face, which is delivered as a pointer into the model. State between picks lives in
// the private record, which the disarm functions free.
char key_in_label[] = "Key In Coordinates";

template <class T>
T *
new_copy(const T &v)
{
  // The assignment goes into raw memory, so T has to be a plain record without constructors or
  // owned members. The copy is released with utl_free, as the destroy functions do.
  auto *r = static_cast<T *>(utl_malloc(sizeof(T)));
  *r = v;
  return r;
}

/// Set-up common to all: the private record with its head, or null when the pick is taken.
template <class T>
T *
make_priv(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // Claimed before the allocation, so a refusal leaves nothing to free. The setups see the null
  // return and stop before they put up a button or arm the pick.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return nullptr;
  }
  // The fields start at zero and no constructor runs, so T must be plain data; the flags, counts,
  // buttons and segments of the records rely on this zero start.
  auto *p = static_cast<T *>(utl_calloc(1, sizeof(T)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  *arg_data = p;
  return p;
}

void
cancel_button(void **button)
{
  // The mesh vertex collector sets up no button, yet shares vt_finish and vt_disarm with the other
  // one, so a null handle has to be passed over.
  if (*button)
    CancelButton(button);
}

// ---- One vertex ----

struct HitVtData : Head {
  // Raised by the button; vt_pick clears it before the dialog opens, so one press gives one
  // dialog.
  unsigned keycoords_flag;
  void *keycoord_button;
  Hchy_level fixed; ///< MSH for the mesh vertex; the current level otherwise
  // A flag of its own, so that no value of fixed has to stand for "not set".
  int use_fixed;
};

void
vt_finish(HitVtData *p, const VtxPnt &v)
{
  // The button goes before the delivery, so that it cannot start another dialog for a finished
  // collection.
  cancel_button(&p->keycoord_button);
  deliver(p, reinterpret_cast<Argument>(new_copy(v)));
}

void
vt_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<HitVtData *>(data);
  Hchy_level lv = p->use_fixed ? p->fixed : level();
  // A null pick comes from vt_key_in and carries no position, so this branch must be left before
  // to_pick is reached.
  if (p->keycoords_flag || !pick) {
    p->keycoords_flag = 0;
    ColPickCancel(p->self);
    DgbCoordinates c{0, 0, 0};
    if (!DgbBlockingCoordinates(&c))
      return;
    // A fixed tolerance, not scaled to the model: the keyed point has to name an existing vertex
    // closely. With 1, 2, 3 keyed in, a vertex at 1, 2, 3.01 is too far off.
    float tol = 1e-4f;
    GeoPoint pt{c.x, c.y, c.z};
    VtxPnt v{};
    if (!gbl_clstpt_vertex(lv, &tol, &pt, &v, 1))
      return;
    // The result is the vertex found by the search, so it has the same form as a picked one.
    vt_finish(p, v);
    return;
  }
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  if (gbl_hit_vertex(lv, &pp, &v)) {
    vt_finish(p, v);
    return;
  }
  say(Info, "Hit a vertex on the screen.  Try again or Quit");
  ColPickArm(p->self, vt_pick, p);
}

void
vt_key_in(void *data)
{
  auto *p = static_cast<HitVtData *>(data);
  p->keycoords_flag = 1;
  say(Info, "Key in coordinates");
  // Calls the pick callback directly, so the dialog opens without a click. The edge collector has
  // to wait for a pick instead, as it needs an edge first.
  vt_pick(nullptr, reinterpret_cast<char *>(p));
}

void
vt_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = make_priv<HitVtData>(contin, client, arg_data, self);
  if (!p)
    return;
  SetupButton(-550, -150, key_in_label, vt_key_in, &p->keycoord_button, p);
  ColPickArm(self, vt_pick, p);
}

void
msh_vt_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = make_priv<HitVtData>(contin, client, arg_data, self);
  if (!p)
    return;
  // With the level fixed, picks go to the mesh model whatever the current level is.
  p->fixed = MSH;
  p->use_fixed = 1;
  ColPickArm(self, vt_pick, p);
}

void
vt_echo(Argument a, void **echo_data)
{
  auto *v = reinterpret_cast<VtxPnt *>(a);
  // The address of the one vertex pointer serves as a list of length 1.
  echo_with(echo_data, [&] { gsw_hilite_vts(1, &v->vertex); });
}

char
vt_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<HitVtData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  cancel_button(&p->keycoord_button);
  p->self->arg_data = nullptr;
  utl_free(p);
  return 0;
}

void
vt_destroy(Argument a, void *arg_data)
{
  // Frees the copy made by new_copy; the vertex it points to belongs to the model and stays.
  if (a)
    utl_free(reinterpret_cast<void *>(a));
  vt_disarm(0, arg_data);
}

// ---- Two, three or four vertices ----

struct HitNVtxData : Head {
  // Number of vertices wanted, from 2 to 4. nvt_first takes all but the last, and nvt_last takes
  // that one.
  int n_target;
  int use_fixed;
  unsigned n_colpts;
  // Three entries are enough for four vertices, because the last one is written straight into the
  // result and never stored here.
  VtxPnt pts[3];
  TdgSegment segment;
};

Hchy_level
nvt_level(const HitNVtxData *p)
{
  // Asked again at each pick, so without the fixed mesh level a change of the current level
  // between two picks takes effect.
  return p->use_fixed ? MSH : level();
}

void nvt_last(TdgPickVector *pick, char *data);

void
nvt_first(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<HitNVtxData *>(data);
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  if (!gbl_hit_vertex(nvt_level(p), &pp, &v)) {
    say(Info, "Hit a vertex on the screen.  Try again or quit");
    ColPickArm(p->self, nvt_first, p);
    return;
  }
  // On entry n_colpts is below n_target - 1, which is at most 3, so the write stays inside pts.
  p->pts[p->n_colpts++] = v;
  if (open_seg(&p->segment)) {
    Vertex *vs[3];
    // The whole set is drawn anew after each vertex, so the earlier ones stay highlighted.
    for (unsigned i = 0; i < p->n_colpts; ++i)
      vs[i] = p->pts[i].vertex;
    gsw_hilite_vts(int(p->n_colpts), vs);
    show_seg(p->segment);
  }
  // With a target of 4 the first and second pick arm nvt_first again and the third arms nvt_last.
  // With a target of 2 the first pick already leads to nvt_last.
  ColPickArm(p->self, int(p->n_colpts) == p->n_target - 1 ? nvt_last : nvt_first, p);
}

void
nvt_last(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<HitNVtxData *>(data);
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  // A miss keeps the vertices collected so far and asks for the last one again.
  if (!gbl_hit_vertex(nvt_level(p), &pp, &v)) {
    say(Info, "Hit the last point on a vertex on the screen.  Try again or quit");
    ColPickArm(p->self, nvt_last, p);
    return;
  }
  free_seg(&p->segment);
  // The result is an array of n_target entries in the order of the picks. n_colpts is n_target - 1
  // here, so the last vertex fills the last entry.
  auto *out = static_cast<VtxPnt *>(utl_calloc(size_t(p->n_target), sizeof(VtxPnt)));
  std::memcpy(out, p->pts, sizeof(VtxPnt) * p->n_colpts);
  out[p->n_colpts] = v;
  deliver(p, reinterpret_cast<Argument>(out));
}

template <int N, int Msh>
void
nvt_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = make_priv<HitNVtxData>(contin, client, arg_data, self);
  if (!p)
    return;
  // N has to be 2, 3 or 4. With 1 the count after the first pick would be 1 and never equal
  // n_target - 1, which is 0; with 5 the fourth vertex would not fit into pts.
  p->n_target = N;
  p->use_fixed = Msh;
  ColPickArm(self, nvt_first, p);
}

template <int N>
void
nvt_echo(Argument a, void **echo_data)
{
  // The array carries no count, so N here must be the same as in the nvt_setup of the same
  // collector.
  auto *v = reinterpret_cast<VtxPnt *>(a);
  Vertex *vs[N];
  for (int i = 0; i < N; ++i)
    vs[i] = v[i].vertex;
  echo_with(echo_data, [&] { gsw_hilite_vts(N, vs); });
}

char
nvt_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<HitNVtxData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  // Noted before free_seg, since the caller is told whether a segment existed on entry.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
nvt_destroy(Argument a, void *arg_data)
{
  if (a)
    utl_free(reinterpret_cast<void *>(a));
  nvt_disarm(0, arg_data);
}

// ---- One edge ----

struct HitEdgeData : Head {
  // Raised by the button and used by the next pick that hits an edge; a pick that misses leaves it
  // set.
  unsigned keycoords_flag;
  void *keycoord_button;
  TdgSegment segment;
};

void
edge_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<HitEdgeData *>(data);
  Pick_pnt pp = to_pick(pick);
  EdgPnt e{};
  // ok carries the outcome through both stages, the hit and the optional keyed point, so a failure
  // in either ends in the same retry below.
  int ok = gbl_hit_edge(level(), &pp, &e);
  if (ok) {
    // The picked point and edge are shown before the dialog opens, so the user can see which edge
    // the coordinates are for.
    if (open_seg(&p->segment)) {
      point_markers(1, &e.x, sizeof(EdgPnt));
      gsw_hilite_edges(1, &e.edge);
      show_seg(p->segment);
    }
    if (p->keycoords_flag) {
      p->keycoords_flag = 0;
      // The dialog starts from the picked point, so small corrections are easy to key in.
      DgbCoordinates c{e.x, e.y, e.z};
      ok = DgbBlockingCoordinates(&c);
      if (ok) {
        float len = 0;
        gbl_geo_edge_length(e.edge, &len);
        // The tolerance is 2 percent of the edge length: on an edge of length 50 it is 1. The
        // search is held to the picked edge, so a keyed point near another edge cannot switch the
        // result to that one.
        float tol = 0.02f * len;
        GeoPoint kp{c.x, c.y, c.z};
        EdgPnt m{};
        ok = gbl_i_clstpt_edge(level(), &tol, e.edge, &kp, &m, 1);
        if (ok)
          e = m;
      }
    }
  }
  if (ok) {
    free_seg(&p->segment);
    cancel_button(&p->keycoord_button);
    deliver(p, reinterpret_cast<Argument>(new_copy(e)));
    return;
  }
  // The segment is hidden here and not freed, so its handle stays in the record for the next pick
  // or for edge_disarm. After a cancelled dialog or a keyed point that was not found, the flag is
  // down and the button must be pressed again.
  hide_seg(p->segment);
  say(Info, "Hit a point on an edge on the screen. Try again or Quit");
  ColPickArm(p->self, edge_pick, p);
}

void
edge_key_in(void *data)
{
  auto *p = static_cast<HitEdgeData *>(data);
  // No dialog yet: the keyed point is sought on one given edge, which the next pick has to supply.
  p->keycoords_flag = 1;
  say(Info, "First hit a point on an edge.  Then key in coordinates");
}

void
edge_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = make_priv<HitEdgeData>(contin, client, arg_data, self);
  if (!p)
    return;
  SetupButton(-550, -150, key_in_label, edge_key_in, &p->keycoord_button, p);
  ColPickArm(self, edge_pick, p);
}

void
edge_echo(Argument a, void **echo_data)
{
  auto *e = reinterpret_cast<EdgPnt *>(a);
  GeoPoint at{e->x, e->y, e->z};
  echo_with(echo_data, [&] {
    // The marker goes to the delivered point, which is the keyed one if coordinates were entered.
    cube_markers(1, &at);
    gsw_hilite_edges(1, &e->edge);
  });
}

char
edge_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<HitEdgeData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  cancel_button(&p->keycoord_button);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
edge_destroy(Argument a, void *arg_data)
{
  if (a)
    utl_free(reinterpret_cast<void *>(a));
  edge_disarm(0, arg_data);
}

// ---- One face ----

struct ColFaceData : Head {
  Map_pnt pt;
};

void
face_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColFaceData *>(data);
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  if (choose_face(level(), &pp, &m)) {
    p->pt = m;
    // The argument is the model's own face and not a heap copy, so whoever receives it must not
    // free it. The picked point stays behind in the private record.
    deliver(p, reinterpret_cast<Argument>(m.face));
    return;
  }
  say(Info, "A face was not found at this location.  Try again or Quit");
  ColPickArm(p->self, face_pick, p);
}

void
face_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = make_priv<ColFaceData>(contin, client, arg_data, self);
  if (p)
    ColPickArm(self, face_pick, p);
}

void
face_echo(Argument a, void **echo_data)
{
  // The argument is itself the face pointer, so there is no record to read it from.
  echo_with(echo_data, [&] { gsw_hilite_face(reinterpret_cast<Face *>(a)); });
}

char
face_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColFaceData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  p->self->arg_data = nullptr;
  utl_free(p);
  return 0;
}

void
face_destroy(Argument, void *arg_data)
{
  face_disarm(0, arg_data); // the argument is a face of the model
}

// ---- A mesh face and one of its vertices ----

struct ColMshFaceVertexData : Head {
  Map_pnt pt0;
  TdgSegment segment;
};

/// The vertex itself when it is on the face, else its crack mate or the first branch mate that
/// is; else null.
Vertex *
vt_or_mate_on_face(Vertex *v, Face *f)
{
  Vertexuse *vu;
  Edgeuse *eu;
  Loopuse *lu;
  Faceuse *fu;
  if (!v || !f)
    return nullptr;
  // red_i_vf also reports the vertex, edge, loop and face uses it finds. They are not needed here,
  // but the call takes their addresses.
  if (red_i_vf(v, f, &vu, &eu, &lu, &fu))
    return v;
  // A pick near a crack may return the vertex of the other side, which is not on the chosen face
  // although its mate is. If the mate is not on the face either, the branch mates are still tried.
  if (sas_VtHasMate(v)) {
    Vertex *m = sas_GetMateVt(v);
    if (m && red_i_vf(m, f, &vu, &eu, &lu, &fu))
      return m;
  }
  if (sas_VtHasBranchMate(v)) {
    // The count goes in as the room of the list, 4 entries, and both are passed by address. The
    // loop and the final free use the values that the call leaves there.
    int count = 4;
    auto **list = static_cast<Vertex **>(utl_calloc(4, sizeof(Vertex *)));
    sas_VtGetBranchMates(v, nullptr, &count, &list);
    Vertex *found = nullptr;
    for (int i = 0; i < count && !found; ++i)
      if (list[i] && list[i] != v && red_i_vf(list[i], f, &vu, &eu, &lu, &fu))
        found = list[i];
    utl_free(list);
    return found;
  }
  return nullptr;
}

void mfv_vertex(TdgPickVector *pick, char *data);

void
mfv_draw(ColMshFaceVertexData *p)
{
  if (open_seg(&p->segment)) {
    // Draws from the stored face, so it serves the first choice as well as the redraw after a
    // missed vertex.
    gsw_hilite_face(p->pt0.face);
    show_seg(p->segment);
  }
}

void
mfv_face(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColMshFaceVertexData *>(data);
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  if (!choose_face(MSH, &pp, &m)) {
    say(Info, "A face was not found at this location. Try again or Quit");
    say(Info, "Specify a face of mesh model.");
    ColPickArm(p->self, mfv_face, p);
    return;
  }
  // The face is kept in the record because the next pick must be tested against it and not against
  // a face under the second click.
  p->pt0 = m;
  mfv_draw(p);
  say(Info, "Hit a vertex on the highlighted face.");
  ColPickArm(p->self, mfv_vertex, p);
}

void
mfv_vertex(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColMshFaceVertexData *>(data);
  // The pick is cancelled before choose_face, and a failed attempt arms it again at the end.
  ColPickCancel(p->self);
  Pick_pnt pp = to_pick(pick);
  Map_pnt any{};
  VtxPnt v{};
  Vertex *on = nullptr;
  // The click must hit a mesh face as well as a vertex. Which face that is does not matter; the
  // vertex is tested against the stored one.
  if (choose_face(MSH, &pp, &any) && gbl_hit_vertex(MSH, &pp, &v))
    on = vt_or_mate_on_face(v.vertex, p->pt0.face);
  if (on) {
    free_seg(&p->segment);
    // The vertex may have been swapped for a mate. The remaining fields of v still come from the
    // hit.
    v.vertex = on;
    gblmshfacevertex r{p->pt0.face, v};
    deliver(p, reinterpret_cast<Argument>(new_copy(r)));
    return;
  }
  mfv_draw(p);
  say(Info, "Rubout and try again or Quit");
  // Waits for a vertex again with the same face; to choose another face the collection has to be
  // started over.
  ColPickArm(p->self, mfv_vertex, p);
}

void
mfv_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = make_priv<ColMshFaceVertexData>(contin, client, arg_data, self);
  if (p)
    ColPickArm(self, mfv_face, p);
}

void
mfv_echo(Argument a, void **echo_data)
{
  auto *r = reinterpret_cast<gblmshfacevertex *>(a);
  echo_with(echo_data, [&] {
    gsw_hilite_face(r->mshface);
    gsw_hilite_vts(1, &r->mshvertex.vertex);
  });
}

char
mfv_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColMshFaceVertexData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
mfv_destroy(Argument a, void *arg_data)
{
  // One block holds the face pointer and the vertex record, so a single free is enough; the face
  // and the vertex stay in the model.
  if (a)
    utl_free(reinterpret_cast<void *>(a));
  mfv_disarm(0, arg_data);
}

} // namespace

ColObj HitVertex = proto("Specify a vertex",
                         vt_echo,
                         vt_setup,
                         vt_disarm,
                         vt_destroy,
                         "Vertex Collector",
                         "The Vertex collector allows you to enter an arbitrary point which \n"
                         "corresponds to a vertex of the current model.  Adjust (rotate, "
                         "translate, \n"
                         "and use clipping planes) the object view on the screen so that the "
                         "target \n"
                         "vertex is visible.  Then, just hit that point on the screen.\n");
// Shares its functions with HitVertex except for the setup, which fixes the level to the mesh and
// offers no keyed coordinates.
ColObj Hit1MshVertex = proto("Specify a vertex of mesh model",
                             vt_echo,
                             msh_vt_setup,
                             vt_disarm,
                             vt_destroy,
                             "Mesh Vertex Collector",
                             "The Mesh Vertex collector allows you to enter an arbitrary point "
                             "which \n"
                             "corresponds to a vertex of the mesh model.  Adjust (rotate, "
                             "translate, \n"
                             "and use clipping planes) the object view on the screen so that the "
                             "target \n"
                             "vertex is visible.  Then, just hit that point on the screen.\n");
// The echo and the setup must name the same count. The second setup argument is 1 for the mesh and
// 0 for the current level.
ColObj Hit2MshVertex = proto("Specify 2 vertices on the screen",
                             nvt_echo<2>,
                             nvt_setup<2, 1>,
                             nvt_disarm,
                             nvt_destroy,
                             "2 Vertex (MSH) Collector",
                             "The 2 Vertex collector allows you to enter 2 points which "
                             "correspond\n"
                             "to vertices on the mesh model.  Adjust (rotate, translate, and use \n"
                             "clipping planes) the object view on the screen so that the target "
                             "vertices\n"
                             "are visible.  Then, hit the points on the screen.\n");
ColObj Hit3Vertex = proto("Specify 3 vertices on the screen",
                          nvt_echo<3>,
                          nvt_setup<3, 0>,
                          nvt_disarm,
                          nvt_destroy,
                          "3 Vertex Collector",
                          "The 3 Vertex collector allows you to enter 3 points which correspond\n"
                          "to vertices on the current model.  Adjust (rotate, translate, and use \n"
                          "clipping planes) the object view on the screen so that the target "
                          "vertices\n"
                          "are visible.  Then, hit the points on the screen.\n");
ColObj Hit4Vertex = proto("Specify 4 vertices on the screen",
                          nvt_echo<4>,
                          nvt_setup<4, 0>,
                          nvt_disarm,
                          nvt_destroy,
                          "4 Vertex Collector",
                          "The 4 Vertex collector allows you to enter 4 points which correspond\n"
                          "to vertices on the current model.  Adjust (rotate, translate, and use \n"
                          "clipping planes) the object view on the screen so that the target "
                          "vertices\n"
                          "are visible.  Then, hit the points on the screen.\n");
ColObj HitEdge = proto("Specify a point on an edge",
                       edge_echo,
                       edge_setup,
                       edge_disarm,
                       edge_destroy,
                       "Edge Collector",
                       "The Edge collector allows you to enter an arbitrary point which \n"
                       "lies on a edge of the current model.  Adjust (rotate, translate, \n"
                       "and use clipping planes) the object view on the screen so that the "
                       "target \n"
                       "edge is visible.  Then, just hit that point on the screen.\n");
ColObj HitFace = proto("Specify face to be collected. ",
                       face_echo,
                       face_setup,
                       face_disarm,
                       face_destroy,
                       "Face Collector",
                       "The Face Collector allows you to select a Face. \n"
                       "For each Face adjust (rotate, translate, and use clipping planes) \n"
                       "the object view on the screen so that the target Face is visible. ");
ColObj HitMshFaceVertex =
    proto("Specify a face of mesh model. Then select a vertex on the face.",
          mfv_echo,
          mfv_setup,
          mfv_disarm,
          mfv_destroy,
          "A Mesh Face Vertex Collector",
          "The Mesh Face & Vertex Collector allows you to select a mesh face \n"
          "and a mesh vertex on that face.  Adjust (rotate, translate, and use \n"
          "clipping planes) the object view on the screen so that the target \n"
          "face is visible. ");
