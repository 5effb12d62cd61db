// Collectors of straight lines on model faces: one line between two end points on one face
// (the face indicated first or given by the first point; points picked, keyed or taken from a
// vertex, its crack mate on the other sheet when needed), and lines in pairs of points, each
// on a face of its own, until Finish.
#include <cstring>
#include <vector>

#include "Col/col_pick_int.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_meshparams.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_inq.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

using namespace colp;

namespace {

char face_first_label[] = "Indicate Face First";
char key_in_label[] = " Key In Coordinates ";
char vertex_label[] = "Pick Vertex as Point";

// Lines shorter than this are of zero length.
constexpr float kZeroLength = 1e-6f;

// The records are zero-filled when created, so a button that was never set up has a null handle
// and is passed over.
void
cancel_button(void **button)
{
  if (*button)
    CancelButton(button);
}

void
markers(int n, const Map_pnt *pts)
{
  // The address of the first x and the size of a whole record as the step let the points be read
  // in place, without copying them to a GeoPoint array.
  point_markers(n, &pts[0].x, sizeof(Map_pnt));
}

GeoPoint
xyz(const Map_pnt &m)
{
  return GeoPoint{m.x, m.y, m.z};
}

/// The green line between two points on their face.
void
draw_line(Map_pnt a, Map_pnt b)
{
  Map_pnt ends[2] = {a, b};
  int n = 0;
  GeoPoint *pts = nullptr;
  // The mapped line follows the face through as many points as the mapping returns. If it returns
  // none or just one, the straight segment from a to b is drawn instead.
  gbl_map_line(ends, &n, &pts);
  std::vector<TdgVertex> v;
  if (pts && n > 1) {
    for (int i = 0; i < n; ++i)
      v.push_back({pts[i].x, pts[i].y, pts[i].z});
  } else {
    v.push_back({a.x, a.y, a.z});
    v.push_back({b.x, b.y, b.z});
  }
  // The points were copied into v above, so the block can go before the drawing call.
  if (pts)
    utl_free(pts);
  int nv = int(v.size());
  TdgVectAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = {0, 1, 0};
  atts.vect_conn = TdgMDDD;
  TdgFlags flags = 0x1 | 0x2 | 0x8; // colour source, colour, connection
  TdgVector(ctx, &nv, v.data(), &atts, &flags);
}

/// The keyed point mapped onto the face of m, after the coordinates dialog preset with m: 1
/// with *m moved there, 0 for a cancelled dialog or a point off the face.
int
keyed_onto_face(Map_pnt *m)
{
  DgbCoordinates c{m->x, m->y, m->z};
  // *m is written only at the very end, so after a cancelled dialog or a point off the face the
  // caller still holds the point that was hit.
  if (!DgbBlockingCoordinates(&c))
    return 0;
  // The tolerance is passed by address, so a copy is handed over and m keeps its own value.
  float tol = m->c_tol;
  GeoPoint kp{c.x, c.y, c.z};
  Map_pnt k{};
  if (!gbl_i_clstpt_face(m->f_type, &tol, m->face, &kp, &k, 1))
    return 0;
  *m = k;
  return 1;
}

// ---- One line ----

struct ColMapLineData : Head {
  // The next successful face hit opens the coordinates dialog. A hit that misses leaves the flag
  // set; a dialog, accepted or not, clears it.
  unsigned keycoords_flag;
  // The next picks are read as vertices until one of them is accepted.
  unsigned pickvert_flag;
  unsigned ptcollected;
  unsigned facecollected;
  // The construction face with its type and tolerance. It seeds the hit test of the first point
  // and is what ml_show_face highlights.
  Map_pnt face_pt;
  Map_pnt pt0, pt1;
  // The temporary display of the face and the first point. Whether it exists is also what
  // ml_disarm reports as something collected.
  TdgSegment segment;
  void *keycoord_button, *promptface_button, *promptvert_button;
};

// The pick handlers arm each other, so they are declared ahead. Every path through a handler must
// arm the next pick or finish the line, otherwise the collector would stop reacting to picks.
void ml_first(TdgPickVector *pick, char *data);
void ml_second(TdgPickVector *pick, char *data);
void ml_finish(void *arg_data);

void
ml_show_face(ColMapLineData *p, const Map_pnt *marker, const VtxPnt *vertex)
{
  // With no segment to draw into, the display is skipped, but the caller still goes on to arm its
  // next pick.
  if (!open_seg(&p->segment))
    return;
  gsw_hilite_face(p->face_pt.face);
  if (marker)
    markers(1, marker);
  if (vertex) {
    Vertex *one[1] = {vertex->vertex};
    gsw_hilite_vts(1, one);
  }
  show_seg(p->segment);
}

// Takes the pick as the choice of a face only; the point hit on it does not become an end of the
// line. A miss repeats the same step.
void
ml_face_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColMapLineData *>(data);
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  if (!choose_face(surf_level(), &pp, &m)) {
    say(Info, "Hit a point on a surface. Select face again.");
    ColPickArm(p->self, ml_face_pick, p);
    return;
  }
  p->face_pt = m;
  p->facecollected = 1;
  ml_show_face(p, nullptr, nullptr);
  say(Info, "Pick first point on this surface.");
  ColPickArm(p->self, ml_first, p);
}

