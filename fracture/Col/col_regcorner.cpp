// Collectors of vertex-based descriptions: a region and eight of its vertices (the corners of a
// trilinear mapping), and the clockwise vertex circuit that bounds a new interface face, with
// the boundary between consecutive vertices, the face type and, where the face has fewer
// corners than vertices, the corners picked by the user.
#include <cstring>
#include <vector>

#include "Col/col_pick_int.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_msh3d.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_inq.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

using namespace colp;

namespace {

char region8_label[] = "       Specify Region       ";
char region_label[] = " Specify Region ";

void
cancel_button(void **button)
{
  if (*button)
    CancelButton(button);
}

void
release(void *block)
{
  if (block)
    utl_free(block);
}

/// The point tolerance of the construction collectors: a thousandth of the model's half size.
float
point_tol()
{
  float c[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(c, &half);
  // A model of half size 50 gives a tolerance of 0.05.
  return 0.001f * half;
}

GeoPoint
xyz_of(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  gbl_chk_vcoords(v, &p);
  return p;
}

/// The regions of the current level other than the free and crack regions, and the last one.
int
count_regions(Region **only)
{
  int n = 0;
  *only = nullptr;
  // The model is selected before the regions are counted and is not set back, so callers go on
  // with this model current.
  red_setmodel(static_cast<M_sub_type>(level() + 1));
  gbl_chk_NumReg(&n, only);
  return n;
}

// ---- A region and eight of its vertices ----

constexpr unsigned kCorners = 8;

// The state of the eight-vertex collector, allocated zeroed by vr_setup and freed by vr_disarm.
// reg_flag says that the region question is settled, even when reg.region is null, in which case
// vertices are taken without a region test. The first n_colpts entries of pts hold distinct
// vertices.
struct ColxVertsOnRegData : Head {
  unsigned reg_flag;
  void *colreg_button;
  RegData reg;
  unsigned n_colpts;
  VtxPnt pts[kCorners];
  TdgSegment segment;
};

void vr_pick(TdgPickVector *pick, char *data);

// Rebuilds the whole feedback from the record, region first and then the vertices taken so far. An
// existing segment is emptied when it is opened, so nothing has to be erased singly. If no segment
// can be opened the collected state is untouched.
void
vr_redraw(ColxVertsOnRegData *p)
{
  if (!open_seg(&p->segment))
    return;
  if (p->reg_flag && p->reg.region)
    gsw_hilite_region(p->reg.r_type, p->reg.region);
  for (unsigned i = 0; i < p->n_colpts; ++i) {
    Vertex *one[1] = {p->pts[i].vertex};
    gsw_hilite_vts(1, one);
  }
  show_seg(p->segment);
}

void
vr_now_vertices(ColxVertsOnRegData *p)
{
  say(Info, "Select 8 corner vertices now");
  ColPickArm(p->self, vr_pick, p);
}

void
vr_region_chosen(Argument a, void *data)
{
  auto *p = static_cast<ColxVertsOnRegData *>(data);
  const auto *r = reinterpret_cast<const RegData *>(a);
  // vr_specify_region gave the pick up so that TdRegion could use it. It has to be claimed again
  // here, since ColPickArm does nothing for an instance that does not hold it.
  if (!ColPickClaim(p->self))
    return;
  // A null answer leaves reg as it was, but the flag is set all the same, which keeps vr_pick from
  // settling the region by itself.
  if (r)
    p->reg = *r;
  p->reg_flag = 1;
  vr_redraw(p);
  vr_now_vertices(p);
}

void
vr_specify_region(void *data)
{
  auto *p = static_cast<ColxVertsOnRegData *>(data);
  const Hchy_level lv = level();
  // The vertex pick armed by the setup is cancelled first; a click during the choice would
  // otherwise reach vr_pick, which settles the region on its own.
  ColPickCancel(p->self);
  cancel_button(&p->colreg_button);
  Region *only = nullptr;
  const int n = count_regions(&only);
  if (n >= 2) {
    // The region collector picks a point of its own: the pick goes back to it meanwhile.
    ColPickRelease(p->self);
    ColInterp(&TdRegion, p->self, vr_region_chosen, p, nullptr);
    return;
  }
  // With no region counted the pointer is null and vr_pick skips its membership test; with one,
  // that region is taken without asking.
  p->reg = RegData{n == 1 ? only : nullptr, lv};
  p->reg_flag = 1;
  if (n == 1) {
    vr_redraw(p);
    say(Info, "Only one region exists, it has been selected automatically.");
  } else {
    say(Info, "Only the free region exists.");
  }
  vr_now_vertices(p);
}

void
vr_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColxVertsOnRegData *>(data);
  const Hchy_level lv = level();
  // The first pick came without use of the button, so the region reported by count_regions is
  // taken. The button goes too, even if this pick misses, so the region cannot change once
  // vertices are checked against it.
  if (!p->reg_flag) {
    cancel_button(&p->colreg_button);
    free_seg(&p->segment);
    Region *only = nullptr;
    count_regions(&only);
    p->reg = RegData{only, lv};
    p->reg_flag = 1;
  }
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  bool ok = gbl_hit_vertex(lv, &pp, &v) && v.vertex;
  // The tests build on each other: a hit, then membership of the region, then no repetition. A
  // failed one skips those after it and ends in the shared retry below.
  if (ok && p->reg.region && !gbl_chk_vr(p->reg.region, &v)) {
    say(Info, "Vertex must lie on chosen region.");
    ok = false;
  }
  if (ok) {
    for (unsigned i = 0; i < p->n_colpts; ++i)
      if (p->pts[i].vertex == v.vertex) {
        say(Info, "Vertex has already been chosen.");
        ok = false;
        break;
      }
  }
  // ColPickArm arms a single pick, so a branch that goes on collecting has to arm again before it
  // returns.
  if (!ok) {
    say(Info, "Hit a vertex on the chosen region.  Try again or quit");
    ColPickArm(p->self, vr_pick, p);
    return;
  }
  // The stored position is the vertex's own, taken from the model, and replaces the coordinates
  // that came with the hit.
  const GeoPoint at = xyz_of(v.vertex);
  v.x = at.x;
  v.y = at.y;
  v.z = at.z;
  p->pts[p->n_colpts++] = v;
  // The third vertex makes the count 3, which redraws and waits for more; the eighth makes it 8
  // and falls through to the result.
  if (p->n_colpts < kCorners) {
    vr_redraw(p);
    ColPickArm(p->self, vr_pick, p);
    return;
  }
  // The segment is removed before delivery, so a later vr_disarm finds none and returns 0.
  free_seg(&p->segment);
  auto *r = static_cast<VtsReg *>(utl_calloc(1, sizeof(VtsReg)));
  // The result has blocks of its own, separate from the private record: vr_disarm can free the
  // record while the client keeps the result, which vr_destroy frees. The record p must not be
  // used after deliver.
  r->reg = p->reg;
  r->vert = static_cast<VtxPnt *>(utl_calloc(kCorners, sizeof(VtxPnt)));
  std::memcpy(r->vert, p->pts, sizeof(VtxPnt) * kCorners);
  deliver(p, reinterpret_cast<Argument>(r));
}

void
vr_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // A refused claim is reported through collector_status and leaves the private data null, a value
  // that vr_disarm accepts.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColxVertsOnRegData *>(utl_calloc(1, sizeof(ColxVertsOnRegData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  *arg_data = p;
  SetupButton(-550, -150, region8_label, vr_specify_region, &p->colreg_button, p);
  say(Info, "Specify Region and then collect 8 corner vertices. ");
  ColPickArm(self, vr_pick, p);
}

