// Collectors of the descriptions of new geometry entities: the ordered points of a new edge
// (picked vertices, keyed coordinates or a points file) with the region it runs through, and
// the bounding edges of a new face with its corners (found or picked) and its face type.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Col/col_pick_int.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_adj.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

using namespace colp;

namespace {

// Gathers by clicks, dialogs and nested collectors what is needed to build a new edge or a new
// face, and hands it over as one heap record. A setup claims the pick, allocates a private record,
// puts up its buttons and arms a pick callback; from there the callbacks pass control on by arming
// the pick again or by starting a nested collector with ColInterp. An edge gathers points until
// ce_finish has tested their region; a face goes through its edges, then its corners, and repeats
// a step when a check fails. The delivered records hold copies of the points, edges and corners,
// so a disarm can free the private record independently.
char edge_region_label[] = "       Specify Region       ";
char key_in_label[] = "    Key In Coordinates    ";
char file_label[] = "      Points From File      ";
char corners_label[] = "Specify Corner Vertices";
char face_region_label[] = "       Specify Region      ";

void
cancel_button(void **button)
{
  // A null handle means that no button is up, as in a record fresh from calloc. Several paths
  // cancel the same button (a pick, the finish, the disarm), so the test stands here and not at
  // the callers.
  if (*button)
    CancelButton(button);
}

void
release(void *block)
{
  if (block)
    utl_free(block);
}

float
point_tol()
{
  // The tolerance is a thousandth of the size written to half, so it grows with the model: a size
  // of 50 gives 0.05. If the call leaves half alone, the tolerance is 0.
  float c[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(c, &half);
  return 0.001f * half;
}

int
count_regions(Region **only)
{
  // Counts the regions in the model of the current level. The callers use *only just when the
  // count is 1; for a count of 0 they store null, which stands for the free region.
  int n = 0;
  *only = nullptr;
  // The M_sub_type of a level is taken as its Hchy_level value plus one; the model has to be
  // selected before its regions are counted.
  red_setmodel(static_cast<M_sub_type>(level() + 1));
  gbl_chk_NumReg(&n, only);
  return n;
}

// ---- A new edge ----

struct ColCreateEdgeData : Head {
  // Set by ce_file on its way to ce_finish, which then does not cancel the pick because ce_file
  // has already done so.
  unsigned file_flag;
  void *file_button;
  // Tells that the region step has been answered. It is needed beside reg: a null region with the
  // flag set means the free region, while a cleared flag means no region test at all.
  unsigned reg_flag;
  RegData reg;
  void *colreg_button;
  // Room and count of pts. Between appends n_pts stays below alloc_size, which lets ce_append
  // write first and grow afterwards.
  unsigned alloc_size, n_pts;
  Map_pnt *pts;
  TdgSegment segment;
  // keycoords_flag is raised by the button and dropped by the next pick, so it holds for one
  // point.
  unsigned keycoords_flag, keycoords_set;
  void *keycoord_button;
  void *finish_data;
};

void ce_pick(TdgPickVector *pick, char *data);
void ce_finish(void *data);

Map_pnt
ce_point(float x, float y, float z, float tol)
{
  // The point carries no face or vertex, even when its coordinates came from a vertex. f_type
  // records the current level, and ce_finish takes the type of the region from the first point.
  Map_pnt m{};
  m.face = nullptr;
  m.f_type = level();
  m.x = x;
  m.y = y;
  m.z = z;
  m.mu_tol = m.mv_tol = tol;
  m.u = m.v = 0;
  m.c_tol = 0;
  m.vt = nullptr;
  return m;
}

void
ce_redraw(ColCreateEdgeData *p)
{
  // Redraws the whole overlay from the record, so it can follow any change of region or points.
  // Without a segment nothing is drawn and the collection goes on.
  if (!open_seg(&p->segment))
    return;
  if (p->reg_flag && p->reg.region)
    gsw_hilite_region(level(), p->reg.region);
  std::vector<GeoPoint> at;
  for (unsigned i = 0; i < p->n_pts; ++i)
    at.push_back({p->pts[i].x, p->pts[i].y, p->pts[i].z});
  if (!at.empty())
    cube_markers(int(at.size()), at.data());
  show_seg(p->segment);
}

void
ce_collect_points(ColCreateEdgeData *p)
{
  say(Info, "Select points in the modeling window,");
  say(Info, "hit Finish when done, or read points from a file.");
  ColPickArm(p->self, ce_pick, p);
}

void
ce_region_chosen(Argument a, void *data)
{
  auto *p = static_cast<ColCreateEdgeData *>(data);
  const auto *r = reinterpret_cast<const RegData *>(a);
  // ce_specify_region gave up the pick for the region collector, so it must be claimed again
  // before ce_collect_points arms it. If the claim fails, the chosen region is dropped and the
  // record stays as it was.
  if (!ColPickClaim(p->self))
    return;
  p->reg.region = r ? r->region : nullptr;
  p->reg_flag = 1;
  ce_redraw(p);
  ce_collect_points(p);
}

void
ce_specify_region(void *data)
{
  auto *p = static_cast<ColCreateEdgeData *>(data);
  ColPickCancel(p->self);
  cancel_button(&p->colreg_button);
  Region *only = nullptr;
  const int n = count_regions(&only);
  // With two or more regions the user has to choose, and ce_region_chosen carries on from there.
  // The pick is released first so that the nested collector can claim it.
  if (n >= 2) {
    ColPickRelease(p->self);
    ColInterp(&TdRegion, p->self, ce_region_chosen, p, nullptr);
    return;
  }
  // A single region is taken without asking. With none the region is null but reg_flag is still
  // set, so ce_finish does run the region test and takes the first point's region as the wanted
  // one.
  p->reg.region = n == 1 ? only : nullptr;
  p->reg_flag = 1;
  if (n == 1) {
    ce_redraw(p);
    say(Info, "Only one region exists, it has been selected automatically.");
  } else {
    say(Info, "Only the free region exists.");
  }
  ce_collect_points(p);
}

void
ce_key_in(void *data)
{
  auto *p = static_cast<ColCreateEdgeData *>(data);
  // Raises the flag and leaves the dialog to the next pick. The flag matters when that pick hits a
  // vertex; a pick elsewhere asks for coordinates anyway.
  p->keycoords_flag = 1;
  say(Info, "First specify a point in the model.  Then key in exact coordinates.");
}

void
ce_append(ColCreateEdgeData *p, const Map_pnt &m)
{
  // The write comes before the test for room, so the array needs a free slot on entry. With the
  // initial room for 20, the 20th point goes into slot 19, n_pts becomes 20 and the array grows at
  // once, ready for the next point.
  p->pts[p->n_pts++] = m;
  if (p->n_pts >= p->alloc_size)
    p->pts = static_cast<Map_pnt *>(grow(p->pts, p->n_pts, &p->alloc_size, sizeof(Map_pnt)));
}

void
ce_pick(TdgPickVector *pick, char *data)
{
  // An accepted pick adds one point and arms the same callback again, so points keep coming until
  // a finish or a disarm. A refused pick arms it too and leaves the points as they are.
  auto *p = reinterpret_cast<ColCreateEdgeData *>(data);
  const Hchy_level lv = level();
  const float tol = point_tol();
  // A point before any region: the edge has no region test.
  if (!p->reg_flag)
    cancel_button(&p->colreg_button);
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  DgbCoordinates c{0, 0, 0};
  bool take = true;
  // A hit vertex gives the coordinates stored in the model, not those of the click, so the point
  // of the new edge falls exactly on the vertex.
  if (gbl_hit_vertex(lv, &pp, &v) && v.vertex) {
    GeoPoint at{0, 0, 0};
    gbl_chk_vcoords(v.vertex, &at);
    c = DgbCoordinates{at.x, at.y, at.z};
    if (p->keycoords_flag) {
      // The dialog works on a copy: if it is cancelled, the coordinates of the vertex stand and
      // the point is still taken.
      DgbCoordinates k = c;
      if (DgbBlockingCoordinates(&k))
        c = k;
    }
  } else {
    // A pick that hits no vertex just opens the dialog; the position of the click is not used. The
    // dialog starts from the last point, say 1, 2, 0, or from the origin when there is none yet,
    // and cancelling it refuses the point.
    if (p->n_pts > 0)
      c = DgbCoordinates{p->pts[p->n_pts - 1].x, p->pts[p->n_pts - 1].y, p->pts[p->n_pts - 1].z};
    take = DgbBlockingCoordinates(&c) != 0;
  }
  p->keycoords_flag = 0;
  // Infinite and NaN coordinates are refused like a cancelled dialog, before they can reach the
  // markers or the region test.
  if (!take || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
    say(Info, "Hit Finish if done or Quit/Rubout to start over.");
    ColPickArm(p->self, ce_pick, p);
    return;
  }
  ce_append(p, ce_point(c.x, c.y, c.z, tol));
  ce_redraw(p);
  ColPickArm(p->self, ce_pick, p);
}

/// The lines of a points file, three numbers each, until the first line that is not.
std::vector<GeoPoint>
read_points(FILE *in)
{
  std::vector<GeoPoint> out;
  // fgets stores at most 130 characters and the closing null here. A line of 200 characters
  // therefore arrives in two pieces, and only the first is scanned for numbers.
  char line[131];
  while (std::fgets(line, sizeof line, in)) {
    const size_t len = std::strlen(line);
    // Also false for a last line without a newline. Its point is kept, and the skipping loop below
    // ends at once because the file has no more to give.
    const bool whole = len > 0 && line[len - 1] == '\n';
    GeoPoint q{};
    // A blank line or a heading ends the reading too, since sscanf then finds fewer than three
    // numbers. The points before it are kept and returned; text after the third number is ignored.
    if (std::sscanf(line, "%f %f %f", &q.x, &q.y, &q.z) != 3 || !std::isfinite(q.x) ||
        !std::isfinite(q.y) || !std::isfinite(q.z)) {
      say(Caution, "Error reading the file");
      break;
    }
    out.push_back(q);
    // The rest of a line longer than the buffer is not a point of its own.
    while (!whole && std::fgets(line, sizeof line, in)) {
      const size_t l = std::strlen(line);
      if (l > 0 && line[l - 1] == '\n')
        break;
    }
  }
  return out;
}

void
ce_file(void *data)
{
  auto *p = static_cast<ColCreateEdgeData *>(data);
  // The pick is off while the file box is up. It is armed again below when no file was opened;
  // otherwise ce_finish decides how to go on.
  ColPickCancel(p->self);
  say(Info, "Enter file name for points defining edge");
  const char *name = BlockingFileBox(nullptr);
  FILE *in = name ? std::fopen(name, "r") : nullptr;
  if (name && !in)
    say(Caution, "Could not open selected file ");
  if (!in) {
    ColPickArm(p->self, ce_pick, p);
    return;
  }
  p->file_flag = 1;
  const std::vector<GeoPoint> pts = read_points(in);
  std::fclose(in);
  const float tol = point_tol();
  // The file replaces the points picked so far instead of adding to them. If it yields no point,
  // n_pts stays 0 and ce_finish takes its failing path, which arms the pick again.
  p->n_pts = 0;
  for (const GeoPoint &q : pts)
    ce_append(p, ce_point(q.x, q.y, q.z, tol));
  ce_redraw(p);
  ce_finish(p);
}

/// 1 when the point lies in the region: inside it, at a vertex the region uses or on a face
/// beside it.
bool
point_in(const Map_pnt &m, Region *wanted, float tol)
{
  GeoPoint at{m.x, m.y, m.z};
  Region *r = nullptr;
  const int inside = gbl_chk_region(GEO, &at, &r);
  if (inside && r)
    return r == wanted;
  // Outside every bounded region the point lies in the free region, which may be the one
  // wanted (a model of open faces and wire edges has no other).
  if (r && r == wanted)
    return true;
  VtxPnt v{};
  float t = tol;
  // The vertex test comes before the face test and decides alone: once a vertex is found within
  // tol, the answer depends on the regions that use it, and the faces are not searched.
  if (gbl_clstpt_vertex(level(), &t, &at, &v, 0) == 1 && v.vertex) {
    int n = 0;
    red_g_nrv_new(v.vertex, &n);
    std::vector<Region *> regs(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0)
      red_g_rvlist(v.vertex, regs.data(), n);
    for (Region *x : regs)
      if (x == wanted)
        return true;
    return false;
  }
  Map_pnt on{};
  // The searches take the tolerance by address, so this one starts from a fresh copy.
  t = tol;
  if (gbl_clstpt_face(GEO, &t, &at, &on, 0) == 1 && on.face && on.face->ffu_ptr) {
    Faceuse *fu = on.face->ffu_ptr;
    // The regions on the two sides of the face are reached through the shell of its faceuse and
    // the shell of the mate. A missing shell gives null, which cannot match, since
    // points_in_same_region has already turned away a null wanted region.
    Region *a = fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
    Faceuse *mate = fu->fufu_mate_ptr;
    Region *b = mate && mate->fus_ptr ? mate->fus_ptr->sr_ptr : nullptr;
    return a == wanted || b == wanted;
  }
  return false;
}

/// The same-region test of a finish with a region: the region of every point, the wanted one
/// the first point's when the free region was given (written back). 1 when all points lie in
/// it; a point in no region, at no vertex and on no face, or points in several regions, fail.
bool
points_in_same_region(ColCreateEdgeData *p)
{
  const int n = int(p->n_pts);
  if (n < 1)
    return false;
  // The points are placed in the geometry model, so that model is selected for the call. The model
  // of the current level is put back right after it, before any of the later returns.
  red_setmodel(GEO_MODEL);
  float tol = point_tol();
  std::vector<GeoPoint> at(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    at[size_t(i)] = {p->pts[i].x, p->pts[i].y, p->pts[i].z};
  std::vector<Reg_pnt> rp(static_cast<size_t>(n), Reg_pnt{});
  int n_reg = 0;
  const int placed = gbl_chk_PtsInSameReg(GEO, n, at.data(), &tol, rp.data(), &n_reg, 0);
  red_setmodel(static_cast<M_sub_type>(level() + 1));
  if (!placed)
    return false;
  Region *wanted = p->reg.region;
  if (!wanted) {
    wanted = rp[0].reg;
    p->reg.region = wanted;
  }
  if (!wanted)
    return false;
  int in = 0;
  for (int i = 0; i < n; ++i)
    in += point_in(p->pts[i], wanted, tol) ? 1 : 0;
  red_setmodel(static_cast<M_sub_type>(level() + 1));
  // If 4 of 5 points lie in the wanted region the test fails, but this message appears only when
  // the placing counted more than one region. ce_finish prints its own messages in either case.
  if (in < n && n_reg > 1)
    say(Info, "Points in more than one region");
  return in == n;
}

void
ce_finish(void *data)
{
  auto *p = static_cast<ColCreateEdgeData *>(data);
  if (!p)
    return;
  if (!p->file_flag)
    ColPickCancel(p->self);
  // Cleared at once, so that a later finish started from the button cancels the pick again.
  p->file_flag = 0;
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  if (!p->reg_flag)
    cancel_button(&p->colreg_button);
  cancel_button(&p->keycoord_button);
  free_seg(&p->segment);
  // The count is tested first because the region test and the result read the first point. Without
  // a region step one point or more is enough.
  const bool ok = p->n_pts > 0 && (!p->reg_flag || points_in_same_region(p));
  if (!ok) {
    say(Info, "All points are NOT in same region. ");
    say(Info, "Quit or Rubout to start over. ");
    // A failed finish drops all points and starts collecting again. The Finish button was
    // cancelled above, so it has to be set up anew.
    p->n_pts = 0;
    SetupFinish(ce_finish, p, &p->finish_data);
    ColPickArm(p->self, ce_pick, p);
    return;
  }
  auto *r = static_cast<CreateEdgeDsc *>(utl_calloc(1, sizeof(CreateEdgeDsc)));
  r->reg.region = p->reg.region;
  r->reg.r_type = p->pts[0].f_type;
  r->n_points = int(p->n_pts);
  // The result gets its own array of exactly n_pts points; p->pts stays with the private record
  // and is freed by ce_disarm.
  r->pts = static_cast<Map_pnt *>(utl_calloc(p->n_pts, sizeof(Map_pnt)));
  std::memcpy(r->pts, p->pts, sizeof(Map_pnt) * p->n_pts);
  deliver(p, reinterpret_cast<Argument>(r));
}

void
ce_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // The pick is claimed before anything is allocated, so a refusal leaves nothing to undo:
  // *arg_data is null and collector_status is -1.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColCreateEdgeData *>(utl_calloc(1, sizeof(ColCreateEdgeData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  // Must agree with the count in the calloc below, because ce_append relies on it to see when the
  // room runs out.
  p->alloc_size = 20;
  p->pts = static_cast<Map_pnt *>(utl_calloc(20, sizeof(Map_pnt)));
  *arg_data = p;
  SetupButton(-550, -150, edge_region_label, ce_specify_region, &p->colreg_button, p);
  SetupButton(-550, -120, key_in_label, ce_key_in, &p->keycoord_button, p);
  p->keycoords_set = 1;
  SetupButton(-550, -90, file_label, ce_file, &p->file_button, p);
  SetupFinish(ce_finish, p, &p->finish_data);
  say(Info, "Specify Region before adding the edge.  Hit a point in the model");
  say(Info, "window. If a vertex is hit, it is used. Otherwise the coordinates");
  say(Info, "must be keyed in or points read from a file.");
  ColPickArm(self, ce_pick, p);
}

void
ce_echo(Argument a, void **echo_data)
{
  const auto *r = reinterpret_cast<const CreateEdgeDsc *>(a);
  if (!r || r->n_points < 1)
    return;
  echo_with(echo_data, [&] {
    std::vector<GeoPoint> at;
    for (int i = 0; i < r->n_points; ++i)
      at.push_back({r->pts[i].x, r->pts[i].y, r->pts[i].z});
    cube_markers(int(at.size()), at.data());
  });
}

char
ce_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColCreateEdgeData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  // Read before free_seg, so that the return value tells whether an overlay existed on entry.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  cancel_button(&p->colreg_button);
  cancel_button(&p->keycoord_button);
  cancel_button(&p->file_button);
  release(p->pts);
  // Cleared so that the collector does not keep a pointer to the record freed next.
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
ce_destroy(Argument a, void *arg_data)
{
  // The private record and the delivered one share no arrays, so they can be freed one after the
  // other, and either may be null. The points must go before the record that holds their pointer.
  ce_disarm(0, arg_data);
  if (auto *r = reinterpret_cast<CreateEdgeDsc *>(a)) {
    release(r->pts);
    utl_free(r);
  }
}

// ---- A new face ----

struct ColCreateFaceData : Head {
  // Set when the corner dialog has been used; cf_corners then expects picked corners instead of
  // finding them from the edges.
  unsigned corner_flag;
  unsigned reg_flag;
  RegData reg;
  unsigned r_button_set;
  void *colreg_button;
  // These first hold the answer of the dialog, with the corner count that the picks must match.
  // cf_corners replaces them by the checked values after its last test.
  int n_corners, face_type;
  VtData *corners;
  // Number of edges in use. The array may have more room, as at least 4 entries are allocated, but
  // never less.
  unsigned n_edges;
  EdgeData *edges;
  // Filled by gbl_chk_face_edges and passed on to gbl_chk_corners; v0 becomes v_begin of the
  // result.
  Vertex *v0, *v1;
  TdgSegment segment;
  unsigned c_button_set;
  void *corner_button;
};

void cf_edges_pick(TdgPickVector *pick, char *data);
void cf_edges(Argument a, void *data);
void cf_corners(Argument a, void *data);

const char *const kEdgesPrompt = "Select bounding edges of face.";

void
cf_remove_buttons(ColCreateFaceData *p)
{
  cancel_button(&p->corner_button);
  cancel_button(&p->colreg_button);
  p->c_button_set = p->r_button_set = 0;
}

/// The edges step: the buttons go, and a set of edges is collected.
void
cf_edges_step(ColCreateFaceData *p, const char *dyn_prompt)
{
  cf_remove_buttons(p);
  // The pick has to be given up before ColInterp, so that the nested collector can claim it.
  ColPickRelease(p->self);
  ColInterp(&HitNEdges, p->self, cf_edges, p, dyn_prompt);
}

void
cf_edges_pick(TdgPickVector *, char *data)
{
  // The click just says that the user is ready to go on. Its position is not used, so it does not
  // select an edge.
  cf_edges_step(reinterpret_cast<ColCreateFaceData *>(data), kEdgesPrompt);
}

void
cf_corner_dialog(void *data)
{
  auto *p = static_cast<ColCreateFaceData *>(data);
  ColPickCancel(p->self);
  cancel_button(&p->corner_button);
  p->c_button_set = 0;
  // Zero means not set yet, so a first dialog opens with face type 1 and 4 corners.
  dgbPatch patch{p->face_type ? p->face_type : 1, p->n_corners ? p->n_corners : 4};
  if (DgbBlockingPatch(&patch)) {
    p->face_type = patch.face_type;
    p->n_corners = patch.n_corners;
  }
  say(Info, "Specify Region or start selecting edges in model. ");
  p->corner_flag = 1;
  ColPickArm(p->self, cf_edges_pick, p);
}

void
cf_region_chosen(Argument a, void *data)
{
  auto *p = static_cast<ColCreateFaceData *>(data);
  const auto *r = reinterpret_cast<const RegData *>(a);
  // The pick is not claimed again here, unlike in ce_region_chosen, because cf_edges_step goes
  // straight on to another nested collector.
  p->reg.region = r ? r->region : nullptr;
  p->reg_flag = 1;
  say(Info, "Collect all the edges for new face. ");
  cf_edges_step(p, kEdgesPrompt);
}

void
cf_specify_region(void *data)
{
  auto *p = static_cast<ColCreateFaceData *>(data);
  ColPickCancel(p->self);
  cf_remove_buttons(p);
  Region *only = nullptr;
  const int n = count_regions(&only);
  if (n >= 2) {
    ColPickRelease(p->self);
    ColInterp(&TdRegion, p->self, cf_region_chosen, p, nullptr);
    return;
  }
  p->reg.region = n == 1 ? only : nullptr;
  p->reg_flag = 1;
  if (n == 1) {
    if (open_seg(&p->segment)) {
      gsw_hilite_region(level(), only);
      show_seg(p->segment);
    }
    say(Info, "Only one region exists, it has been selected automatically.");
  } else {
    say(Info, "Only the free region exists.");
  }
  say(Info, "Select all the edges for new face. ");
  cf_edges_step(p, kEdgesPrompt);
}

void
cf_again(ColCreateFaceData *p)
{
  say(Info, "Invalid face type for given edges and corners.");
  // Goes back to the edges even when the corners were at fault; picked corners are then asked for
  // again after the edges.
  ColInterp(&HitNEdges, p->self, cf_edges, p, kEdgesPrompt);
}

void
cf_edges(Argument a, void *data)
{
  auto *p = static_cast<ColCreateFaceData *>(data);
  const auto *c = reinterpret_cast<const gblEdgeCollection *>(a);
  if (!c || c->num_edges <= 0 || !c->edge_data) {
    say(Info, "No edges selected. Select again.");
    ColInterp(&HitNEdges, p->self, cf_edges, p, "No edges selected. Select again.");
    return;
  }
  // The old count serves as the known room. After 3 edges the array has 4 entries, yet a next set
  // of 4 still gets a new one, because 4 is more than 3.
  if (unsigned(c->num_edges) > p->n_edges || !p->edges) {
    release(p->edges);
    p->edges =
        static_cast<EdgeData *>(utl_calloc(size_t(std::max(c->num_edges, 4)), sizeof(EdgeData)));
  }
  p->n_edges = unsigned(c->num_edges);
  std::memcpy(p->edges, c->edge_data, sizeof(EdgeData) * p->n_edges);
  // The region given is checked against the edges; without one the edges give it.
  Region *reg = p->reg.region;
  // The first check fills v0 and v1, and the second runs only if it passes. reg is a local copy,
  // so a refused set of edges leaves the region in the record unchanged.
  if (!gbl_chk_face_edges(p->edges, int(p->n_edges), &p->v0, &p->v1) ||
      !gbl_chk_reg_edges(p->edges, int(p->n_edges), &reg)) {
    say(Info, "Invalid list of edges. Select again.");
    ColInterp(&HitNEdges, p->self, cf_edges, p, "Invalid list of edges. Select again.");
    return;
  }
  p->reg.region = reg;
  if (p->corner_flag) {
    ColInterp(&HitNVertex, p->self, cf_corners, p,
              "Select corner vertices (# specified in dialog) ");
    return;
  }
  // Without the dialog there are no corners to pick. cf_corners does not read its argument in that
  // case, so 0 will do.
  cf_corners(0, p);
}

void cf_finish(ColCreateFaceData *p);

void
cf_corners(Argument a, void *data)
{
  auto *p = static_cast<ColCreateFaceData *>(data);
  // The work is done on local values until the last check has passed, so a retry still finds the
  // face type and corner count of the dialog in the record.
  int face_type = p->face_type;
  int n_corners = 0;
  std::vector<VtData> found(4);
  if (!p->corner_flag) {
    if (!gbl_chk_corners(int(p->n_edges), p->edges, found.data(), &n_corners, p->v0, p->v1) ||
        n_corners < 3 || n_corners > 4) {
      cf_again(p);
      return;
    }
    face_type = -1;
  } else {
    const auto *c = reinterpret_cast<const gblVtCollection *>(a);
    const int count = c ? c->num_vts : 0;
    if (count != p->n_corners) {
      say(Info, "Incorrect number of corner points. Select again.");
      ColInterp(&HitNVertex, p->self, cf_corners, p,
                "Incorrect number of corner points. Select again.");
      return;
    }
    // Keeps the copy below inside found, which has 4 entries. With 5 corners set in the dialog and
    // 5 picked, the counts match above and the set is stopped here.
    if (count < 3 || count > 4) {
      say(Info, "Number of corner points must be three or four.");
      ColInterp(&HitNVertex, p->self, cf_corners, p,
                "Number of corner points must be three or four.");
      return;
    }
    n_corners = count;
    std::memcpy(found.data(), c->vt_data, sizeof(VtData) * size_t(count));
    // The check takes the count by address. It gets a copy, so n_corners stays the number of
    // corners picked.
    int checked = count;
    if (!gbl_chk_corners(int(p->n_edges), p->edges, found.data(), &checked, p->v0, p->v1)) {
      cf_again(p);
      return;
    }
  }
  // face_type goes in by address, as -1 for found corners or as the type from the dialog, and the
  // value left there afterwards is the one stored.
  if (!gbl_chk_patch(int(p->n_edges), p->edges, n_corners, &face_type)) {
    cf_again(p);
    return;
  }
  p->n_corners = n_corners;
  p->face_type = face_type;
  release(p->corners);
  p->corners = static_cast<VtData *>(utl_calloc(size_t(n_corners), sizeof(VtData)));
  std::memcpy(p->corners, found.data(), sizeof(VtData) * size_t(n_corners));
  cf_finish(p);
}

void
cf_finish(ColCreateFaceData *p)
{
  free_seg(&p->segment);
  auto *r = static_cast<CreateFaceDsc *>(utl_calloc(1, sizeof(CreateFaceDsc)));
  r->reg = RegData{p->reg.region, GEO};
  r->n_edges = int(p->n_edges);
  // Edges and corners are copied because cf_disarm frees the originals together with the private
  // record.
  r->edges = static_cast<EdgeData *>(utl_calloc(p->n_edges, sizeof(EdgeData)));
  std::memcpy(r->edges, p->edges, sizeof(EdgeData) * p->n_edges);
  r->v_begin = p->v0;
  r->n_corners = p->n_corners;
  r->corners = static_cast<VtData *>(utl_calloc(size_t(p->n_corners), sizeof(VtData)));
  std::memcpy(r->corners, p->corners, sizeof(VtData) * size_t(p->n_corners));
  r->face_type = p->face_type;
  deliver(p, reinterpret_cast<Argument>(r));
}

void
cf_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColCreateFaceData *>(utl_calloc(1, sizeof(ColCreateFaceData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  p->edges = static_cast<EdgeData *>(utl_calloc(4, sizeof(EdgeData)));
  p->corners = static_cast<VtData *>(utl_calloc(4, sizeof(VtData)));
  *arg_data = p;
  SetupButton(-550, -150, corners_label, cf_corner_dialog, &p->corner_button, p);
  SetupButton(-550, -120, face_region_label, cf_specify_region, &p->colreg_button, p);
  p->c_button_set = p->r_button_set = 1;
  say(Info, "Hit Specify Corner Vertices first to set face type. ");
  say(Info, "Specify Region next or hit modeling window to continue");
  say(Caution, "(Buttons disappear when edge collection begins). ");
  say(Info, "Collect edges in clockwise order looking from outside. ");
  ColPickArm(self, cf_edges_pick, p);
}

void
cf_echo(Argument a, void **echo_data)
{
  const auto *r = reinterpret_cast<const CreateFaceDsc *>(a);
  if (!r)
    return;
  echo_with(echo_data, [&] {
    // The highlight calls take arrays of pointers while the result holds whole records, so the
    // pointers are gathered first.
    std::vector<Edge *> es;
    for (int i = 0; i < r->n_edges; ++i)
      es.push_back(r->edges[i].edge);
    if (!es.empty())
      gsw_hilite_edges(int(es.size()), es.data());
    std::vector<Vertex *> vs;
    for (int i = 0; i < r->n_corners; ++i)
      vs.push_back(r->corners[i].vt);
    if (!vs.empty())
      gsw_hilite_vts(int(vs.size()), vs.data());
  });
}

char
cf_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColCreateFaceData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  cf_remove_buttons(p);
  release(p->edges);
  release(p->corners);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
cf_destroy(Argument a, void *arg_data)
{
  cf_disarm(0, arg_data);
  if (auto *r = reinterpret_cast<CreateFaceDsc *>(a)) {
    release(r->edges);
    release(r->corners);
    utl_free(r);
  }
}

} // namespace

ColObj CreateEdge = proto(" Specify wire-frame edge data ",
                          ce_echo,
                          ce_setup,
                          ce_disarm,
                          ce_destroy,
                          "Create Edge Collector",
                          "The Create Edge collector allows you to enter an arbitrary line. \n"
                          "Hit the Specify Region button to pick the region for the edge.   \n"
                          "Hit the modeling window and specify coordinates of the points on \n"
                          "the edge.  Hit the File button to read a set of points from a file.",
                          ce_finish);
// No finish function is passed here, unlike for CreateEdge: the collection completes by itself
// once cf_corners has passed its last check.
ColObj CreateFace = proto(" Specify geometry face data ",
                          cf_echo,
                          cf_setup,
                          cf_disarm,
                          cf_destroy,
                          "Create Face Collector",
                          "The Create Face collector allows you to select a number of edges\n"
                          "to define a new face. The corner points can be selected or will be\n"
                          "found by getting the four (three for Bezier) smallest angles between\n"
                          "edges.");
