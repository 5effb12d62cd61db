// Collector of a new surface crack whose mouth is an open chain or a closed loop of edges and
// whose front holds one point a chain vertex, proposed inside the solid along the vertex
// normals, moved deeper or shallower by one pick, changed point by point or read from a file.
#include <cmath>
#include <cstring>

#include "Col/col_ncl_int.h"
#include "Gbl/gbl_chk.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_locate.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

using namespace colp;
using namespace ncl;

namespace {

const Texts loop_texts{"First specify the edges that form the crack.",
                       "This edge was already selected.  Try again or Quit",
                       "An edge was not found at this location.  Try again or Quit",
                       {"First hit a vertex on the set of crack edges.",
                        "Then key in coordinates for the crack front at that location."}};

/// Chain vertices with a front point: one more than the edges on an open chain.
int
n_vertices(const Data *p)
{
  return p->crkdata.n_crke + (p->loop_state == 1 ? 1 : 0);
}

GeoPoint
vertex_xyz(Vertex *v)
{
  GeoPoint q{};
  gbl_chk_vcoords(v, &q);
  return q;
}

/// The unit surface normal at the vertex, out of the solid where that can be told (null when
/// the vertex has none).
GeoPoint
vertex_normal(Vertex *v, float probe)
{
  GeoPoint n{0, 0, 0};
  if (!red_chk_vnormal(v, &n))
    return GeoPoint{0, 0, 0};
  outward(vertex_xyz(v), probe, &n);
  return n;
}

/// The mean length of the chain's edges, from its vertices.
float
mean_edge(const Data *p)
{
  const CrkNclDsc &d = p->crkdata;
  const int n = d.n_crke;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (p->loop_state == 1) ? i + 1 : (i + 1) % n;
    sum += std::sqrt(double(dist2(vertex_xyz(d.v_list[i]), vertex_xyz(d.v_list[j]))));
  }
  return n > 0 ? float(sum / n) : 0.0f;
}

/// Every front point at the depth below its vertex along the vertex's normal.
void
front_at_depth(Data *p, float depth)
{
  for (int i = 0; i < n_vertices(p); ++i) {
    const GeoPoint v = vertex_xyz(p->crkdata.v_list[i]);
    const GeoPoint n = vertex_normal(p->crkdata.v_list[i], mean_edge(p) / 100);
    p->loop_pts[3 * i] = v.x - depth * n.x;
    p->loop_pts[3 * i + 1] = v.y - depth * n.y;
    p->loop_pts[3 * i + 2] = v.z - depth * n.z;
  }
}

/// The normal line from the first chain vertex into the solid, a third of the mean edge long.
void
GetNormLine(Data *p)
{
  const float len = mean_edge(p) / 3;
  const GeoPoint v = vertex_xyz(p->crkdata.v_list[0]);
  const GeoPoint n = vertex_normal(p->crkdata.v_list[0], mean_edge(p) / 100);
  p->norm_line[0] = {v.x, v.y, v.z};
  p->norm_line[1] = {v.x - len * n.x, v.y - len * n.y, v.z - len * n.z};
  p->norm_made = 1;
}

/// The proposed front, a tenth of the mean edge below the chain.
void
SuggestFrontLine(Data *p)
{
  if (p->loop_pts)
    utl_free(p->loop_pts);
  p->loop_pts =
      static_cast<float *>(utl_calloc(size_t(3 * (p->crkdata.n_crke + 1)), sizeof(float)));
  front_at_depth(p, mean_edge(p) / 10);
}

/// The front's points in order, closing back to the first on a loop.
std::vector<GeoPoint>
front_line(const float *pts, int n_pts, bool closed)
{
  std::vector<GeoPoint> line;
  for (int i = 0; i < n_pts; ++i)
    line.push_back(at(pts, i));
  if (closed && n_pts > 0)
    line.push_back(at(pts, 0));
  return line;
}