void
vr_echo(Argument a, void **echo_data)
{
  const auto *r = reinterpret_cast<const VtsReg *>(a);
  if (!r || !r->vert)
    return;
  // The echo marks the eight vertices of the result and leaves the region undrawn. It works from
  // the argument alone, so the private record may already be gone.
  echo_with(echo_data, [&] {
    for (unsigned i = 0; i < kCorners; ++i) {
      Vertex *one[1] = {r->vert[i].vertex};
      gsw_hilite_vts(1, one);
    }
  });
}

char
vr_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColxVertsOnRegData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  // The return value tells whether feedback was on screen, so it is taken before free_seg sets the
  // handle to null.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  cancel_button(&p->colreg_button);
  // The collector drops its pointer before the block is freed, so that it does not keep the
  // address of a dead record.
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
vr_destroy(Argument a, void *arg_data)
{
  // The private record and the result are freed independently, and either may be null.
  vr_disarm(0, arg_data);
  if (auto *r = reinterpret_cast<VtsReg *>(a)) {
    release(r->vert);
    utl_free(r);
  }
}

// ---- The boundary of an interface face ----

struct ColIntrfcData : Head {
  void *colreg_button;
  void *finish_data;
  TdgSegment segment;
  // The capacity shared by pts and facedata.v_list. The two arrays run in parallel: entry i of
  // both describes circuit vertex i, and facedata.n_verts counts them.
  unsigned alloc_size;
  GeoPoint *pts;
  // The corners filled in facedata.v_corners so far, while facedata.n_corners is the number
  // wanted.
  unsigned n_colcor;
  unsigned circuit; ///< 1 once the circuit arrays exist
  IntrFcBdyDsc facedata;
};