void
ml_face_first(void *data)
{
  auto *p = static_cast<ColMapLineData *>(data);
  // The button can be pressed while a point pick is pending, so that pick is withdrawn before
  // another handler is armed.
  ColPickCancel(p->self);
  // Once the first point exists the face is settled, since both ends must lie on it; the button
  // then just resumes the wait for the second point.
  if (p->ptcollected) {
    say(Info, "Surface chosen by first picked point.");
    say(Info, "Pick second point or Rubout and try again.");
    ColPickArm(p->self, ml_second, p);
    return;
  }
  say(Info, "Indicate the surface for construction.");
  ColPickArm(p->self, ml_face_pick, p);
}

void
ml_key_in(void *data)
{
  auto *p = static_cast<ColMapLineData *>(data);
  // The pending pick is left armed: the hit still has to give the face, and the dialog then
  // replaces the coordinates.
  p->keycoords_flag = 1;
  say(Info, "Hit a point on a surface and then key in coordinates");
}

void
ml_vertex(void *data)
{
  auto *p = static_cast<ColMapLineData *>(data);
  ColPickCancel(p->self);
  p->pickvert_flag = 1;
  // Three states are possible: no face yet, a face without a point, or a first point present. In
  // the first the flag survives the face pick, so ml_first then expects a vertex.
  if (!p->facecollected) {
    say(Info, "First indicate the surface.  Then indicate the vertex.");
    ColPickArm(p->self, ml_face_pick, p);
  } else if (!p->ptcollected) {
    say(Info, "Indicate a vertex as the first point.");
    ColPickArm(p->self, ml_first, p);
  } else {
    say(Info, "Indicate a vertex as the second point.");
    ColPickArm(p->self, ml_second, p);
  }
}

/// The picked vertex, or its crack mate, used on the construction face, as a point of that
/// face: 1 with *out and *vt set.
int
ml_vertex_point(ColMapLineData *p, Hchy_level lv, Pick_pnt *pp, Map_pnt *out, VtxPnt *vt)
{
  if (!gbl_hit_vertex(lv, pp, vt) || !vt->vertex)
    return 0;
  Face *f = p->face_pt.face;
  Vertex *v = vt->vertex;
  // At a crack two vertices can share a place, each used by its own sheet. If the hit one is not
  // used by the construction face its mate is tried, and if that is not on the face either the
  // pick is refused.
  if (!red_i_vf(v, f, nullptr, nullptr, nullptr, nullptr)) {
    Vertex *mate = sas_VtHasMate(v) ? sas_GetMateVt(v) : nullptr;
    if (!mate || !red_i_vf(mate, f, nullptr, nullptr, nullptr, nullptr))
      return 0;
    v = mate;
    // The caller highlights vt, so it must name the vertex that was really taken.
    vt->vertex = mate;
  }
  float tol = p->face_pt.c_tol;
  Map_pnt m{};
  if (!gbl_mapvt_face(lv, f, v, &tol, &m))
    return 0;
  // The point keeps its vertex, so the delivered line shows that this end was taken from one and
  // not from a free position on the face.
  m.vt = v;
  *out = m;
  return 1;
}

