// Collectors of points in free space: a view line from a first pick, the point where a second
// pick line (after rotating the view) meets it, keyed coordinates, and for the N-point
// collector keyed rows or a points file.
#include <cstdio>
#include <cstring>

#include "Col/col_pick_int.h"
#include "Dgb/dgb_choose.h"
#include "Dgb/dgb_value.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

using namespace colp;

namespace {

char key_in_label[] = "Key In Coordinates";
char file_label[] = " Points From File ";

/// The green view line of a first pick, drawn into a new segment.
void
draw_view_line(TdgSegment *seg, const TdgPickVector &v)
{
  // The line is only a visual aid: if no segment opens, the collector carries on without it.
  if (!open_seg(seg))
    return;
  TdgVertex pts[2] = {v.p0, v.p1};
  int n = 2;
  TdgVectAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = {0, 1, 0};
  atts.vect_conn = TdgMDDD;
  // The bits name the three atts fields filled above, so both must change together.
  TdgFlags flags = 0x1 | 0x2 | 0x8; // colour source, colour, connection
  TdgVector(ctx, &n, pts, &atts, &flags);
  show_seg(*seg);
}

void
cancel_button(void **button)
{
  if (*button)
    CancelButton(button);
}

// ---- One point ----

struct ColPtData : Head {
  // The first pick, kept so that every attempt at a second pick is tested against the same line.
  TdgPickVector vec1;
  // Set once coordinates are entered; pt_second then delivers point and ignores its pick.
  unsigned keycoords_flag;
  // 1 while the key-in button is up, which lets pt_remove_button be called repeatedly.
  unsigned keycoords_set;
  void *keycoord_button;
  // The last keyed point, also used as the dialog's starting value; zero at first because the
  // record comes from utl_calloc.
  GeoPoint point;
  TdgSegment segment;
};

void pt_second(TdgPickVector *pick, char *data);

void
pt_remove_button(ColPtData *p)
{
  if (p->keycoords_set)
    cancel_button(&p->keycoord_button);
  p->keycoords_set = 0;
}

// Copies the pick, draws it and hands the next pick to pt_second. The button goes away here, so
// keying in is offered only before the first pick.
void
pt_first(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColPtData *>(data);
  pt_remove_button(p);
  p->vec1 = *pick;
  draw_view_line(&p->segment, p->vec1);
  say(Info, "Now rotate the model and specify the target point along the view line.");
  ColPickArm(p->self, pt_second, p);
}

// Both the keyed and the picked path end here. The result is a separate heap copy because
// pt_disarm frees the record, while the value lasts until pt_destroy.
void
pt_deliver(ColPtData *p, const GeoPoint &pt)
{
  free_seg(&p->segment);
  auto *r = static_cast<GeoPoint *>(utl_malloc(sizeof(GeoPoint)));
  *r = pt;
  deliver(p, reinterpret_cast<Argument>(r));
}

// Reached by a pick, or directly from pt_key_in with a null pick. Keyed coordinates win; otherwise
// the pick must meet vec1. A miss arms this function again with the view line still drawn, so no
// new first pick is needed.
void
pt_second(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColPtData *>(data);
  pt_remove_button(p);
  if (p->keycoords_flag) {
    pt_deliver(p, p->point);
    return;
  }
  GeoPoint at{};
  if (pick && IntscPickVecs(&p->vec1, pick, &at)) {
    pt_deliver(p, at);
    return;
  }
  say(Info, "This point is not along the view line specified in first hit.");
  say(Info, "Specify the target point along the view line.  Try again or Quit");
  ColPickArm(p->self, pt_second, p);
}

void
pt_key_in(void *data)
{
  auto *p = static_cast<ColPtData *>(data);
  // Cancelled before the dialog blocks, so that no pick callback competes with it.
  ColPickCancel(p->self);
  pt_remove_button(p);
  say(Info, "Key in coordinates");
  DgbCoordinates c{p->point.x, p->point.y, p->point.z};
  if (DgbBlockingCoordinates(&c)) {
    p->keycoords_flag = 1;
    p->point = {c.x, c.y, c.z};
    pt_second(nullptr, reinterpret_cast<char *>(p));
    return;
  }
  // A declined dialog starts over at the first pick, and the flag must be 0 for pt_second to use
  // that pick.
  p->keycoords_flag = 0;
  say(Info, "Specify a point in the model, then get a view line perpendicular to it");
  say(Info, "or Rubout and try again or Quit.");
  ColPickArm(p->self, pt_first, p);
}

// The null stored first means a refused claim leaves no record behind, which pt_disarm accepts.
// After a successful claim, pt_disarm gives it back through ColPickRelease.
void
pt_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColPtData *>(utl_calloc(1, sizeof(ColPtData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  *arg_data = p;
  SetupButton(-550, -150, key_in_label, pt_key_in, &p->keycoord_button, p);
  p->keycoords_set = 1;
  say(Info, "First specify a point in the model.");
  ColPickArm(self, pt_first, p);
}

void
pt_echo(Argument a, void **echo_data)
{
  auto *pt = reinterpret_cast<GeoPoint *>(a);
  echo_with(echo_data, [&] { cube_markers(1, pt); });
}

// Returns 1 if a view line was still drawn, so the segment is tested before it is freed. The
// collector's arg_data is cleared while p can still be read, leaving no pointer to the freed
// record.
char
pt_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColPtData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  pt_remove_button(p);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

// The record and the delivered value are separate allocations, and either may be null.
void
pt_destroy(Argument a, void *arg_data)
{
  pt_disarm(0, arg_data);
  if (a)
    utl_free(reinterpret_cast<void *>(a));
}

// ---- N points ----

struct ColNPtData : Head {
  TdgPickVector vec1;
  unsigned file_flag;
  // Open only from npt_file until npt_second has read it. A non-null value tells npt_disarm to
  // close it.
  FILE *in_file;
  void *file_button;
  unsigned keycoords_flag;
  void *keycoord_button;
  // Capacity of point, whereas num_points counts the rows in use.
  int num_alloc;
  int num_points;
  GeoPoint *point;
  TdgSegment segment;
};

void npt_second(TdgPickVector *pick, char *data);

void
npt_remove_buttons(ColNPtData *p)
{
  cancel_button(&p->keycoord_button);
  cancel_button(&p->file_button);
}

void
npt_first(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColNPtData *>(data);
  npt_remove_buttons(p);
  p->vec1 = *pick;
  draw_view_line(&p->segment, p->vec1);
  say(Info, "Now rotate the model and specify the target point along the view line.");
  ColPickArm(p->self, npt_second, p);
}

/// Hands over a collection of n points copied from pts.
void
npt_deliver(ColNPtData *p, const GeoPoint *pts, int n)
{
  free_seg(&p->segment);
  auto *c = static_cast<gblTdPtCollection *>(utl_calloc(1, sizeof(gblTdPtCollection)));
  // Zero or negative n still delivers a collection, with num_pts 0 and pt_data null, so a file
  // that yields no points gives an empty result.
  c->num_pts = n > 0 ? n : 0;
  if (n > 0) {
    c->pt_data = static_cast<GeoPoint *>(utl_calloc(size_t(n), sizeof(GeoPoint)));
    std::memcpy(c->pt_data, pts, sizeof(GeoPoint) * size_t(n));
  }
  deliver(p, reinterpret_cast<Argument>(c));
}

// Sources are tried in a fixed order: file, keyed rows, pick. A pick delivers one point, so
// several points come only from a file or the dialog.
void
npt_second(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColNPtData *>(data);
  npt_remove_buttons(p);
  if (p->file_flag) {
    GeoPoint *pts = nullptr;
    int n = 0;
    ColReadPoints(p->in_file, &pts, &n);
    std::fclose(p->in_file);
    // Cleared after the close so that npt_disarm does not close the file again.
    p->in_file = nullptr;
    p->file_flag = 0;
    npt_deliver(p, pts, n);
    if (pts)
      utl_free(pts);
    return;
  }
  if (p->keycoords_flag) {
    npt_deliver(p, p->point, p->num_points);
    return;
  }
  GeoPoint at{};
  if (pick && IntscPickVecs(&p->vec1, pick, &at)) {
    npt_deliver(p, &at, 1);
    return;
  }
  say(Info, "This point is not along the view line specified in first hit.");
  say(Info, "Specify the target point along the view line.  Try again or Quit");
  ColPickArm(p->self, npt_second, p);
}

void
npt_key_in(void *data)
{
  auto *p = static_cast<ColNPtData *>(data);
  ColPickCancel(p->self);
  cancel_button(&p->keycoord_button);
  say(Info, "Key in coordinates");
  int count = 0;
  GeoPoint *rows = nullptr;
  if (DgbBlockingAddPoints(&count, &rows) && count > 0 && rows) {
    p->keycoords_flag = 1;
    // Old rows are not needed, so the buffer is replaced rather than resized: 25 rows against a
    // capacity of 20 give a new one of 25, which 10 later rows would reuse.
    if (p->num_alloc < count) {
      utl_free(p->point);
      p->point = static_cast<GeoPoint *>(utl_calloc(size_t(count), sizeof(GeoPoint)));
      p->num_alloc = count;
    }
    std::memcpy(p->point, rows, sizeof(GeoPoint) * size_t(count));
    p->num_points = count;
    utl_free(rows);
    npt_second(nullptr, reinterpret_cast<char *>(p));
    return;
  }
  // The dialog may leave an array even when it is declined or the count is zero, so it is freed on
  // this path too.
  if (rows)
    utl_free(rows);
  p->keycoords_flag = 0;
  say(Info, "No points added from dialog box.");
  say(Info, "Rubout and try again or Quit.");
  ColPickArm(p->self, npt_first, p);
}

void
npt_file(void *data)
{
  auto *p = static_cast<ColNPtData *>(data);
  ColPickCancel(p->self);
  FILE *in = open_points_file();
  if (!in)
    return;
  // Both fields must be set before the direct call below, which passes no pick and reaches the
  // file branch through the flag.
  p->file_flag = 1;
  p->in_file = in;
  npt_second(nullptr, reinterpret_cast<char *>(p));
}

void
npt_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColNPtData *>(utl_calloc(1, sizeof(ColNPtData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  // Must match the count allocated on the next line: npt_key_in copies up to num_alloc rows
  // without growing the buffer.
  p->num_alloc = 20;
  p->point = static_cast<GeoPoint *>(utl_calloc(20, sizeof(GeoPoint)));
  *arg_data = p;
  SetupButton(-550, -150, key_in_label, npt_key_in, &p->keycoord_button, p);
  SetupButton(-550, -120, file_label, npt_file, &p->file_button, p);
  say(Info, "First specify a point in the model.");
  ColPickArm(self, npt_first, p);
}

void
npt_echo(Argument a, void **echo_data)
{
  auto *c = reinterpret_cast<gblTdPtCollection *>(a);
  echo_with(echo_data, [&] { cube_markers(c->num_pts, c->pt_data); });
}

// Besides what pt_disarm does, this closes a points file that is still open and frees the row
// buffer, both before the record that holds their pointers.
char
npt_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColNPtData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  npt_remove_buttons(p);
  if (p->in_file)
    std::fclose(p->in_file);
  utl_free(p->point);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

// pt_data is freed before the collection, which holds its only address here.
void
npt_destroy(Argument a, void *arg_data)
{
  if (auto *c = reinterpret_cast<gblTdPtCollection *>(a)) {
    if (c->pt_data)
      utl_free(c->pt_data);
    utl_free(c);
  }
  npt_disarm(0, arg_data);
}

} // namespace

// The value is a GeoPoint allocated by pt_deliver. The echo and destroy functions cast the
// Argument back to that type, so the callbacks must be changed together.
ColObj TdPoint = proto("Specify a point in 3D space on the screen",
                       pt_echo,
                       pt_setup,
                       pt_disarm,
                       pt_destroy,
                       "Point Collector",
                       "The Point collector allows you to enter an arbitrary point in 3D space.\n"
                       "First pick a point on the screen.  Then rotate the view so that you can\n"
                       "see the trace of the pick vector along what was the axis of the screen.\n"
                       "You can then point to some point along this trace vector to finish\n"
                       "specifying the point.\n");
// The value here is a gblTdPtCollection with its own array, so these callbacks cannot be exchanged
// with those of TdPoint.
ColObj TdNPoint = proto("Specify N points in 3D space on the screen",
                        npt_echo,
                        npt_setup,
                        npt_disarm,
                        npt_destroy,
                        "N Points Collector",
                        "The NPoints collector allows you to enter an arbitrary point in 3D "
                        "space.\n"
                        "First pick a point on the screen.  Then rotate the view so that you can\n"
                        "see the trace of the pick vector along what was the axis of the "
                        "screen.\n"
                        "You can then point to some point along this trace vector to finish\n"
                        "specifying the point.\n");