void ic_vertex(TdgPickVector *pick, char *data);
void ic_corner(TdgPickVector *pick, char *data);
void ic_finish_circuit(void *data);

/// Frees the arrays of the circuit and its polylines and forgets the corners picked: the
/// vertices are then collected again from the start.
void
ic_drop_circuit(ColIntrfcData *p)
{
  // n_verts must still be the count edpts_list was allocated with, because it bounds the loop that
  // frees the polylines. A caller that discards the vertices therefore sets n_verts to 0 after
  // this call. The region, v_list and pts are kept.
  IntrFcBdyDsc &f = p->facedata;
  if (f.edpts_list) {
    for (int i = 0; i < f.n_verts; ++i)
      release(f.edpts_list[i].points);
    utl_free(f.edpts_list);
  }
  release(f.e_list);
  release(f.found_vert);
  release(f.found_edge);
  release(f.v_corners);
  f.edpts_list = nullptr;
  f.e_list = nullptr;
  f.found_vert = f.found_edge = nullptr;
  f.v_corners = nullptr;
  f.n_corners = f.n_found_v = f.n_found_e = 0;
  p->n_colcor = 0;
  p->circuit = 0;
}

void
ic_polyline(const Intrp_pts &line)
{
  if (!line.points || line.n < 1)
    return;
  // line.n counts intervals and not points: n = 1 is a straight segment with two points, held in
  // six floats.
  std::vector<TdgVertex> v(static_cast<size_t>(line.n + 1));
  for (int k = 0; k <= line.n; ++k)
    v[size_t(k)] = {line.points[3 * k], line.points[3 * k + 1], line.points[3 * k + 2]};
  int nv = line.n + 1;
  TdgVectAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = {0, 1, 0};
  atts.vect_conn = TdgMDDD;
  TdgFlags flags = 0x1 | 0x2 | 0x8; // colour source, colour, connection
  TdgVector(ctx, &nv, v.data(), &atts, &flags);
}

/// The stretches of a circuit: existing edges highlighted, the others as green polylines.
void
ic_stretches(const IntrFcBdyDsc &f)
{
  // Stretch i runs from vertex i to the next one, and the last stretch returns to vertex 0, so
  // there are as many stretches as vertices.
  for (int i = 0; i < f.n_verts; ++i) {
    if (f.found_edge && f.found_edge[i] && f.e_list && f.e_list[i]) {
      Edge *one[1] = {f.e_list[i]};
      gsw_hilite_edges(1, one);
    } else if (f.edpts_list) {
      ic_polyline(f.edpts_list[i]);
    }
  }
}