void
ml_first(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColMapLineData *>(data);
  Hchy_level lv = level();
  free_seg(&p->segment);
  // A retry must not keep the vertex of an earlier attempt.
  p->pt0.vt = nullptr;
  Pick_pnt pp = to_pick(pick);
  if (p->pickvert_flag) {
    VtxPnt vt{};
    if (ml_vertex_point(p, lv, &pp, &p->pt0, &vt)) {
      // Both flags are cleared: a vertex supplies its own coordinates, and a waiting key-in
      // request must not open the dialog at the second point.
      p->pickvert_flag = p->keycoords_flag = 0;
      p->ptcollected = 1;
      ml_show_face(p, nullptr, &vt);
      say(Info, "Pick second point on selected surface ");
      say(Info, "or select Pick Vertex button and then ");
      say(Info, "select a vertex as the second point ");
      ColPickArm(p->self, ml_second, p);
      return;
    }
    ml_show_face(p, nullptr, nullptr);
    say(Info, "Pick first vertex on selected surface ");
    ColPickArm(p->self, ml_first, p);
    return;
  }
  int ok;
  // With a face chosen beforehand the hit is tested against that face alone. Otherwise any face
  // may be hit, and it becomes the construction face at once, even if the keyed point fails
  // afterwards; the next try is then bound to it.
  if (p->facecollected) {
    p->pt0 = p->face_pt;
    ok = gbl_i_hit_face(lv, &pp, &p->pt0);
  } else {
    ok = choose_face(lv, &pp, &p->pt0);
    if (ok) {
      p->face_pt = p->pt0;
      p->facecollected = 1;
    }
  }
  if (ok && p->keycoords_flag) {
    ok = keyed_onto_face(&p->pt0);
    // One press of the button allows one dialog. After a cancelled dialog the next hit counts as
    // it is, unless the button is pressed again.
    p->keycoords_flag = 0;
  }
  if (ok) {
    p->ptcollected = 1;
    ml_show_face(p, &p->pt0, nullptr);
    ColPickArm(p->self, ml_second, p);
    return;
  }
  if (p->facecollected) {
    ml_show_face(p, nullptr, nullptr);
    say(Info, "Pick first point on selected surface ");
  } else {
    say(Info, "Pick first point on a surface ");
  }
  ColPickArm(p->self, ml_first, p);
}

void
ml_second(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColMapLineData *>(data);
  Hchy_level lv = level();
  free_seg(&p->segment);
  p->pt1.vt = nullptr;
  Pick_pnt pp = to_pick(pick);
  if (p->pickvert_flag) {
    VtxPnt vt{};
    if (ml_vertex_point(p, lv, &pp, &p->pt1, &vt)) {
      p->pickvert_flag = p->keycoords_flag = 0;
      ml_show_face(p, &p->pt0, &vt);
      ml_finish(p);
      return;
    }
    ml_show_face(p, &p->pt0, nullptr);
    say(Info, "Pick second vertex on selected surface ");
    ColPickArm(p->self, ml_second, p);
    return;
  }
  // The first point supplies the face, type and tolerance for the hit test, which ties the second
  // end to the same face.
  p->pt1 = p->pt0;
  // The copy also brings the vertex of pt0 when that end was picked as one; the second end must
  // not inherit it.
  p->pt1.vt = nullptr;
  int ok = gbl_i_hit_face(lv, &pp, &p->pt1);
  if (ok && p->keycoords_flag) {
    ok = keyed_onto_face(&p->pt1);
    p->keycoords_flag = 0;
  }
  if (ok) {
    ml_finish(p);
    return;
  }
  say(Info, "Pick second point on same surface ");
  ml_show_face(p, &p->pt0, nullptr);
  ColPickArm(p->self, ml_second, p);
}

// Reached from ml_second once both ends are known, and also given to the prototype below. The
// points are copied into a heap MapLine because the record is released separately, and delivering
// comes last because the record may be gone afterwards.
void
ml_finish(void *arg_data)
{
  auto *p = static_cast<ColMapLineData *>(arg_data);
  if (!p)
    return;
  free_seg(&p->segment);
  auto *r = static_cast<MapLine *>(utl_malloc(sizeof(MapLine)));
  r->pt0 = p->pt0;
  r->pt1 = p->pt1;
  deliver(p, reinterpret_cast<Argument>(r));
}

void
ml_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // When the picks cannot be claimed no record is made: *arg_data stays null, which ml_disarm
  // accepts, and the status quits the command.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColMapLineData *>(utl_calloc(1, sizeof(ColMapLineData)));
  p->contin_func = contin;
  p->client_contin = client;
  // The handlers receive only the record, so it must carry the instance for arming, cancelling and
  // releasing picks.
  p->self = self;
  *arg_data = p;
  SetupButton(-550, -150, face_first_label, ml_face_first, &p->promptface_button, p);
  SetupButton(-550, -120, key_in_label, ml_key_in, &p->keycoord_button, p);
  SetupButton(-550, -90, vertex_label, ml_vertex, &p->promptvert_button, p);
  ColPickArm(self, ml_first, p);
}