void
redraw(Data *p)
{
  if (!open_seg(&p->segment))
    return;
  const CrkNclDsc &d = p->crkdata;
  gsw_hilite_edges(d.n_crke, d.e_list);
  end_markers(d);
  const GeoPoint normal[2] = {at(p->norm_line[0]), at(p->norm_line[1])};
  draw_lines(2, normal, kRed, true);
  const int n = n_vertices(p);
  std::vector<GeoPoint> line = front_line(p->loop_pts, n, p->loop_state == 2);
  draw_lines(int(line.size()), line.data(), kRed, true);
  if (p->loop_state == 1) {
    const GeoPoint tail[2] = {at(p->loop_pts, n - 1), vertex_xyz(d.v_list[n - 1])};
    draw_lines(2, tail, kRed, true);
  }
  show_seg(p->segment);
}

void sl_front(TdgPickVector *pick, char *data);

void
sl_edges_done(void *data)
{
  auto *p = static_cast<Data *>(data);
  ColPickCancel(p->self);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  CrkNclDsc &d = p->crkdata;
  if (!gbl_chk_crkedgeloop(&d, &p->loop_state)) {
    say(Info, "Crack edge data is not consistent.");
    say(Info, "Collect crack edge lines again or Quit.");
    say(Info, "Hit FINISH when all the crack edges are collected.");
    back_to_edges(p);
    return;
  }
  if (p->loop_state == 2)
    d.v_list[d.n_crke] = nullptr; // filled only for an open chain
  GetNormLine(p);
  SuggestFrontLine(p);
  free_seg(&p->segment);
  redraw(p);
  make_buttons(p);
  say(Info, "Indicate a point along the normal to surface, or point to the");
  say(Info, "proposed crack front to accept it, or pick vertices on the crack");
  say(Info, "edge line to key-in the crack front coordinates.");
  ColPickArm(p->self, sl_front, p);
}

void
sl_front(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<Data *>(data);
  GeoPoint pt{};
  int vertex = -1;
  const int hit = pick_test(p, pick, &pt, &vertex);
  if (hit >= 0)
    free_seg(&p->segment);
  if (hit == 0) {
    finish(p);
    return;
  }
  if (hit == 1 || hit == 2) {
    if (hit == 1)
      front_at_depth(p, std::sqrt(dist2(at(p->norm_line[0]), pt)));
    else
      std::memcpy(p->loop_pts + 3 * vertex, &pt, 3 * sizeof(float));
    redraw(p);
    say(Info, "Indicate a point along the normal to surface, a vertex on the ");
    say(Info, "crack edge or a point on the proposed crack front to accept it.");
  } else {
    say(Info, "Neither the normal, the proposed crack front or");
    say(Info, "a crack edge vertex was hit, Try again or Quit.");
    say(Info, "Indicate a point on the normal, a crack edge vertex,");
    say(Info, "or a point on the proposed crack front to accept.");
  }
  ColPickArm(p->self, sl_front, p);
}

void
sl_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  setup(kLoop, &loop_texts, sl_edges_done, sl_front, redraw, contin, client, arg_data, self);
}

void
sl_echo(Argument a, void **echo_data)
{
  const auto *d = reinterpret_cast<const CrkNclDsc *>(a);
  if (!d || d->n_crke <= 0 || !d->frntpts)
    return;
  const bool open = d->v_list && d->v_list[d->n_crke];
  const int n = d->n_crke + (open ? 1 : 0);
  echo_with(echo_data, [&] {
    gsw_hilite_edges(d->n_crke, d->e_list);
    std::vector<GeoPoint> line = front_line(d->frntpts, n, false);
    draw_lines(int(line.size()), line.data(), kGreen, true);
    const GeoPoint head[2] = {at(d->frntpts, 0), vertex_xyz(d->v_list[0])};
    draw_lines(2, head, kGreen, true);
    if (open) {
      const GeoPoint tail[2] = {at(d->frntpts, n - 1), vertex_xyz(d->v_list[n - 1])};
      draw_lines(2, tail, kGreen, true);
    }
    end_markers(*d);
  });
}

} // namespace

ColObj NclSurfLoopCrk = proto(" Specify the non-symmetry surface crack edges and crack front.",
                              sl_echo,
                              sl_setup,
                              disarm,
                              destroy,
                              "Surface Loop Crack Nucleation Collector",
                              "",
                              finish);