void
ic_redraw(ColIntrfcData *p)
{
  if (!open_seg(&p->segment))
    return;
  const IntrFcBdyDsc &f = p->facedata;
  if (f.region)
    gsw_hilite_region(level(), f.region);
  // Before FINISH the circuit arrays do not exist, and the vertices are then marked without
  // stretches between them.
  if (p->circuit)
    ic_stretches(f);
  if (f.n_verts > 0)
    cube_markers(f.n_verts, p->pts);
  if (p->n_colcor > 0) {
    std::vector<GeoPoint> at;
    // Chosen corners get a green cube of twice the size, which surrounds the red cube of the same
    // vertex and leaves both visible.
    for (unsigned i = 0; i < p->n_colcor; ++i)
      at.push_back({f.v_corners[i].x, f.v_corners[i].y, f.v_corners[i].z});
    cube_markers(int(at.size()), at.data(), TdgColor{0, 1, 0}, 2);
  }
  show_seg(p->segment);
}

void
ic_collect_again(ColIntrfcData *p)
{
  say(Info, "Hit FINISH when all the vertices are collected.");
  // This is reached after a failed circuit, when the Finish button has been cancelled; the test
  // keeps a second one from being set up over a live one.
  if (!p->finish_data)
    SetupFinish(ic_finish_circuit, p, &p->finish_data);
  ColPickArm(p->self, ic_vertex, p);
}

void
ic_region_chosen(Argument a, void *data)
{
  auto *p = static_cast<ColIntrfcData *>(data);
  const auto *r = reinterpret_cast<const RegData *>(a);
  // The pick was released for TdRegion and must be owned again before ic_vertex can be armed.
  if (!ColPickClaim(p->self))
    return;
  p->facedata.region = r ? r->region : nullptr;
  ic_redraw(p);
  ColPickArm(p->self, ic_vertex, p);
}

void
ic_specify_region(void *data)
{
  auto *p = static_cast<ColIntrfcData *>(data);
  // No vertex may be taken while the region is being chosen; the pick is armed again at the end of
  // this function or in ic_region_chosen.
  ColPickCancel(p->self);
  cancel_button(&p->colreg_button);
  Region *only = nullptr;
  const int n = count_regions(&only);
  if (n >= 2) {
    // TdRegion claims the pick for its own instance, which would be refused as long as this
    // collector held it.
    ColPickRelease(p->self);
    ColInterp(&TdRegion, p->self, ic_region_chosen, p, nullptr);
    return;
  }
  p->facedata.region = n == 1 ? only : nullptr;
  if (n == 1) {
    ic_redraw(p);
    say(Info, "Only one region exists, it has been selected automatically.");
  } else {
    say(Info, "Only the free region exists.");
  }
  say(Info, "Collect the vertices for new face. ");
  ColPickArm(p->self, ic_vertex, p);
}