void
ml_echo(Argument a, void **echo_data)
{
  // A copy is taken because the coordinates are adjusted before drawing; the delivered argument
  // itself stays unchanged.
  MapLine l = *reinterpret_cast<MapLine *>(a);
  gbl_chk_mapcoords(level(), &l.pt0);
  gbl_chk_mapcoords(level(), &l.pt1);
  echo_with(echo_data, [&] {
    GeoPoint ends[2] = {xyz(l.pt0), xyz(l.pt1)};
    cube_markers(2, ends);
    draw_line(l.pt0, l.pt1);
    gsw_hilite_face(l.pt0.face);
  });
}

char
ml_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColMapLineData *>(arg_data);
  if (!p)
    return 0;
  // The pick is released first, while the record still exists, so that no handler is left with a
  // pointer to freed memory.
  ColPickRelease(p->self);
  // Read before the segment is freed, as the segment is the only trace of progress that is
  // reported.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  cancel_button(&p->keycoord_button);
  cancel_button(&p->promptface_button);
  cancel_button(&p->promptvert_button);
  // The instance outlives the record, so its pointer is cleared before the record is freed.
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
ml_destroy(Argument a, void *arg_data)
{
  // ml_disarm releases the record and accepts a null one; its return value has no use here. The
  // delivered line is then freed on its own.
  ml_disarm(0, arg_data);
  if (a)
    utl_free(reinterpret_cast<void *>(a));
}

// ---- Several lines ----

struct ColNLinesData : Head {
  unsigned keycoords_flag;
  unsigned promptface_flag;
  // Set while the entry at n_colpts holds a real first point from nl_start, and clear while it
  // holds just a face.
  unsigned ptcollected;
  // Entries of completed lines, so always even: nl_end adds 2 and a rejected finish resets it to
  // 0.
  unsigned n_colpts;
  unsigned alloc_size;
  // Completed lines fill the entries below n_colpts in pairs. The entry at n_colpts is the face or
  // first point of the current line, and the one after it receives the end point.
  Map_pnt *pts;
  TdgSegment segment;
  void *keycoord_button, *promptface_button;
  void *finish_data;
};

void nl_start(TdgPickVector *pick, char *data);
void nl_first(TdgPickVector *pick, char *data);
void nl_end(TdgPickVector *pick, char *data);

/// Markers at the collected points, the completed lines, and the current line's face.
void
nl_redraw(ColNLinesData *p, unsigned upto)
{
  if (!open_seg(&p->segment))
    return;
  std::vector<GeoPoint> at;
  for (unsigned i = 0; i < upto; ++i) {
    Map_pnt m = p->pts[i];
    gbl_chk_mapcoords(level(), &m);
    at.push_back(xyz(m));
  }
  if (!at.empty())
    cube_markers(int(at.size()), at.data());
  for (unsigned k = 0; k + 1 < p->n_colpts; k += 2) {
    TdgVertex v[2] = {{p->pts[k].x, p->pts[k].y, p->pts[k].z},
                      {p->pts[k + 1].x, p->pts[k + 1].y, p->pts[k + 1].z}};
    int nv = 2;
    TdgVectAtts atts{};
    atts.color_src = TdgSrcVector;
    atts.vect_color = {0, 1, 0};
    atts.vect_conn = TdgMDDD;
    TdgFlags flags = 0x1 | 0x2 | 0x8;
    TdgVector(ctx, &nv, v, &atts, &flags);
  }
  if (upto > p->n_colpts)
    gsw_hilite_face(p->pts[p->n_colpts].face);
  show_seg(p->segment);
}

void
nl_face_first(void *data)
{
  auto *p = static_cast<ColNLinesData *>(data);
  // The current line already has its face through its first point, so the request is ignored until
  // that line is complete.
  if (p->ptcollected)
    return;
  p->promptface_flag = 1;
  say(Info, "First indicate surface for construction.  Then indicate line.");
}

void
nl_key_in(void *data)
{
  auto *p = static_cast<ColNLinesData *>(data);
  p->keycoords_flag = 1;
  say(Info, "First hit a point on a surface.  Then key in coordinates.");
}

