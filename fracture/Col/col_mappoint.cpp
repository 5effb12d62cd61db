// Collectors of points on model faces: one point (optionally on a construction face indicated
// first, or keyed and mapped onto the picked face), several points on one face (also from a
// points file), and one point on each of several faces with unpick and select-all.
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "Col/col_pick_int.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_meshparams.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_defs.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

using namespace colp;

namespace {

char key_in_label[] = "Key In Coordinates";
char face_first_label[] = "Indicate Face First";
char file_label[] = " Points From File ";
char visib_label[] = "Select All Visible";
char unpick_label[] = "Pick To UnSelect";
char collect_title[] = "Collected:";

// Cancels a button only when its handle is set. Handles start out null from utl_calloc, so
// teardown may pass one whose button was never made.
void
cancel_button(void **button)
{
  if (*button)
    CancelButton(button);
}

// The stride of sizeof(Map_pnt) lets point_markers step from one x to the next through whole
// records, so no separate coordinate array is built. Callers pass at least one point.
void
markers(int n, const Map_pnt *pts)
{
  point_markers(n, &pts[0].x, sizeof(Map_pnt));
}

/// A collection of copies of the n points.
gblPtCollection *
collection(const Map_pnt *pts, unsigned n)
{
  // The caller owns the result and releases it with free_collection. With n of 0 the header keeps
  // num_pts 0 and a null pt_data, the empty form that the echo and free functions test for.
  auto *c = static_cast<gblPtCollection *>(utl_calloc(1, sizeof(gblPtCollection)));
  c->num_pts = int(n);
  if (n > 0) {
    c->pt_data = static_cast<Map_pnt *>(utl_calloc(n, sizeof(Map_pnt)));
    // The points are copied because the collector frees its own list when it is disarmed, while
    // the collection lives on as the argument.
    std::memcpy(c->pt_data, pts, sizeof(Map_pnt) * n);
  }
  return c;
}

// Accepts a zero argument and an empty collection. The point array goes first, as its address is
// held in the header.
void
free_collection(Argument a)
{
  if (auto *c = reinterpret_cast<gblPtCollection *>(a)) {
    if (c->pt_data)
      utl_free(c->pt_data);
    utl_free(c);
  }
}

// ---- One point on a face ----

struct MapPtData : Head {
  // Set by the key-in button and cleared by the next pick that hits, so one press covers one keyed
  // point.
  unsigned keycoords_flag;
  // Once set it stays set for the life of the data, so later picks, retries included, are tested
  // against the face in face_pt alone.
  unsigned facecollected;
  Map_pnt face_pt;
  void *keycoord_button, *promptface_button;
  TdgSegment segment;
};

void mp_pick(TdgPickVector *pick, char *data);

// Handles the optional first pick that fixes the construction face. A miss arms the same callback
// again; a hit stores the whole Map_pnt, highlights the face and hands the next pick to mp_pick.
void
mp_face_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<MapPtData *>(data);
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  if (!choose_face(surf_level(), &pp, &m)) {
    say(Info, "Hit a point on a surface. Select face again.");
    ColPickArm(p->self, mp_face_pick, p);
    return;
  }
  p->face_pt = m;
  p->facecollected = 1;
  if (open_seg(&p->segment)) {
    gsw_hilite_face(m.face);
    show_seg(p->segment);
  }
  say(Info, "Pick point on this surface.");
  ColPickArm(p->self, mp_pick, p);
}

void
mp_face_first(void *data)
{
  auto *p = static_cast<MapPtData *>(data);
  // The pick armed for mp_pick is withdrawn first, because the next one has to reach mp_face_pick.
  ColPickCancel(p->self);
  say(Info, "Indicate the surface for construction.");
  ColPickArm(p->self, mp_face_pick, p);
}

// Sets a flag and leaves the armed pick alone. The coordinate dialog opens later in mp_pick, once
// a face is hit, since keyed coordinates need a face to be mapped onto.
void
mp_key_in(void *data)
{
  auto *p = static_cast<MapPtData *>(data);
  p->keycoords_flag = 1;
  say(Info, "First hit a point on a surface.  Then key in coordinates.");
}