void
ic_vertex(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColIntrfcData *>(data);
  IntrFcBdyDsc &f = p->facedata;
  // Room is made before the hit test, so the store further down has a free slot. The first call
  // grows a copy of the capacity: if both calls shared alloc_size, the first would raise it from
  // 20 to 40 and the second would see 20 below 40 and return v_list ungrown.
  if (unsigned(f.n_verts) >= p->alloc_size) {
    unsigned room = p->alloc_size;
    p->pts = static_cast<GeoPoint *>(grow(p->pts, unsigned(f.n_verts), &room, sizeof(GeoPoint)));
    f.v_list = static_cast<Vertex **>(
        grow(f.v_list, unsigned(f.n_verts), &p->alloc_size, sizeof(Vertex *)));
  }
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  if (!gbl_hit_vertex(level(), &pp, &v) || !v.vertex) {
    say(Info, "Hit a vertex on the screen.  Try again or quit");
    ColPickArm(p->self, ic_vertex, p);
    return;
  }
  // A vertex may occur once in the circuit. ic_corner and ic_deliver rely on this when they find a
  // circuit position by comparing vertex pointers.
  for (int i = 0; i < f.n_verts; ++i)
    if (f.v_list[i] == v.vertex) {
      say(Info, "This point was already selected.  Try again or Quit");
      say(Info, "Hit FINISH when all the vertices are collected.");
      ColPickArm(p->self, ic_vertex, p);
      return;
    }
  // The vertex and its position go to the same index before the count moves on, which keeps the
  // two arrays parallel.
  f.v_list[f.n_verts] = v.vertex;
  p->pts[f.n_verts] = xyz_of(v.vertex);
  ++f.n_verts;
  ic_redraw(p);
  ColPickArm(p->self, ic_vertex, p);
}