void
nl_start(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColNLinesData *>(data);
  // Room for the line being collected: its two entries.
  while (p->n_colpts + 2 > p->alloc_size)
    p->pts = static_cast<Map_pnt *>(grow(p->pts, p->alloc_size, &p->alloc_size, sizeof(Map_pnt)));
  // The loop above has made room for both entries of this line: with 20 allocated and 18 used
  // nothing grows, with 20 used it does. nl_end can therefore store the end point without a check
  // of its own.
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  if (!choose_face(surf_level(), &pp, &m)) {
    say(Info, "Hit a point on a surface.  Try again or Quit");
    ColPickArm(p->self, nl_start, p);
    return;
  }
  // The hit is stored in either case. If the face was asked for first, nl_first uses the entry as
  // the face and then overwrites it with the real point.
  p->pts[p->n_colpts] = m;
  if (p->keycoords_flag) {
    p->keycoords_flag = 0;
    if (!keyed_onto_face(&p->pts[p->n_colpts])) {
      // n_colpts was not advanced, so the rejected entry is simply overwritten by the next pick. A
      // request to indicate the face first stays in force.
      p->ptcollected = 0;
      hide_seg(p->segment);
      say(Info, "Specify a point on a surface.");
      if (p->promptface_flag)
        say(Info, "First indicate surface.  Then indicate line.");
      ColPickArm(p->self, nl_start, p);
      return;
    }
    // A keyed point is exact and already on the face, so it counts as the first point even if the
    // face was to be indicated first.
    p->promptface_flag = 0;
    p->ptcollected = 1;
  } else {
    p->ptcollected = p->promptface_flag ? 0 : 1;
  }
  nl_redraw(p, p->n_colpts + 1);
  if (p->ptcollected) {
    say(Info, "Hit the end point of the line on the indicated face. ");
    ColPickArm(p->self, nl_end, p);
  } else {
    // The request holds for one line; the next line starts with a plain point again unless the
    // button is pressed.
    p->promptface_flag = 0;
    say(Info, "Hit the first point of the line on the indicated face. ");
    ColPickArm(p->self, nl_first, p);
  }
}

void
nl_first(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColNLinesData *>(data);
  Pick_pnt pp = to_pick(pick);
  // Works on a copy, so a miss or a failed dialog leaves the stored face intact for the next try.
  Map_pnt m = p->pts[p->n_colpts];
  m.vt = nullptr;
  int ok = gbl_i_hit_face(m.f_type, &pp, &m);
  bool keyed = false;
  if (ok && p->keycoords_flag) {
    keyed = true;
    p->keycoords_flag = 0;
    ok = keyed_onto_face(&m);
  }
  if (ok) {
    p->pts[p->n_colpts] = m;
    p->ptcollected = 0;
    nl_redraw(p, p->n_colpts + 1);
    say(Info, "Hit the end point of the line. ");
    ColPickArm(p->self, nl_end, p);
    return;
  }
  say(Info, keyed ? "Keyed-in point was not on the indicated face."
                  : "Point was not on the indicated face");
  say(Info, "Pick the point again or Rubout/Quit");
  hide_seg(p->segment);
  ColPickArm(p->self, nl_first, p);
}

void
nl_end(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColNLinesData *>(data);
  Pick_pnt pp = to_pick(pick);
  const Map_pnt &first = p->pts[p->n_colpts];
  // A fresh record gets only what ties it to the face of the first point, so nothing else of that
  // point, such as a vertex, reaches the end point.
  Map_pnt m{};
  m.face = first.face;
  m.f_type = first.f_type;
  m.c_tol = first.c_tol;
  int ok = gbl_i_hit_face(first.f_type, &pp, &m);
  if (ok && p->keycoords_flag) {
    p->keycoords_flag = 0;
    ok = keyed_onto_face(&m);
  }
  if (ok) {
    p->pts[p->n_colpts + 1] = m;
    // The line counts from here on. Until then it is left out of the result, so finishing in the
    // middle of a line drops the started one.
    p->n_colpts += 2;
    p->ptcollected = 0;
    nl_redraw(p, p->n_colpts);
    say(Info, "Pick the first point of next line or FINISH. ");
    ColPickArm(p->self, nl_start, p);
    return;
  }
  say(Info, "Pick the end point on the same surface.  Try again or quit");
  ColPickArm(p->self, nl_end, p);
}

