// The modelling window's one pick owner, the intersection of two pick lines, the points-file
// reader and the helpers every picking collector shares.
#include "Col/col_pick.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Col/col_pick_int.h"
#include "Dgb/dgb_choose.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Hilight.h"
#include "Gsw/gsw_Primtvs.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

// The two record types are exchanged by plain memory copy: to_pick moves a TdgPickVector into a
// Pick_pnt with memcpy. Equal size and an equal offset of t0 are therefore required, and a change
// of size in one of them stops the build here.
static_assert(sizeof(Pick_pnt) == sizeof(TdgPickVector), "a pick line is the pick vector");
static_assert(offsetof(Pick_pnt, t0) == offsetof(TdgPickVector, t0), "same layout");
static_assert(sizeof(Pick_box) == sizeof(TdgPickBox), "a pick box is the pick-box record");

const char *const kColPickBusy = "Another command is collecting picks; Finish or Quit it first";

namespace {

// The instance that owns the pick, or null. ColPickClaim sets it, ColPickArm and ColPickCancel
// test it and ColPickRelease clears it, so a collector must claim before it arms, and a call from
// another instance leaves the holder's pick as it is.
Collector g_holder = nullptr;

/// 1 when the instance holds the modelling window's pick.
bool
armed_by(Collector owner)
{
  return owner && owner == g_holder;
}

} // namespace

int
ColPickClaim(Collector owner)
{
  // A second claim by the holder succeeds, so a continuation may claim again without knowing
  // whether it still has the pick.
  if (g_holder && g_holder != owner) {
    colp::say(Info, kColPickBusy);
    return 0;
  }
  g_holder = owner;
  return 1;
}

void
ColPickArm(Collector owner, VoidFun func, void *data)
{
  if (!armed_by(owner) || !ctx)
    return;
  TdgGetAsyncPick(ctx, func, static_cast<Address>(data));
}

void
ColPickCancel(Collector owner)
{
  if (armed_by(owner) && ctx)
    TdgDisarmAsyncPick(ctx);
}

void
ColPickRelease(Collector owner)
{
  if (!armed_by(owner))
    return;
  // The armed pick carries a pointer to the owner's private record, which the disarm functions
  // free soon after this call, so it is disarmed before the ownership goes.
  if (ctx)
    TdgDisarmAsyncPick(ctx);
  g_holder = nullptr;
}

Collector
ColPickHolder(void)
{
  return g_holder;
}

int
IntscPickVecs(const TdgPickVector *vec1, const TdgPickVector *vec2, GeoPoint *point)
{
  GeoPoint a0{vec1->p0.x, vec1->p0.y, vec1->p0.z}, a1{vec1->p1.x, vec1->p1.y, vec1->p1.z};
  GeoPoint b0{vec2->p0.x, vec2->p0.y, vec2->p0.z}, b1{vec2->p1.x, vec2->p1.y, vec2->p1.z};
  GeoLine l1, l2, l3;
  GeoGenLine(&a0, &a1, &l1);
  GeoGenLine(&b0, &b1, &l2);
  GeoPointPar u = 0, v = 0, w = 0;
  // l3 is the common perpendicular: u and v are the parameters of its feet on the first and second
  // line, and w is its extent along l3.
  if (GeoPerpLine(&l1, &l2, &l3, &u, &v, &w) != GeoValid)
    return 0;
  if (!std::isfinite(u) || !std::isfinite(v) || !std::isfinite(w))
    return 0;
  const GeoPoint &e3 = l3.e;
  // The direction of l3 need not have unit length, so w is scaled by that length to give a true
  // distance.
  float gap = std::fabs(w) * std::sqrt(e3.x * e3.x + e3.y * e3.y + e3.z * e3.z);
  // The aperture varies linearly along the second line: with t0 = 1, t1 = 3 and v = 0.5 it is 2,
  // and a gap of 1.8 passes while 2.1 fails.
  float aperture = (1 - v) * vec2->t0 + v * vec2->t1;
  // Written as a negated comparison so that an aperture that is not a number is refused too.
  if (!(gap <= aperture) || u < 0 || u > 1)
    return 0;
  GeoEvalLine(&u, &l1, point);
  return 1;
}