/// The boundary curve from vertex i to the next one where no edge joins them: the line on
/// their common face, else the straight segment.
void
ic_stretch(ColIntrfcData *p, int i, float tol)
{
  IntrFcBdyDsc &f = p->facedata;
  // The circuit is closed by the remainder: with four vertices, i = 3 gives next = 0.
  const int next = (i + 1) % f.n_verts;
  Intrp_pts &line = f.edpts_list[i];
  MapLine ml{};
  ml.pt0.c_tol = tol;
  if (gbl_chk_cmnface(f.v_list[i], f.v_list[next], &ml) == 1) {
    Map_pnt ends[2] = {ml.pt0, ml.pt1};
    int n = 0;
    GeoPoint *at = nullptr;
    gbl_map_line(ends, &n, &at);
    // Fewer than two points make no curve, and the straight segment below is used instead. Five
    // points give line.n = 4 and 15 floats.
    if (at && n >= 2) {
      line.n = n - 1;
      line.m = 0;
      line.points = static_cast<float *>(utl_calloc(size_t(n) * 3, sizeof(float)));
      for (int k = 0; k < n; ++k) {
        line.points[3 * k] = at[k].x;
        line.points[3 * k + 1] = at[k].y;
        line.points[3 * k + 2] = at[k].z;
      }
      utl_free(at);
      return;
    }
    release(at);
  }
  // The fallback is one interval between the two stored vertex positions, so the stretch has a
  // polyline even without a common face.
  line.n = 1;
  line.m = 0;
  line.points = static_cast<float *>(utl_calloc(6, sizeof(float)));
  const GeoPoint a = p->pts[i], b = p->pts[next];
  const float xyz[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  std::memcpy(line.points, xyz, sizeof xyz);
}

void ic_deliver(ColIntrfcData *p);

// Turns the collected vertices into a circuit in a fixed order: fresh arrays, the search for
// existing edges, curves where no edge was found, then the face type with its number of corners.
// It then delivers at once or asks for corner picks. It serves both as the Finish callback and as
// the collector's continue function, and returns at once on null data.
void
ic_finish_circuit(void *data)
{
  auto *p = static_cast<ColIntrfcData *>(data);
  if (!p)
    return;
  // Picking stops first, so that n_verts cannot change while arrays of that length are built.
  ColPickCancel(p->self);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  // The region is settled once the circuit is built: a new region would re-arm the vertex
  // step over the circuit's arrays.
  cancel_button(&p->colreg_button);
  IntrFcBdyDsc &f = p->facedata;
  // A run repeated during the corner step starts afresh. The old arrays can still be freed with
  // the current n_verts, since corner picks do not alter it.
  ic_drop_circuit(p);
  const int n = f.n_verts;
  // Fewer than three vertices enclose no face, so the arrays are not even allocated.
  bool ok = n >= 3;
  if (ok) {
    f.e_list = static_cast<Edge **>(utl_calloc(size_t(n), sizeof(Edge *)));
    f.found_vert = static_cast<int *>(utl_calloc(size_t(n), sizeof(int)));
    f.found_edge = static_cast<int *>(utl_calloc(size_t(n), sizeof(int)));
    f.edpts_list = static_cast<Intrp_pts *>(utl_calloc(size_t(n), sizeof(Intrp_pts)));
    // The vertices were all picked from the model, so they are marked as found and the count is n
    // before the circuit is checked.
    for (int i = 0; i < n; ++i)
      f.found_vert[i] = 1;
    f.n_found_v = n;
    p->circuit = 1;
    ok = gbl_chk_ecircuit(&f) == 1;
  }
  if (ok) {
    const float tol = point_tol();
    // Stretches that coincide with an existing edge keep that edge; the others get their curve
    // here, before the face type is determined from the circuit.
    for (int i = 0; i < n; ++i)
      if (!f.found_edge[i])
        ic_stretch(p, i, tol);
    // The corner count bounds the allocation and the loops that follow, so a value outside 1 to n
    // counts as failure like a refused circuit.
    ok = gbl_chk_intrfacetype(&f, p->pts) == 1 && f.n_corners >= 1 && f.n_corners <= n;
  }
  if (!ok) {
    free_seg(&p->segment);
    // The arrays are dropped while n_verts still has their length; setting it to 0 first would
    // leak the polylines. A region chosen earlier stays in force for the next attempt.
    ic_drop_circuit(p);
    f.n_verts = 0;
    say(Info, "Circuit of points cannot form a surface.  Collect points again or Quit.");
    ic_collect_again(p);
    return;
  }
  f.v_corners = static_cast<VtxPnt *>(utl_calloc(size_t(f.n_corners), sizeof(VtxPnt)));
  // With four vertices and four corners there is nothing to choose, so the vertices become the
  // corners in circuit order. With six vertices and four corners the user picks them instead.
  if (f.n_corners == n) {
    for (int i = 0; i < n; ++i)
      f.v_corners[i] = VtxPnt{f.v_list[i], GEO, p->pts[i].x, p->pts[i].y, p->pts[i].z};
    p->n_colcor = unsigned(n);
    // Delivery may free the record, so the function returns without touching it again.
    ic_deliver(p);
    return;
  }
  ic_redraw(p);
  say(Info, "Indicate the surface corner points along the surface boundary");
  ColPickArm(p->self, ic_corner, p);
}

void
ic_corner(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColIntrfcData *>(data);
  IntrFcBdyDsc &f = p->facedata;
  const char *next = "Indicate the next surface corner point along the surface boundary ";
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  if (!gbl_hit_vertex(level(), &pp, &v) || !v.vertex) {
    say(Info, "A vertex was not found at this location.  Try again or Quit");
    say(Info, next);
    ColPickArm(p->self, ic_corner, p);
    return;
  }
  // A repeated corner would use up a place in v_corners and leave the face with fewer distinct
  // corners than its type needs.
  for (unsigned i = 0; i < p->n_colcor; ++i)
    if (f.v_corners[i].vertex == v.vertex) {
      say(Info, "This vertex was already selected.  Try again or Quit");
      say(Info, "Indicate the next surface corner point along the surface boundary");
      ColPickArm(p->self, ic_corner, p);
      return;
    }
  // The position on the circuit proves that the vertex belongs to the boundary, and it also gives
  // the index of the coordinates stored in pts. It stays -1 for a vertex elsewhere in the model.
  int at = -1;
  for (int i = 0; i < f.n_verts && at < 0; ++i)
    if (f.v_list[i] == v.vertex)
      at = i;
  if (at < 0) {
    say(Info, "This vertex was not along the surface boundary.  Try again or Quit");
    say(Info, next);
    ColPickArm(p->self, ic_corner, p);
    return;
  }
  // Never more corners than the circuit's type asked for.
  if (p->n_colcor >= unsigned(f.n_corners))
    return;
  f.v_corners[p->n_colcor++] = VtxPnt{v.vertex, GEO, p->pts[at].x, p->pts[at].y, p->pts[at].z};
  ic_redraw(p);
  // With four corners wanted, the fourth accepted pick ends the collection; after the first three
  // the pick is armed again.
  if (p->n_colcor == unsigned(f.n_corners)) {
    ic_deliver(p);
    return;
  }
  say(Info, next);
  ColPickArm(p->self, ic_corner, p);
}

template <class T>
T *
copy_of(const T *from, int n)
{
  // An absent or empty array stays null in the copy. The copy is flat: for arrays of Vertex or
  // Edge pointers the pointers are duplicated and still refer to the same model entities.
  if (!from || n <= 0)
    return nullptr;
  auto *out = static_cast<T *>(utl_calloc(size_t(n), sizeof(T)));
  std::memcpy(out, from, sizeof(T) * size_t(n));
  return out;
}

/// The result: the circuit copied, its corners in circuit order from the first one picked.
void
ic_deliver(ColIntrfcData *p)
{
  free_seg(&p->segment);
  const IntrFcBdyDsc &f = p->facedata;
  const int n = f.n_verts;
  // The result shares no array with the private record, so ic_disarm can free the record's arrays
  // while the client keeps this one until ic_destroy.
  auto *r = static_cast<IntrFcBdyDsc *>(utl_calloc(1, sizeof(IntrFcBdyDsc)));
  r->f_type = level();
  r->geo_type = f.geo_type;
  r->n_verts = n;
  r->n_corners = f.n_corners;
  r->n_found_v = f.n_found_v;
  r->n_found_e = f.n_found_e;
  r->v_list = copy_of(f.v_list, n);
  r->e_list = copy_of(f.e_list, n);
  r->found_vert = copy_of(f.found_vert, n);
  r->found_edge = copy_of(f.found_edge, n);
  r->edpts_list = static_cast<Intrp_pts *>(utl_calloc(size_t(n), sizeof(Intrp_pts)));
  for (int i = 0; i < n; ++i) {
    const Intrp_pts &l = f.edpts_list[i];
    // A polyline of 4 intervals has 5 points and is copied as 15 floats. A stretch without points
    // passes a count of 0 and gets a null pointer.
    r->edpts_list[i] = Intrp_pts{l.n, l.m, copy_of(l.points, l.points ? 3 * (l.n + 1) : 0)};
  }
  r->region = f.region;
  r->v_corners = static_cast<VtxPnt *>(utl_calloc(size_t(f.n_corners), sizeof(VtxPnt)));
  // k becomes the circuit position of the corner picked first, which is where the ordered list of
  // corners begins.
  int k = 0;
  for (int i = 0; i < n && f.n_corners > 0; ++i)
    if (f.v_list[i] == f.v_corners[0].vertex) {
      k = i;
      break;
    }
  // The circuit is walked once from k and each vertex that is a corner is appended. With five
  // vertices and corners picked at positions 3, 2 and 0, k is 3, the walk visits 3, 4, 0, 1, 2 and
  // the corners come out as 3, 0, 2.
  int c = 0;
  for (int i = 0; i < n && c < f.n_corners; ++i) {
    const int at = (k + i) % n;
    for (int j = 0; j < f.n_corners; ++j)
      if (f.v_corners[j].vertex == f.v_list[at]) {
        r->v_corners[c++] = VtxPnt{f.v_list[at], static_cast<Hchy_level>(0), p->pts[at].x,
                                   p->pts[at].y, p->pts[at].z};
        break;
      }
  }
  deliver(p, reinterpret_cast<Argument>(r));
}

void
ic_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // As in vr_setup, a refused claim leaves the private data null, so a later ic_disarm has nothing
  // to undo.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColIntrfcData *>(utl_calloc(1, sizeof(ColIntrfcData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  // The capacity must match both allocations below, because ic_vertex decides from it when the two
  // arrays have to grow.
  p->alloc_size = 20;
  p->pts = static_cast<GeoPoint *>(utl_calloc(20, sizeof(GeoPoint)));
  p->facedata.v_list = static_cast<Vertex **>(utl_calloc(20, sizeof(Vertex *)));
  *arg_data = p;
  SetupButton(-550, -150, region_label, ic_specify_region, &p->colreg_button, p);
  say(Info, "First specify the vertices that form the interface");
  say(Info, "Hit FINISH when all the vertices are collected.");
  SetupFinish(ic_finish_circuit, p, &p->finish_data);
  ColPickArm(self, ic_vertex, p);
}

