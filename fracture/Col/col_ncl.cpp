// The steps that the collectors of a new surface crack share: the picks of the mouth edges, the
// test of a pick against the normal line, the proposed front and the chain vertices, the keyed
// coordinates, the front file and the hand-over of the crack description.
#include "Col/col_ncl_int.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Dgb/dgb_value.h"
#include "Gbl/gbl_chk.h"
#include "Gsw/gsw_Hilight.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

using namespace colp;

namespace ncl {

namespace {

char key_in_label[] = "Key In Coordinates";
char front_file_label[] = "Crack Front File";
const char kHitFinish[] = "Hit FINISH when all the crack edges are collected.";

/// Slots of the vertex list for an edge list of alloc slots.
unsigned
vertex_slots(Kind kind, unsigned alloc)
{
  // A loop of n edges keeps up to n + 1 vertices, the other kinds only the n - 1 between
  // neighbouring edges. For 20 edge slots that makes 21 or 19. finish counts the vertices by the
  // same rule, so the two must change together.
  return kind == kLoop ? alloc + 1 : alloc - 1;
}

void edge_pick(TdgPickVector *pick, char *data);

// Only raises the flag. pick_test opens the dialog at the next hit and clears the flag there.
void
key_in(void *data)
{
  auto *p = static_cast<Data *>(data);
  p->keycoords_flag = 1;
  say(Info, p->texts->key_in[0]);
  if (p->texts->key_in[1])
    say(Info, p->texts->key_in[1]);
}

/// Points the surface loop needs from a file: one a chain vertex.
int
loop_points(const Data *p)
{
  // A closed chain of four edges needs four points; an open one (loop_state 1) needs five, as its
  // two end vertices differ.
  return p->crkdata.n_crke + (p->loop_state == 1 ? 1 : 0);
}

// Reads the front from a file and finishes the collection with it. Until the file has passed its
// tests the armed pick is left alone, so each early return lets the user go on picking.
void
front_file(void *data)
{
  auto *p = static_cast<Data *>(data);
  if (p->kind == kPartThru && p->n_colpts < 2) {
    say(Info, "Pick corner points first.");
    return;
  }
  say(Info, "Enter file name for crack front points ");
  const char *name = BlockingFileBox("frt");
  if (!name)
    return; // the front step goes on
  FILE *in = std::fopen(name, "r");
  if (!in) {
    say(Caution, "Could not open the selected file");
    return;
  }
  int lines = 0;
  std::vector<GeoPoint> pts = read_front(in, &lines);
  std::fclose(in);
  bool use = true;
  if (p->kind == kLoop) {
    // Only a file with exactly the needed number of lines, all readable, is used. For a need of
    // four, six lines fall back to the proposed front and three are refused. loop_front_from_file
    // relies on this when it indexes the points.
    const int need = loop_points(p);
    if (lines > need) {
      use = false; // a file of another chain: the proposed front is taken
    } else if (int(pts.size()) < need) {
      say(Caution, "Not enough front points in the file");
      return;
    }
  } else if (pts.size() < 2) {
    say(Caution, "Not enough front points in the file");
    return;
  }
  ColPickCancel(p->self);
  if (use) {
    p->file_button_flag = 1;
    // Owned by the collector's data and deleted in disarm; finish only reads it.
    p->file_pts = new std::vector<GeoPoint>(std::move(pts));
  }
  finish(p);
}

// Collects one edge a pick and arms itself again whatever the result. Misses and edges already in
// the list are reported and leave the list unchanged.
void
edge_pick(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<Data *>(data);
  CrkNclDsc &d = p->crkdata;
  if (unsigned(d.n_crke) >= p->alloc_size) {
    unsigned alloc = p->alloc_size;
    d.e_list = static_cast<Edge **>(grow(d.e_list, unsigned(d.n_crke), &alloc, sizeof(Edge *)));
    // The vertex list grows in step with the edge list. utl_calloc zeroes the new slots, and the
    // copy below is sized by the old alloc_size, which is why that field is updated last.
    auto **v = static_cast<Vertex **>(utl_calloc(vertex_slots(p->kind, alloc), sizeof(Vertex *)));
    std::memcpy(v, d.v_list, vertex_slots(p->kind, p->alloc_size) * sizeof(Vertex *));
    utl_free(d.v_list);
    d.v_list = v;
    p->alloc_size = alloc;
  }
  Pick_pnt pp = to_pick(pick);
  EdgPnt e{};
  if (!gbl_hit_edge(level(), &pp, &e) || !e.edge) {
    say(Info, p->texts->no_edge);
    say(Info, kHitFinish);
  } else if (std::find(d.e_list, d.e_list + d.n_crke, e.edge) != d.e_list + d.n_crke) {
    say(Info, p->texts->already);
    say(Info, kHitFinish);
  } else {
    d.e_list[d.n_crke++] = e.edge;
    draw_edges(p);
  }
  ColPickArm(p->self, edge_pick, p);
}

/// The first point of a segment from a to b that the pick line passes within its tolerance.
bool
segment_hit(const GeoPoint &a, const GeoPoint &b, const TdgPickVector *pick, GeoPoint *pt)
{
  TdgPickVector seg{{a.x, a.y, a.z}, {b.x, b.y, b.z}, 0, 0};
  return IntscPickVecs(&seg, pick, pt) == 1;
}

template <class T>
T *
copy_of(const T *from, size_t n)
{
  // Empty input gives null rather than an empty block, and the free loop in destroy skips null.
  // The caller owns the copy.
  if (!from || n == 0)
    return nullptr;
  auto *out = static_cast<T *>(utl_calloc(n, sizeof(T)));
  std::memcpy(out, from, n * sizeof(T));
  return out;
}

// Points are packed as three floats each, so point 2 fills elements 6 to 8.
void
put(float *xyz, int i, const GeoPoint &q)
{
  xyz[3 * i] = q.x;
  xyz[3 * i + 1] = q.y;
  xyz[3 * i + 2] = q.z;
}

float
cosine(const GeoPoint &a, const GeoPoint &b)
{
  // The sums are formed in double, so squaring large or small float coordinates does not overflow
  // or vanish.
  const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
  const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
  // A vector of no length has no direction. The value -2 lies below any real cosine, so such a
  // vector loses each comparison with a proper one.
  if (la <= 0 || lb <= 0)
    return -2;
  return float((double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z) / (la * lb));
}

GeoPoint
minus(const GeoPoint &a, const GeoPoint &b)
{
  return GeoPoint{a.x - b.x, a.y - b.y, a.z - b.z};
}

/// The loop vertex nearest to q (the first of equals).
int
nearest_vertex(const std::vector<GeoPoint> &verts, const GeoPoint &q)
{
  int best = 0;
  float d_best = 1e9f;
  for (size_t i = 0; i < verts.size(); ++i) {
    const float d = dist2(verts[i], q);
    // The strict comparison keeps the lower index when two vertices are equally near.
    if (d < d_best) {
      d_best = d;
      best = int(i);
    }
  }
  return best;
}

/// The front of a surface loop from the file's points, aligned with the chain.
void
loop_front_from_file(const Data *p, std::vector<GeoPoint> q, float *out)
{
  const CrkNclDsc &d = p->crkdata;
  const int n = d.n_crke;
  if (p->loop_state == 1) {
    // An open chain: the front starts at the end of the first chain vertex.
    GeoPoint v0{};
    gbl_chk_vcoords(d.v_list[0], &v0);
    // The file may list the front from either end. It is turned round when its first point lies
    // farther from the first vertex than its last; equal distances keep the order. q is a private
    // copy, so the stored points keep theirs.
    if (dist2(q.front(), v0) > dist2(q.back(), v0))
      std::reverse(q.begin(), q.end());
    for (int k = 0; k <= n; ++k)
      put(out, k, q[size_t(k)]);
    return;
  }
  std::vector<GeoPoint> verts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    gbl_chk_vcoords(d.v_list[i], &verts[size_t(i)]);
  // On a closed loop the file may start at any vertex and run either way, so both the starting
  // vertex and the direction have to be found.
  int start = nearest_vertex(verts, q[0]);
  // a points from the next vertex back to the starting one; b and c do the same for the second and
  // the last file point. If b is closer in direction to a, the file runs the same way as the
  // chain.
  const GeoPoint a = minus(verts[size_t(start)], verts[size_t((start + 1) % n)]);
  const GeoPoint b = minus(q[0], q[1 % q.size()]);
  const GeoPoint c = minus(q[0], q.back());
  if (!(cosine(a, b) > cosine(a, c))) {
    std::reverse(q.begin(), q.end());
    // Reversing changes q[0], so the starting vertex is looked up again.
    start = nearest_vertex(verts, q[0]);
  }
  // Rotates the points into chain order. With n = 4 and start = 2, file points 0, 1, 2, 3 go to
  // slots 2, 3, 0, 1.
  for (int k = 0; k < n; ++k)
    put(out, (start + k) % n, q[size_t(k)]);
}

} // namespace

// The square of the distance, without the root. It serves for comparing distances; a length to
// compare it with must be squared too.
float
dist2(const GeoPoint &a, const GeoPoint &b)
{
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

// Turns n to point out of the body by probing a point on each side of at_pt. If just one side is
// in a region, n is left pointing, or flipped, away from it and the result is 1. If both or
// neither are, n is unchanged and the result is 0.
int
outward(const GeoPoint &at_pt, float h, GeoPoint *n)
{
  auto inside = [&](float sign) {
    // The probes lie h times the length of n away, so h is the true distance only for a unit
    // normal.
    GeoPoint q{at_pt.x + sign * h * n->x, at_pt.y + sign * h * n->y, at_pt.z + sign * h * n->z};
    Region *r = nullptr;
    return gbl_chk_region(level(), &q, &r) == 1 && r;
  };
  const bool ahead = inside(1), behind = inside(-1);
  if (ahead == behind)
    return 0;
  if (ahead)
    *n = GeoPoint{-n->x, -n->y, -n->z};
  return 1;
}

// Claims the pick, builds the shared data and starts the edge step. The callbacks given here
// decide what follows: finish_edges runs on Finish. On a failed claim it returns null with
// collector_status set, so callers must test the result.
Data *
setup(Kind kind,
      const Texts *texts,
      ColContinFunc finish_edges,
      VoidFun front_step,
      void (*redraw)(Data *),
      ColContinFunc contin,
      ColClosure *client,
      void **arg_data,
      Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return nullptr;
  }
  // The zeroed block gives the later steps their starting state: no edges, no normal, no front and
  // no buttons. No constructor runs on it, so the file's points are held through a pointer.
  auto *p = static_cast<Data *>(utl_calloc(1, sizeof(Data)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  p->kind = kind;
  p->texts = texts;
  p->finish_edges = finish_edges;
  p->front_step = front_step;
  p->redraw = redraw;
  p->alloc_size = 20;
  p->crkdata.e_list = static_cast<Edge **>(utl_calloc(p->alloc_size, sizeof(Edge *)));
  p->crkdata.v_list =
      static_cast<Vertex **>(utl_calloc(vertex_slots(kind, p->alloc_size), sizeof(Vertex *)));
  // Only this kind has corner points, always two; for the others the pointer stays null.
  if (kind == kPartThru)
    p->crkdata.v_corners = static_cast<VtxPnt *>(utl_calloc(2, sizeof(VtxPnt)));
  *arg_data = p;
  SetupFinish(finish_edges, p, &p->finish_data);
  say(Info, texts->first_line);
  say(Info, kHitFinish);
  ColPickArm(self, edge_pick, p);
  return p;
}

// Redraws the chain from the whole edge list, and clears the display when there are no edges.
void
draw_edges(Data *p)
{
  if (p->crkdata.n_crke <= 0) {
    free_seg(&p->segment);
    return;
  }
  if (!open_seg(&p->segment))
    return;
  gsw_hilite_edges(p->crkdata.n_crke, p->crkdata.e_list);
  show_seg(p->segment);
}

void
arm_edges(Data *p)
{
  ColPickArm(p->self, edge_pick, p);
}

// Throws away the result of the front step and starts the edge picks again with an empty chain.
// The arrays keep their size; old entries of e_list do not matter, as only the first n_crke count.
void
back_to_edges(Data *p)
{
  free_seg(&p->segment);
  remove_buttons(p);
  CrkNclDsc &d = p->crkdata;
  d.n_crke = 0;
  std::memset(d.v_list, 0, vertex_slots(p->kind, p->alloc_size) * sizeof(Vertex *));
  d.v_begin = d.v_end = VtxPnt{};
  d.midcrkept = EdgPnt{};
  p->n_colpts = 0;
  p->norm_made = 0;
  p->keycoords_flag = 0;
  if (p->frntpts.points)
    utl_free(p->frntpts.points);
  p->frntpts = Intrp_pts{};
  if (p->loop_pts)
    utl_free(p->loop_pts);
  p->loop_pts = nullptr;
  // The Finish button is set up again only if its handle is gone, so a second one is not made.
  if (!p->finish_data)
    SetupFinish(p->finish_edges, p, &p->finish_data);
  ColPickArm(p->self, edge_pick, p);
}

// May be called repeatedly: the setup flags keep a second pair from being made, and remove_buttons
// clears them so that the pair can come back.
void
make_buttons(Data *p)
{
  if (!p->keycoords_setup) {
    SetupButton(-550, -150, key_in_label, key_in, &p->keycoord_button, p);
    p->keycoords_setup = 1;
  }
  if (!p->file_button_setup) {
    SetupButton(-550, -120, front_file_label, front_file, &p->front_file_button, p);
    p->file_button_setup = 1;
  }
}

void
remove_buttons(Data *p)
{
  if (p->keycoords_setup && p->keycoord_button)
    CancelButton(&p->keycoord_button);
  p->keycoords_setup = 0;
  if (p->file_button_setup && p->front_file_button)
    CancelButton(&p->front_file_button);
  p->file_button_setup = 0;
}

// Tells what a pick hit in the front step: 1 for the normal line, 0 for the proposed front, 2 for
// a chain vertex and -1 for nothing. *pt is set on a hit, *vertex only for 2. The normal line is
// tested first and wins where it crosses the front.
int
pick_test(Data *p, const TdgPickVector *pick, GeoPoint *pt, int *vertex)
{
  int hit = -1;
  const CrkNclDsc &d = p->crkdata;
  if (p->norm_made && segment_hit(at(p->norm_line[0]), at(p->norm_line[1]), pick, pt)) {
    hit = 1;
  } else if (p->kind != kLoop) {
    for (int i = 0; hit < 0 && i < p->frntpts.n && p->frntpts.points; ++i)
      if (segment_hit(at(p->frntpts.points, i), at(p->frntpts.points, i + 1), pick, pt))
        hit = 0;
  } else if (p->loop_pts) {
    const int n = d.n_crke;
    const bool open = p->loop_state == 1;
    for (int i = 0; hit < 0 && i < n; ++i) {
      // An open chain of n edges has n + 1 points and no closing segment; a closed one wraps. For
      // n = 4 the last segment is 3-4 when open and 3-0 when closed.
      const int j = open ? i + 1 : (i + 1) % n;
      if (segment_hit(at(p->loop_pts, i), at(p->loop_pts, j), pick, pt))
        hit = 0;
    }
    if (hit < 0) {
      Pick_pnt pp = to_pick(pick);
      VtxPnt v{};
      if (gbl_hit_vertex(level(), &pp, &v) && v.vertex) {
        const int last = open ? n : n - 1;
        for (int i = 0; hit < 0 && i <= last; ++i)
          if (d.v_list[i] == v.vertex) {
            // The returned point is the front point that belongs to the vertex, not the position
            // of the vertex itself.
            hit = 2;
            *vertex = i;
            *pt = at(p->loop_pts, i);
          }
      }
    }
  }
  // Keyed input replaces the point only after a hit; a miss keeps the request for the next pick.
  // If the dialog is cancelled, the picked point stands and the request is dropped.
  if (hit >= 0 && p->keycoords_flag) {
    DgbCoordinates c{pt->x, pt->y, pt->z};
    if (DgbBlockingCoordinates(&c))
      *pt = GeoPoint{c.x, c.y, c.z};
    p->keycoords_flag = 0;
  }
  return hit;
}

// Builds the crack description and delivers it. The arrays are copied rather than handed over,
// because disarm frees those of the collector; the description has its own, which destroy frees.
void
finish(void *arg_data)
{
  auto *p = static_cast<Data *>(arg_data);
  if (!p)
    return;
  free_seg(&p->segment);
  remove_buttons(p);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  const CrkNclDsc &d = p->crkdata;
  auto *r = static_cast<CrkNclDsc *>(utl_calloc(1, sizeof(CrkNclDsc)));
  r->n_crke = d.n_crke;
  r->e_list = copy_of(d.e_list, size_t(d.n_crke));
  const int nv = p->kind == kLoop ? d.n_crke + 1 : d.n_crke - 1;
  // With no edges the count for an open kind would be -1, so it is held at 0 and v_list stays
  // null.
  r->v_list = copy_of(d.v_list, size_t(std::max(nv, 0)));
  r->v_begin = d.v_begin;
  r->v_end = d.v_end;
  if (p->kind == kPartThru)
    r->v_corners = copy_of(d.v_corners, 2);
  r->region = nullptr;
  const std::vector<GeoPoint> *file = p->file_button_flag ? p->file_pts : nullptr;
  if (p->kind == kLoop) {
    r->n_frntseg = d.n_crke + 1;
    r->frntpts = static_cast<float *>(utl_calloc(size_t(3 * (d.n_crke + 1)), sizeof(float)));
    if (file)
      loop_front_from_file(p, *file, r->frntpts);
    else if (p->loop_pts)
      std::memcpy(r->frntpts, p->loop_pts, size_t(3 * (d.n_crke + 1)) * sizeof(float));
  } else {
    r->midcrkept = d.midcrkept;
    if (file) {
      // Copied first, so that turning the front round does not change the points held by the
      // collector.
      std::vector<GeoPoint> q = *file;
      const GeoPoint vb = at(d.v_begin);
      // The front runs from the side of v_end to the side of v_begin.
      if (dist2(q.back(), vb) > dist2(q.front(), vb))
        std::reverse(q.begin(), q.end());
      // Segments are one fewer than points: five points give four segments and 15 floats.
      r->n_frntseg = int(q.size()) - 1;
      r->frntpts = static_cast<float *>(utl_calloc(3 * q.size(), sizeof(float)));
      for (size_t k = 0; k < q.size(); ++k)
        put(r->frntpts, int(k), q[k]);
    } else {
      r->n_frntseg = p->frntpts.n;
      r->frntpts = copy_of(p->frntpts.points, size_t(3 * (p->frntpts.n + 1)));
    }
  }
  deliver(p, reinterpret_cast<Argument>(r));
}

std::vector<GeoPoint>
read_front(FILE *in, int *lines)
{
  std::vector<std::string> text;
  std::string cur;
  bool open_line = false;
  char buf[131];
  while (std::fgets(buf, sizeof buf, in)) {
    // fgets returns at most 130 characters, so a longer line comes in pieces, joined here until
    // the newline. Otherwise the pieces would count as separate lines.
    cur += buf;
    open_line = true;
    const size_t len = std::strlen(buf);
    if (len > 0 && buf[len - 1] == '\n') {
      text.push_back(cur);
      cur.clear();
      open_line = false;
    }
  }
  // A last line without a newline still counts.
  if (open_line)
    text.push_back(cur);
  *lines = int(text.size());
  std::vector<GeoPoint> pts;
  for (const std::string &l : text) {
    GeoPoint q{};
    // Text after the third number is ignored, but a blank line fails like any other bad one and
    // ends the reading with the points so far.
    if (std::sscanf(l.c_str(), "%f %f %f", &q.x, &q.y, &q.z) != 3 || !std::isfinite(q.x) ||
        !std::isfinite(q.y) || !std::isfinite(q.z)) {
      say(Caution, "Error reading the file");
      break;
    }
    pts.push_back(q);
  }
  return pts;
}

void
draw_lines(int n, const GeoPoint *pts, TdgColor colour, bool connected)
{
  // One point makes no line, so callers may pass short or empty lists.
  if (!ctx || n < 2 || !pts)
    return;
  std::vector<TdgVertex> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    v[size_t(i)] = {pts[i].x, pts[i].y, pts[i].z};
  int count = n;
  TdgVectAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = colour;
  atts.vect_conn = connected ? TdgMDDD : TdgMDMD;
  TdgFlags flags = 0x1 | 0x2 | 0x8; // colour source, colour, connection
  TdgVector(ctx, &count, v.data(), &atts, &flags);
}

void
end_markers(const CrkNclDsc &d)
{
  const GeoPoint ends[2] = {at(d.v_begin), at(d.v_end)};
  cube_markers(2, ends, kGreen);
}

} // namespace ncl

namespace ncl {

// Draws a delivered description from its own data alone, so it needs no collector in progress.
// Without front points draw_lines gets an empty list and returns, and the edges and end markers
// still show.
void
echo_front(Argument a, void **echo_data)
{
  const auto *d = reinterpret_cast<const CrkNclDsc *>(a);
  if (!d)
    return;
  echo_with(echo_data, [&] {
    if (d->n_crke > 0)
      gsw_hilite_edges(d->n_crke, d->e_list);
    std::vector<GeoPoint> pts;
    for (int i = 0; d->frntpts && i <= d->n_frntseg; ++i)
      pts.push_back(at(d->frntpts, i));
    draw_lines(int(pts.size()), pts.data(), kGreen, true);
    end_markers(*d);
  });
}

// Releases what the collector holds and returns 1 if something was on display. A null arg_data, as
// left by a failed setup, gives 0.
char
disarm(Argument, void *arg_data)
{
  auto *p = static_cast<Data *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  remove_buttons(p);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  const char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  CrkNclDsc &d = p->crkdata;
  // Only the pointer arrays are freed; the edges and vertices they refer to belong to the model.
  for (void *block : {static_cast<void *>(d.e_list), static_cast<void *>(d.v_list),
                      static_cast<void *>(d.v_corners), static_cast<void *>(p->frntpts.points),
                      static_cast<void *>(p->loop_pts)})
    if (block)
      utl_free(block);
  // Made with new, so it needs delete, while the other blocks come from the utl_ allocator.
  delete p->file_pts;
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

// Disarms first and then frees the description with the four arrays that finish gave it. The
// region pointer is left alone, as the description does not own it.
void
destroy(Argument a, void *arg_data)
{
  disarm(0, arg_data);
  auto *r = reinterpret_cast<CrkNclDsc *>(a);
  if (!r)
    return;
  for (void *block : {static_cast<void *>(r->e_list), static_cast<void *>(r->v_list),
                      static_cast<void *>(r->v_corners), static_cast<void *>(r->frntpts)})
    if (block)
      utl_free(block);
  utl_free(r);
}

} // namespace ncl