// Turns a pick into the delivered point. A path out of this callback either arms the pick again,
// after a miss or a failed key-in, or delivers the argument; returning without one of the two
// would leave the collector waiting for nothing.
void
mp_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<MapPtData *>(data);
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  int ok;
  if (p->facecollected) {
    // The stored record carries the face and its type into gbl_i_hit_face. Without a construction
    // face, choose_face works from the pick alone.
    m = p->face_pt;
    ok = gbl_i_hit_face(level(), &pp, &m);
  } else {
    ok = choose_face(surf_level(), &pp, &m);
  }
  if (!ok) {
    hide_seg(p->segment);
    say(Info, "Hit a point on a surface.  Try again or Quit");
    ColPickArm(p->self, mp_pick, p);
    return;
  }
  if (open_seg(&p->segment)) {
    markers(1, &m);
    gsw_hilite_face(m.face);
    show_seg(p->segment);
  }
  if (p->keycoords_flag) {
    // Cleared before the dialog opens, so after a cancelled or unmappable entry the next pick is
    // an ordinary one unless the button is pressed again.
    p->keycoords_flag = 0;
    // The dialog starts from the coordinates of the hit, so the user can change one value and keep
    // the others.
    DgbCoordinates c{m.x, m.y, m.z};
    ok = DgbBlockingCoordinates(&c);
    if (ok) {
      float tol = m.c_tol;
      GeoPoint kp{c.x, c.y, c.z};
      // The mapping writes to a fresh record, and m is replaced only on success. The delivered
      // point is therefore the mapped one, not the raw keyed coordinates.
      Map_pnt k{};
      ok = gbl_i_clstpt_face(m.f_type, &tol, m.face, &kp, &k, 1);
      if (ok)
        m = k;
    }
    if (!ok) {
      hide_seg(p->segment);
      say(Info, "Hit a point on a surface.  Try again, Rubout or Quit");
      ColPickArm(p->self, mp_pick, p);
      return;
    }
  }
  free_seg(&p->segment);
  // The argument outlives this callback and the collector's data, so it gets its own heap block,
  // which mp_destroy frees.
  auto *r = static_cast<Map_pnt *>(utl_malloc(sizeof(Map_pnt)));
  *r = m;
  deliver(p, reinterpret_cast<Argument>(r));
}