void
nl_finish(void *arg_data)
{
  auto *p = static_cast<ColNLinesData *>(arg_data);
  if (!p)
    return;
  // Finish can be pressed while a pick is armed; it is withdrawn so that no handler runs during or
  // after delivery.
  ColPickCancel(p->self);
  free_seg(&p->segment);
  for (unsigned k = 0; k + 1 < p->n_colpts; k += 2) {
    GeoPoint a = xyz(p->pts[k]), b = xyz(p->pts[k + 1]);
    // One line that is too short rejects the whole set: with three lines collected and the second
    // of zero length, all six points are dropped and collecting starts over. The Finish button
    // stays, as it is removed only further down.
    if (GeoDist(&a, &b) < kZeroLength) {
      say(Info, "At least one of the lines has zero length. Try again or Quit");
      p->n_colpts = 0;
      p->ptcollected = 0;
      ColPickArm(p->self, nl_start, p);
      return;
    }
  }
  // With no completed line the collection is still delivered, with num_pts 0 and no pt_data;
  // nl_echo and nl_destroy both allow for that.
  auto *c = static_cast<gblPtCollection *>(utl_calloc(1, sizeof(gblPtCollection)));
  c->num_pts = int(p->n_colpts);
  if (p->n_colpts > 0) {
    // The points are copied because the array belongs to the record, which nl_disarm frees, while
    // the collection belongs to the receiver until nl_destroy.
    c->pt_data = static_cast<Map_pnt *>(utl_calloc(p->n_colpts, sizeof(Map_pnt)));
    std::memcpy(c->pt_data, p->pts, sizeof(Map_pnt) * p->n_colpts);
  }
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  deliver(p, reinterpret_cast<Argument>(c));
}

void
nl_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColNLinesData *>(utl_calloc(1, sizeof(ColNLinesData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  // Must equal the number of entries allocated on the next line, since nl_start compares against
  // it before storing.
  p->alloc_size = 20;
  p->pts = static_cast<Map_pnt *>(utl_calloc(20, sizeof(Map_pnt)));
  *arg_data = p;
  SetupButton(-550, -150, face_first_label, nl_face_first, &p->promptface_button, p);
  SetupButton(-550, -120, key_in_label, nl_key_in, &p->keycoord_button, p);
  SetupFinish(nl_finish, p, &p->finish_data);
  ColPickArm(self, nl_start, p);
}

void
nl_echo(Argument a, void **echo_data)
{
  auto *c = reinterpret_cast<gblPtCollection *>(a);
  // An empty collection has no first point whose face could be highlighted, so it must be turned
  // away here.
  if (!c || c->num_pts < 1)
    return;
  echo_with(echo_data, [&] {
    std::vector<GeoPoint> at;
    for (int i = 0; i < c->num_pts; ++i)
      at.push_back(xyz(c->pt_data[i]));
    cube_markers(int(at.size()), at.data());
    gsw_hilite_face(c->pt_data[0].face);
  });
}

char
nl_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColNLinesData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  cancel_button(&p->keycoord_button);
  cancel_button(&p->promptface_button);
  // The handle is still set when the user quits before finishing.
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  // The array has to go before the record that holds its address.
  utl_free(p->pts);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
nl_destroy(Argument a, void *arg_data)
{
  // Releases the record with its array and buttons; the collection has its own copy of the points
  // and is freed separately below.
  nl_disarm(0, arg_data);
  if (auto *c = reinterpret_cast<gblPtCollection *>(a)) {
    if (c->pt_data)
      utl_free(c->pt_data);
    utl_free(c);
  }
}

} // namespace

// ml_finish is passed last so that the line can also be finished from outside the pick handlers.
ColObj TdMapLine =
    proto("Specify an edge/line on a surface",
          ml_echo,
          ml_setup,
          ml_disarm,
          ml_destroy,
          "Mapped Line Collector",
          "The Mapped Line collector allows you to enter an arbitrary line which is\n"
          "mapped onto a surface.  Adjust (rotate, translate, and use clipping planes)\n"
          "the object view on the screen so that the target surface is visible.\n"
          "Then, hit the two line end points on this surface.\n"
          "If needed, indicate the construction face first.\n"
          "Hit the Key in Coordinates button to specify coordinates of an end \n"
          "point on the keyboard.\n",
          ml_finish);
// nl_finish serves twice, as the Finish button's handler set up in nl_setup and as the prototype's
// own finishing function.
ColObj TdMapNLines =
    proto("Specify a number of edges/lines on surfaces",
          nl_echo,
          nl_setup,
          nl_disarm,
          nl_destroy,
          "A Number of Mapped Lines Collector",
          "The N-Mapped Lines collector allows you to enter a number of lines\n"
          "which are mapped onto a surface.  Adjust (rotate, translate, and use \n"
          "clipping planes) the object view on the screen so that the target surface \n"
          "is visible.  Then hit the points on this surface.\n"
          "To finish hit the finish button.",
          nl_finish);