void
ic_echo(Argument a, void **echo_data)
{
  const auto *r = reinterpret_cast<const IntrFcBdyDsc *>(a);
  if (!r)
    return;
  echo_with(echo_data, [&] {
    // The echo uses the result's own stretches and corner positions and needs no private record,
    // which may have been freed by now.
    ic_stretches(*r);
    std::vector<GeoPoint> at;
    for (int i = 0; i < r->n_corners; ++i)
      at.push_back({r->v_corners[i].x, r->v_corners[i].y, r->v_corners[i].z});
    if (!at.empty())
      cube_markers(int(at.size()), at.data());
  });
}

void
free_boundary(IntrFcBdyDsc *r)
{
  // Frees the arrays that the record owns but not the record itself. The vertices, edges and
  // region they refer to are left alone. n_verts must be the length of edpts_list, since it bounds
  // the loop over the polylines.
  if (r->edpts_list) {
    for (int i = 0; i < r->n_verts; ++i)
      release(r->edpts_list[i].points);
    utl_free(r->edpts_list);
  }
  release(r->v_list);
  release(r->e_list);
  release(r->found_vert);
  release(r->found_edge);
  release(r->v_corners);
}

char
ic_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColIntrfcData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  // Whether feedback was showing is noted before the segment handle is cleared; after a delivery
  // it is already null and the result is 0.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  cancel_button(&p->colreg_button);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  // The circuit goes before the record is freed, as its polylines are reached through facedata and
  // counted by n_verts. v_list and pts outlive a dropped circuit and are therefore released
  // separately.
  ic_drop_circuit(p);
  release(p->facedata.v_list);
  release(p->pts);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