void
mp_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  // Without the claim nothing is allocated and *arg_data stays null, a state that mp_disarm and
  // mp_destroy accept.
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<MapPtData *>(utl_calloc(1, sizeof(MapPtData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  *arg_data = p;
  SetupButton(-550, -150, face_first_label, mp_face_first, &p->promptface_button, p);
  SetupButton(-550, -120, key_in_label, mp_key_in, &p->keycoord_button, p);
  ColPickArm(self, mp_pick, p);
}

void
mp_echo(Argument a, void **echo_data)
{
  // Works on a local copy, so that whatever gbl_chk_mapcoords writes to the point does not reach
  // the stored argument.
  Map_pnt m = *reinterpret_cast<Map_pnt *>(a);
  gbl_chk_mapcoords(level(), &m);
  echo_with(echo_data, [&] {
    gsw_hilite_face(m.face);
    markers(1, &m);
  });
}

// Releases the pick, the display, the buttons and the data of a collection in progress, and
// returns 1 if a segment was on display. The argument is not touched; mp_destroy frees that.
char
mp_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<MapPtData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  // Read before free_seg, which takes the handle by address.
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  cancel_button(&p->keycoord_button);
  cancel_button(&p->promptface_button);
  // The collector's own pointer is cleared before the block is freed, so it does not keep the
  // address of freed data.
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
mp_destroy(Argument a, void *arg_data)
{
  mp_disarm(0, arg_data);
  if (a)
    utl_free(reinterpret_cast<void *>(a));
}

// ---- Several points on one face ----

struct ColMapNPtsData : Head {
  // Nonzero while in_file is open and its points still wait for a face to be mapped onto.
  unsigned file_flag;
  FILE *in_file;
  void *file_button;
  unsigned n_colpts;
  // Number of slots in pts. It has to match the real allocation, because grow works from it.
  unsigned alloc_size;
  // The first entry fixes the face; later picks and file points are tested or mapped against
  // pts[0].face.
  Map_pnt *pts;
  TdgSegment segment;
  void *finish_data, *unselect_data;
};

void mnp_pick(TdgPickVector *pick, char *data);
void mnp_finish(void *arg_data);

// Rebuilds the display from the list. The first point shows as the highlighted face and gets no
// marker: with four points stored, three markers are drawn.
void
mnp_redraw(ColMapNPtsData *p)
{
  if (p->n_colpts == 0 || !open_seg(&p->segment))
    return;
  gsw_hilite_face(p->pts[0].face);
  if (p->n_colpts > 1)
    markers(int(p->n_colpts - 1), p->pts + 1);
  show_seg(p->segment);
}

/// The points of the open file mapped onto the chosen face, then Finish.
void
mnp_file_points(ColMapNPtsData *p)
{
  ColPickCancel(p->self);
  free_seg(&p->segment);
  // File points need a face and the tolerance of a picked point. With an empty list the file stays
  // open and file_flag stays set, so the next successful pick leads back here.
  if (p->n_colpts == 0) {
    say(Info, "Hit a point on a surface first.  Try again or Quit");
    ColPickArm(p->self, mnp_pick, p);
    return;
  }
  GeoPoint *pts = nullptr;
  int n = 0;
  ColReadPoints(p->in_file, &pts, &n);
  std::fclose(p->in_file);
  // Nulled right after the close, so that mnp_disarm does not close the same file again.
  p->in_file = nullptr;
  p->file_flag = 0;
  for (int i = 0; i < n; ++i) {
    // Taken afresh from the first point on each pass, since the call gets the address of tol.
    float tol = p->pts[0].c_tol;
    Map_pnt m{};
    // A point that cannot be mapped is skipped without stopping the rest. With one picked point
    // and ten read, of which eight map, the list ends with nine.
    if (!gbl_i_clstpt_face(surf_level(), &tol, p->pts[0].face, &pts[i], &m, 0))
      continue;
    p->pts = static_cast<Map_pnt *>(grow(p->pts, p->n_colpts, &p->alloc_size, sizeof(Map_pnt)));
    p->pts[p->n_colpts++] = m;
  }
  if (pts)
    utl_free(pts);
  mnp_redraw(p);
  mnp_finish(p);
}

// Adds one point. The first pick may choose a face; later picks must hit that same face. A miss
// leaves the list as it was.
void
mnp_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColMapNPtsData *>(data);
  // Room is made before the hit test, so the append below can write at index n_colpts directly.
  p->pts = static_cast<Map_pnt *>(grow(p->pts, p->n_colpts, &p->alloc_size, sizeof(Map_pnt)));
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  int ok;
  if (p->n_colpts == 0) {
    ok = choose_face(surf_level(), &pp, &m);
  } else {
    // The face to test travels in m, so a pick that lands on another face counts as a miss.
    m.face = p->pts[0].face;
    m.f_type = p->pts[0].f_type;
    ok = gbl_i_hit_face(p->pts[0].f_type, &pp, &m);
  }
  if (ok) {
    p->pts[p->n_colpts++] = m;
    mnp_redraw(p);
  } else {
    say(Info, p->n_colpts ? "Hit a point on the same surface.  Try again or quit"
                          : "Hit a point on a surface.  Try again or Quit");
  }
  // A waiting file is handled as soon as a pick has been processed. The return matters:
  // mnp_file_points either arms the pick itself or finishes the collection, and arming once more
  // after a finish would be wrong.
  if (p->file_flag) {
    mnp_file_points(p);
    return;
  }
  ColPickArm(p->self, mnp_pick, p);
}

// Drops the point added last, but never the first, since that one holds the face. From three
// points it goes to two, then one, and further presses only give the message.
void
mnp_unselect(void *data)
{
  auto *p = static_cast<ColMapNPtsData *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  if (p->n_colpts < 2) {
    say(Info, "No points to remove from list.");
  } else {
    --p->n_colpts;
    say(Info, "Previously added point removed from list.");
  }
  mnp_redraw(p);
  ColPickArm(p->self, mnp_pick, p);
}

void
mnp_file(void *data)
{
  auto *p = static_cast<ColMapNPtsData *>(data);
  ColPickCancel(p->self);
  FILE *in = open_points_file();
  if (!in)
    return;
  // An earlier file may still be waiting for its face; it is closed before the new one takes its
  // place.
  if (p->in_file)
    std::fclose(p->in_file);
  p->file_flag = 1;
  p->in_file = in;
  // With a face already known the file is read at once; otherwise the pick is armed and the flag
  // brings mnp_pick back to the file.
  if (p->n_colpts > 0) {
    mnp_file_points(p);
    return;
  }
  say(Info, "Pick face to add points");
  ColPickArm(p->self, mnp_pick, p);
}

void
mnp_remove_buttons(ColMapNPtsData *p)
{
  if (p->unselect_data)
    CancelUnSelect(&p->unselect_data);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  cancel_button(&p->file_button);
}

// Ends the collection, from the Finish button or after a file was read. The points are copied into
// a new collection and the working list stays with p for mnp_disarm to free. An empty list
// delivers an empty collection.
void
mnp_finish(void *arg_data)
{
  auto *p = static_cast<ColMapNPtsData *>(arg_data);
  if (!p)
    return;
  ColPickCancel(p->self);
  free_seg(&p->segment);
  gblPtCollection *c = collection(p->pts, p->n_colpts);
  mnp_remove_buttons(p);
  deliver(p, reinterpret_cast<Argument>(c));
}

void
mnp_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColMapNPtsData *>(utl_calloc(1, sizeof(ColMapNPtsData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  // Must agree with the 20 slots allocated on the next line.
  p->alloc_size = 20;
  p->pts = static_cast<Map_pnt *>(utl_calloc(20, sizeof(Map_pnt)));
  *arg_data = p;
  SetupButton(-550, -120, file_label, mnp_file, &p->file_button, p);
  SetupFinish(mnp_finish, p, &p->finish_data);
  SetupUnSelect(mnp_unselect, p, &p->unselect_data);
  ColPickArm(self, mnp_pick, p);
}

void
mnp_echo(Argument a, void **echo_data)
{
  auto *c = reinterpret_cast<gblPtCollection *>(a);
  // An empty collection has a null pt_data, so its first face must not be read.
  if (c->num_pts < 1)
    return;
  echo_with(echo_data, [&] {
    gsw_hilite_face(c->pt_data[0].face);
    if (c->num_pts > 1)
      markers(c->num_pts - 1, c->pt_data + 1);
  });
}

// Besides what the single-point collector releases, this closes a file still waiting for a face
// and frees the working list. A delivered collection is separate and survives.
char
mnp_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColMapNPtsData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  mnp_remove_buttons(p);
  if (p->in_file)
    std::fclose(p->in_file);
  utl_free(p->pts);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
mnp_destroy(Argument a, void *arg_data)
{
  mnp_disarm(0, arg_data);
  free_collection(a);
}

// ---- One point on each of several faces ----

struct NMapPtsData : Head {
  unsigned n_colpts;
  unsigned alloc_size;
  // Set by the unpick button and cleared only by a pick that removes a face.
  unsigned unpick_flag;
  // One entry for each face, in the order of collection. nfp_pick and nfp_select_visible test for
  // a face before they append it.
  Map_pnt *pts;
  TdgSegment segment;
  void *finish_data, *select_data, *unselect_data, *visib_button, *unpick_button;
  void *list_handle;
  // Holds the longest text that the format can give: "-2147483648 faces" is 17 characters plus the
  // terminator.
  char msg[20];
  // The first entry points into msg of the same struct and the second is the null that ends the
  // list, so the struct must stay in place while the list is up.
  char *list_items[2];
};

void nfp_pick(TdgPickVector *pick, char *data);

void
nfp_arm(NMapPtsData *p)
{
  ColPickArm(p->self, nfp_pick, p);
}

// Rewrites the count line, such as "12 faces", and creates the list on the first call or modifies
// it afterwards. Call it after each change of n_colpts.
void
nfp_update_list(NMapPtsData *p)
{
  std::snprintf(p->msg, sizeof p->msg, "%d faces", int(p->n_colpts));
  p->list_items[0] = p->msg;
  p->list_items[1] = nullptr;
  if (p->list_handle)
    ModifyList(p->list_items, &p->list_handle);
  else
    SetupList(-150, -150, collect_title, p->list_items, &p->list_handle);
}

void
draw_faces_and_points(const Map_pnt *pts, unsigned n)
{
  if (n == 0)
    return;
  // gsw_hilite_faces wants an array of face pointers, so one is gathered from the records and
  // freed once the call returns.
  auto **faces = static_cast<Face **>(utl_calloc(n, sizeof(Face *)));
  for (unsigned i = 0; i < n; ++i)
    faces[i] = pts[i].face;
  markers(int(n), pts);
  gsw_hilite_faces(int(n), faces);
  utl_free(faces);
}

void
nfp_redraw(NMapPtsData *p)
{
  // When the last face is removed the old picture has to go; returning early would leave it on the
  // screen.
  if (p->n_colpts == 0) {
    free_seg(&p->segment);
    return;
  }
  if (!open_seg(&p->segment))
    return;
  draw_faces_and_points(p->pts, p->n_colpts);
  show_seg(p->segment);
}

bool
nfp_has(const NMapPtsData *p, const Face *f)
{
  for (unsigned i = 0; i < p->n_colpts; ++i)
    if (p->pts[i].face == f)
      return true;
  return false;
}

void
nfp_append(NMapPtsData *p, const Map_pnt &m)
{
  p->pts = static_cast<Map_pnt *>(grow(p->pts, p->n_colpts, &p->alloc_size, sizeof(Map_pnt)));
  p->pts[p->n_colpts++] = m;
}

// Adds or removes the hit face, depending on unpick_flag. Picking a collected face in normal mode
// changes nothing. In unpick mode a face that is not in the list also changes nothing, and the
// mode stays on for the next pick.
void
nfp_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<NMapPtsData *>(data);
  p->pts = static_cast<Map_pnt *>(grow(p->pts, p->n_colpts, &p->alloc_size, sizeof(Map_pnt)));
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  if (choose_face(surf_level(), &pp, &m)) {
    bool present = nfp_has(p, m.face);
    if (!p->unpick_flag && !present) {
      p->pts[p->n_colpts++] = m;
    } else if (p->unpick_flag && present) {
      // Compacts in place and keeps the order: unpicking B from A, B, C moves C to index 1 and
      // leaves a count of 2. k never passes i, so no entry is overwritten before it is read.
      unsigned k = 0;
      for (unsigned i = 0; i < p->n_colpts; ++i)
        if (p->pts[i].face != m.face)
          p->pts[k++] = p->pts[i];
      p->n_colpts = k;
      p->unpick_flag = 0;
    }
    nfp_update_list(p);
    nfp_redraw(p);
  } else {
    say(Info, "Hit a point on a surface.  Try again or Quit");
  }
  nfp_arm(p);
}

void
nfp_unpick(void *data)
{
  auto *p = static_cast<NMapPtsData *>(data);
  ColPickCancel(p->self);
  p->unpick_flag = 1;
  nfp_arm(p);
}

// Replaces the list with one point for each face of the surface model. Earlier picks are dropped,
// so no test for duplicates is needed.
void
nfp_select_all(void *data)
{
  auto *p = static_cast<NMapPtsData *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  Hchy_level lv = surf_level();
  // The model has to be set before the walk, because red_g_b takes no model argument.
  red_setmodel(static_cast<M_sub_type>(lv + 1));
  p->n_colpts = 0;
  auto *first = reinterpret_cast<Face *>(red_g_b(FIRST, FACE));
  for (Face *f = first; f;) {
    Map_pnt m{};
    gbl_mappt_face(lv, f, &m);
    nfp_append(p, m);
    nfp_update_list(p);
    f = reinterpret_cast<Face *>(red_g_b(NEXT, FACE));
    // The walk ends on a null or on coming round to the first face. Without this test a circular
    // face list would never end.
    if (f == first)
      break;
  }
  nfp_update_list(p);
  nfp_redraw(p);
  say(Info, "All faces collected. Hit FINISH when done.");
  nfp_arm(p);
}

// Adds the faces found in the window's view volume to those already collected, unlike select-all,
// which starts afresh. Without a drawing context the list stays as it is.
void
nfp_select_visible(void *data)
{
  auto *p = static_cast<NMapPtsData *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  Hchy_level lv = level();
  red_setmodel(static_cast<M_sub_type>(lv + 1));
  if (ctx) {
    int w = 0, h = 0;
    TdgGetWindowSize(ctx, &w, &h);
    TdgPickVector ll, lr, ur, ul;
    // The box spans the whole window, with height h as the bottom edge and 0 as the top. Each
    // corner gives a pick line with two ends.
    TdgPickTransformBox(ctx, 0, h, w, 0, &ll, &lr, &ur, &ul);
    auto g = [](const TdgVertex &v) { return GeoPoint{v.x, v.y, v.z}; };
    // The four p0 ends come first and the four p1 ends after them, with the corners in the same
    // order in both halves.
    Pick_box box{g(ll.p0), g(lr.p0), g(ur.p0), g(ul.p0), g(ll.p1), g(lr.p1), g(ur.p1), g(ul.p1)};
    Map_pnt *found = nullptr;
    int n = 0;
    if (gbl_bound_face(lv, &box, &found, &n) && found) {
      std::unordered_set<const Face *> have;
      have.reserve(p->n_colpts + unsigned(n));
      for (unsigned i = 0; i < p->n_colpts; ++i)
        have.insert(p->pts[i].face);
      for (int i = 0; i < n; ++i) {
        // One insert does two tests: it fails for faces collected earlier and for repeats within
        // found. With three faces collected and five distinct ones found, two of them known, three
        // are added.
        if (!have.insert(found[i].face).second)
          continue;
        // A point that stands for the face, so that the markers have a place.
        Map_pnt m{};
        gbl_mappt_face(lv, found[i].face, &m);
        m.face = found[i].face;
        m.f_type = lv;
        nfp_append(p, m);
      }
    }
    // Freed whatever the search returned, as the array may be set even when the branch above was
    // not taken.
    if (found)
      utl_free(found);
  }
  nfp_update_list(p);
  nfp_redraw(p);
  say(Info, "Visible faces collected. Hit FINISH if done.");
  nfp_arm(p);
}

// Removes the entry at the end of the list, whichever way it was added. After select-all that is
// the last face of the walk.
void
nfp_unselect(void *data)
{
  auto *p = static_cast<NMapPtsData *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  if (p->n_colpts > 0) {
    --p->n_colpts;
    nfp_update_list(p);
    say(Info, "Previously added surface removed from list.");
    nfp_redraw(p);
  } else {
    say(Info, "No surfaces to remove from list.");
  }
  nfp_arm(p);
}

// Shared by finish and disarm, so each handle is tested before it is cancelled.
void
nfp_remove_pieces(NMapPtsData *p)
{
  if (p->list_handle)
    CancelList(&p->list_handle);
  if (p->select_data)
    CancelSelectAll(&p->select_data);
  if (p->unselect_data)
    CancelUnSelect(&p->unselect_data);
  cancel_button(&p->visib_button);
  cancel_button(&p->unpick_button);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
}

void
nfp_finish(void *arg_data)
{
  auto *p = static_cast<NMapPtsData *>(arg_data);
  if (!p)
    return;
  ColPickCancel(p->self);
  free_seg(&p->segment);
  // The collection is built before the hand-over, while p->pts is still there to copy from.
  gblPtCollection *c = collection(p->pts, p->n_colpts);
  nfp_remove_pieces(p);
  deliver(p, reinterpret_cast<Argument>(c));
}

void
nfp_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<NMapPtsData *>(utl_calloc(1, sizeof(NMapPtsData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  p->alloc_size = 20;
  p->pts = static_cast<Map_pnt *>(utl_calloc(20, sizeof(Map_pnt)));
  *arg_data = p;
  SetupFinish(nfp_finish, p, &p->finish_data);
  SetupSelectAll(nfp_select_all, p, &p->select_data);
  SetupUnSelect(nfp_unselect, p, &p->unselect_data);
  SetupButton(-550, -120, visib_label, nfp_select_visible, &p->visib_button, p);
  SetupButton(-550, -90, unpick_label, nfp_unpick, &p->unpick_button, p);
  // Shows "0 faces" from the start, so the list exists before the first pick.
  nfp_update_list(p);
  nfp_arm(p);
}

void
nfp_echo(Argument a, void **echo_data)
{
  auto *c = reinterpret_cast<gblPtCollection *>(a);
  if (c->num_pts < 1)
    return;
  echo_with(echo_data, [&] { draw_faces_and_points(c->pt_data, unsigned(c->num_pts)); });
}

// Takes down the display and the controls before the data, since the buttons and the list were set
// up with pointers into p.
char
nfp_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<NMapPtsData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  nfp_remove_pieces(p);
  utl_free(p->pts);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

// Ends any collection in progress and then frees the delivered collection. Either part may be
// absent.
void
nfp_destroy(Argument a, void *arg_data)
{
  nfp_disarm(0, arg_data);
  free_collection(a);
}

} // namespace

// No finish function is passed here, because a successful pick delivers the point itself; the two
// collectors below end through their finish function.
ColObj TdMapPoint =
    proto("Specify a point on a surface",
          mp_echo,
          mp_setup,
          mp_disarm,
          mp_destroy,
          "Mapped Point Collector",
          "The Mapped Point collector allows you to enter an arbitrary point which is\n"
          "mapped onto a surface.  Adjust (rotate, translate, and use clipping planes)\n"
          "the object view on the screen so that the target surface is visible.\n"
          "If needed, indicate the construction face first.\n"
          "Then, just hit a point on the surface which appears on the screen.\n");
ColObj MapNPts =
    proto("Specify a number of points on a surface of the object on the screen",
          mnp_echo,
          mnp_setup,
          mnp_disarm,
          mnp_destroy,
          "A Number of Mapped Points Collector",
          "The A Number of Mapped Points collector allows you to enter a number of \n"
          "points which are mapped onto a surface.  Adjust (rotate, translate, and use \n"
          "clipping planes) the object view on the screen so that the target surface \n"
          "is visible.  Then, hit the points on this surface.\n"
          "To finish just hit the finish button.",
          mnp_finish);
ColObj TdMapNFacePoints =
    proto("Specify a point on a number of surfaces of the object on the screen",
          nfp_echo,
          nfp_setup,
          nfp_disarm,
          nfp_destroy,
          "N Mapped Points on N Faces Collector",
          "The N Mapped Points on N Faces collector allows you to enter 'n'\n"
          "points which are mapped onto 'n' surfaces.  Adjust (rotate, translate,\n"
          "and use clipping planes) the object view on the screen so that the\n"
          "target surface is visible.  Then, hit the points on this surface.\n"
          "To finish, just hit the finish button.",
          nfp_finish);