void
ColReadPoints(FILE *in, GeoPoint **pts, int *num_pts)
{
  *pts = nullptr;
  *num_pts = 0;
  if (!in)
    return;
  // Lines of any length, read in pieces of at most 130 characters: each piece counts.
  std::vector<std::string> lines;
  char buf[131];
  std::string cur;
  bool open_line = false;
  while (std::fgets(buf, sizeof buf, in)) {
    // A line of 300 characters with its newline arrives as pieces of 130, 130 and 40 and is joined
    // here before it is parsed.
    cur += buf;
    open_line = true;
    size_t len = std::strlen(buf);
    if (len > 0 && buf[len - 1] == '\n') {
      lines.push_back(cur);
      cur.clear();
      open_line = false;
    } else if (len == sizeof buf - 1) {
      continue; // the rest of a long line follows
    }
  }
  // The last line of a file may lack its newline; it still counts as a line.
  if (open_line)
    lines.push_back(cur);
  if (lines.empty())
    return;
  // One entry for each line is the upper bound; when the reading stops early the tail stays zeroed
  // and num_pts tells how many entries are valid.
  auto *out = static_cast<GeoPoint *>(utl_calloc(lines.size(), sizeof(GeoPoint)));
  int n = 0;
  for (const std::string &l : lines) {
    GeoPoint p{};
    // Text after the third number is ignored. A blank line converts nothing and so ends the
    // reading like a malformed one.
    if (std::sscanf(l.c_str(), "%f %f %f", &p.x, &p.y, &p.z) != 3 || !std::isfinite(p.x) ||
        !std::isfinite(p.y) || !std::isfinite(p.z)) {
      colp::say(Caution, "Error reading points from the file");
      break;
    }
    out[n++] = p;
  }
  if (n == 0) {
    utl_free(out);
    return;
  }
  *pts = out;
  *num_pts = n;
}

namespace colp {

void
say(MsgCode code, const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(code, text);
}

void
prompt(const char *prompt_string, void **, const char *dyn_prompt)
{
  if (dyn_prompt)
    say(Info, dyn_prompt);
  if (prompt_string)
    say(Info, prompt_string);
}

void
off_prompt(const char *, void **)
{}

Hchy_level
level()
{
  return static_cast<Hchy_level>(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0));
}

Hchy_level
surf_level()
{
  return static_cast<Hchy_level>(gbl_vldrcurr(GET_SURFTYPE, 0, 0));
}

Pick_pnt
to_pick(const TdgPickVector *pick)
{
  Pick_pnt p;
  std::memcpy(&p, pick, sizeof p);
  return p;
}