ic_destroy(Argument a, void *arg_data)
{
  // The private record is taken down first, which also gives up the pick and the buttons; the
  // result is freed after it if there is one.
  ic_disarm(0, arg_data);
  if (auto *r = reinterpret_cast<IntrFcBdyDsc *>(a)) {
    free_boundary(r);
    utl_free(r);
  }
}

} // namespace

ColObj TdHit8VtsOnReg =
    proto("Specify a region, then 8 vertices on it",
          vr_echo,
          vr_setup,
          vr_disarm,
          vr_destroy,
          "8 Vertices on Region Collector",
          "The Hit-8-Vertices-on-Region collector allows you to choose a region of \n"
          "the current model and then choose 8 different vertices on that region.\n"
          "First, the region must be chosen.  It will remain highlighted throughout \n"
          "the remaining vertex collection process. \n"
          "Next, the 8 vertices must be chosen.  Only vertices which lie on the \n"
          "chosen region (and have not already been selected) may be selected.  \n"
          "As each vertex is chosen, a red wireframe box will appear about it.  \n"
          "These boxes will remain until all 8 vertices have been selected.\n");
// This prototype passes ic_finish_circuit as its continue function, so continuing the collector
// does the same work as the Finish button. TdHit8VtsOnReg passes none, since it completes by
// itself at the eighth vertex.
ColObj IntrFcFromBdy = proto("Specify the interface vertices in clockwise order.",
                             ic_echo,
                             ic_setup,
                             ic_disarm,
                             ic_destroy,
                             "Collector of Interface from its Boundaries",
                             "",
                             ic_finish_circuit);