int
choose_face(Hchy_level lv, Pick_pnt *pick, Map_pnt *out)
{
  Map_pnt *pts = nullptr;
  int n = 0;
  // The array of hits is released below on success and failure alike, so the chosen entry is
  // copied to *out by value first.
  int hit = gbl_hit_face(lv, pick, &pts, &n);
  int ok = 0;
  if (hit && pts && n == 1) {
    *out = pts[0];
    ok = 1;
  } else if (hit && pts && n > 1) {
    say(Info, "Multiple faces found; choose desired face.");
    std::vector<char *> faces(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      faces[size_t(i)] = reinterpret_cast<char *>(pts[i].face);
    // Face numbers in the chooser start at 1, so answer 2 selects pts[1]; the range test below
    // keeps other answers from indexing the array.
    dgbFaceID id{n, faces.data(), 1};
    if (DgbFaceShow(&id) && id.face_id >= 1 && id.face_id <= n) {
      *out = pts[id.face_id - 1];
      ok = 1;
    }
  }
  if (pts)
    utl_free(pts);
  return ok;
}

void
deliver(Head *h, Argument result)
{
  // The closure is fetched and the pick given up before the client is called, because the client
  // may destroy the record h points to or start a collector that needs the pick.
  ColClosure *cl = h->client_contin;
  ColPickRelease(h->self);
  if (cl && cl->func)
    cl->func(result, cl->data);
}

int
open_seg(TdgSegment *seg)
{
  if (!ctx)
    return 0;
  TdgSegment s = TdgOpenSegment(ctx, *seg);
  if (!s)
    return 0;
  *seg = s;
  return 1;
}

void
show_seg(TdgSegment seg)
{
  if (!ctx)
    return;
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
}

void
free_seg(TdgSegment *seg)
{
  if (!*seg)
    return;
  // Without a modelling window there is nothing to erase, and the handle is just forgotten.
  if (ctx) {
    TdgOffSegment(ctx, *seg);
    TdgFreeSegment(ctx, *seg);
  }
  *seg = nullptr;
}

void
hide_seg(TdgSegment seg)
{
  if (seg && ctx)
    TdgOffSegment(ctx, seg);
}

void
cube_markers(int n, const GeoPoint *pts, TdgColor color, float scale)
{
  if (!ctx || n <= 0 || !pts)
    return;
  static const float corner[8][3] = {{-1, -1, 1},  {-1, 1, 1},  {1, 1, 1},  {1, -1, 1},
                                     {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}};
  static const TdgEdge edges[12] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {3, 7},
                                    {1, 5}, {2, 6}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
  // Half the edge length of the cube; the corner table holds signs, so a vertex lies at the point
  // plus or minus h on each axis.
  float h = scale * 0.5f * RATIO_MARKER_SIZE * TdgInqCharacteristicSize(ctx);
  for (int i = 0; i < n; ++i) {
    TdgVertex v[8];
    for (int k = 0; k < 8; ++k)
      v[k] = {pts[i].x + h * corner[k][0], pts[i].y + h * corner[k][1],
              pts[i].z + h * corner[k][2]};
    TdgEdge e[12];
    std::memcpy(e, edges, sizeof e);
    int nv = 8, ne = 12;
    TdgGraphAtts atts{};
    atts.color_src = TdgSrcVector;
    atts.vect_color = color;
    TdgFlags flags = 0x3; // colour source and vector colour
    TdgGraph(ctx, &nv, &ne, e, v, &atts, &flags);
  }
}

void
point_markers(int n, const float *xyz, size_t stride)
{
  if (!ctx || n <= 0)
    return;
  std::vector<TdgVertex> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The stride is in bytes, so the coordinates may sit inside larger records: with a stride of
    // 24 the third point starts at byte 48.
    const float *p =
        reinterpret_cast<const float *>(reinterpret_cast<const char *>(xyz) + size_t(i) * stride);
    v[size_t(i)] = {p[0], p[1], p[2]};
  }
  gsw_HilightPts(ctx, n, v.data());
}

void
off_echo(Argument, void **echo_data)
{
  auto seg = static_cast<TdgSegment>(*echo_data);
  free_seg(&seg);
  *echo_data = nullptr;
}

void *
grow(void *array, unsigned count, unsigned *alloc, size_t size)
{
  // One entry beyond count must be free: at count 20 of 20 the array is replaced by one of 40
  // zeroed entries. The old block is freed, so the caller must store the returned pointer.
  if (count < *alloc)
    return array;
  *alloc += 20;
  void *bigger = utl_calloc(*alloc, size);
  if (array) {
    std::memcpy(bigger, array, size_t(count) * size);
    utl_free(array);
  }
  return bigger;
}

FILE *
open_points_file()
{
  say(Info, "Enter file name for points");
  const char *name = BlockingFileBox(nullptr);
  if (!name)
    return nullptr;
  FILE *in = std::fopen(name, "r");
  if (!in)
    say(Caution, "Could not open selected file ");
  return in;
}

} // namespace colp
