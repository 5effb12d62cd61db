// Collectors of a new part-through surface crack (a mouth of at least three edges with two
// corners, the front a straight line or a circular arc between the mouth's ends) and of a new
// penny-shaped surface crack at a model corner (at least four edges, a circular front).
#include <cmath>
#include <cstring>

#include "Col/col_ncl_int.h"
#include "Gbl/gbl_chk.h"
#include "Gsw/gsw_Hilight.h"
#include "Sas/sas_sgquery.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

using namespace colp;
using namespace ncl;

namespace {

const char kHitFinish[] = "Hit FINISH when all the crack edges are collected.";
const char kNoNormal[] = "Cannot form the crack's normal line; collect the edges again";
const char kThird[] = "Indicate the third crack surface corner point along the crack edge line ";
const char kFourth[] = "Indicate the fourth crack surface corner point along the crack edge line ";

const Texts part_thru_texts{
    "First specify the lines that form the crack edge line",
    "This line was already selected.  Try again or Quit",
    "An edge was not found at this location.  Try again or Quit",
    {"First hit a point on the normal line.  Then key in coordinates.", nullptr}};
const Texts penny_texts{
    "First specify the lines that form the crack edge line.",
    "This line was already selected.  Try again or Quit",
    "An edge  was not found at this location.  Try again or Quit",
    {"First hit a point on the normal line.  Then key in coordinates", nullptr}};

GeoPoint
scaled(const GeoPoint &a, float s)
{
  return GeoPoint{a.x * s, a.y * s, a.z * s};
}

bool
unit(GeoPoint *v)
{
  const float l = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  if (!(l > 1e-12f) || !std::isfinite(l))
    return false;
  *v = scaled(*v, 1 / l);
  return true;
}

/// The normal line from the mouth into the solid, twice the tips' distance long, and the
/// start of it on the mouth: 0 when the chain gives no plane, no surface normal or no side
/// out of the solid.
int
GetNormLine(Data *p)
{
  CrkNclDsc &d = p->crkdata;
  const GeoPoint A = at(d.v_begin), B = at(d.v_end);
  p->tip_line[0] = {A.x, A.y, A.z};
  p->tip_line[1] = {B.x, B.y, B.z};
  GeoPoint dir{B.x - A.x, B.y - A.y, B.z - A.z};
  const float s = std::sqrt(dist2(A, B));
  if (!unit(&dir))
    return 0;
  const GeoPoint mid{(A.x + B.x) / 2, (A.y + B.y) / 2, (A.z + B.z) / 2};
  GeoNormPlane plane{};
  GeoPtNormToParPlan(&mid, &dir, &plane);
  EdgPnt mouth{};
  if (!gbl_chk_intsctplanelist(d.n_crke, d.e_list, &plane, &mouth)) {
    if (p->kind == kPartThru) {
      Edge *e = d.e_list[d.n_crke == 3 ? 1 : d.n_crke / 2];
      GeoPointPar t = 0;
      segParCenter(e, &t);
      GeoPoint q{};
      segPtAtPar(e, &t, &q);
      mouth = EdgPnt{e, Hchy_level(0), q.x, q.y, q.z, 0.5f};
    } else {
      float tol = s / 50;
      GeoPoint q = mid;
      if (!gbl_clstpt_edge(level(), &tol, &q, &mouth, 0) || !mouth.edge)
        return 0;
      mouth.e_type = Hchy_level(0);
    }
  }
  GeoPoint n{};
  if (!gbl_chk_enormal(&mouth, &n))
    return 0;
  const GeoPlane in_plane{plane.a, plane.u, plane.v};
  GeoPoint projected{};
  if (GeoProjVecPlane(&n, &in_plane, &projected) == GeoValid && unit(&projected))
    n = projected;
  else if (!unit(&n))
    return 0;
  // The line runs into the solid: the normal is taken pointing out of it. A chain without an
  // outside (inside the solid, or on a sheet) has no normal line.
  if (!outward(GeoPoint{mouth.x, mouth.y, mouth.z}, s / 100, &n))
    return 0;
  p->norm_line[0] = {mouth.x, mouth.y, mouth.z};
  p->norm_line[1] = {mouth.x - 2 * s * n.x, mouth.y - 2 * s * n.y, mouth.z - 2 * s * n.z};
  d.midcrkept = mouth;
  p->norm_made = 1;
  if (p->kind == kPartThru)
    p->toler = s / 50;
  return 1;
}

/// The proposed front: the straight line between the mouth's ends (part-through from v_end to
/// v_begin, penny from v_begin to v_end).
void
straight_front(Data *p)
{
  if (p->frntpts.points)
    utl_free(p->frntpts.points);
  const CrkNclDsc &d = p->crkdata;
  const VtxPnt &a = p->kind == kPartThru ? d.v_end : d.v_begin;
  const VtxPnt &b = p->kind == kPartThru ? d.v_begin : d.v_end;
  auto *pts = static_cast<float *>(utl_calloc(6, sizeof(float)));
  const float xyz[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  std::memcpy(pts, xyz, sizeof xyz);
  p->frntpts = Intrp_pts{1, 0, pts};
}

void
no_front(Data *p)
{
  if (p->frntpts.points)
    utl_free(p->frntpts.points);
  p->frntpts = Intrp_pts{};
}

/// The circular front from v_end through the point to v_begin: 0 (front unchanged) when the
/// point or the tips lie too close together.
int
circular_front(Data *p, const GeoPoint &through)
{
  GeoPoint a = at(p->crkdata.v_end), b = at(p->crkdata.v_begin), m = through;
  Intrp_pts f{};
  if (!gbl_chk_circfrnpts(&a, &b, &m, p->toler, &f) || !f.points || f.n < 1) {
    if (f.points)
      utl_free(f.points);
    return 0;
  }
  no_front(p);
  p->frntpts = f;
  return 1;
}

void
redraw(Data *p)
{
  if (!open_seg(&p->segment))
    return;
  const CrkNclDsc &d = p->crkdata;
  if (d.n_crke > 0)
    gsw_hilite_edges(d.n_crke, d.e_list);
  end_markers(d);
  if (p->kind == kPartThru) {
    GeoPoint corners[2];
    for (unsigned i = 0; i < p->n_colpts; ++i)
      corners[i] = at(d.v_corners[i]);
    cube_markers(int(p->n_colpts), corners, kGreen);
  }
  if (p->norm_made && (p->kind == kPenny || p->n_colpts == 2)) {
    const GeoPoint line[2] = {at(p->norm_line[0]), at(p->norm_line[1])};
    draw_lines(2, line, kRed, true);
  }
  if (p->frntpts.n >= 1 && p->frntpts.points) {
    std::vector<GeoPoint> pts;
    for (int i = 0; i <= p->frntpts.n; ++i)
      pts.push_back(at(p->frntpts.points, i));
    draw_lines(int(pts.size()), pts.data(), kRed, true);
  }
  show_seg(p->segment);
}

void
say_all(std::initializer_list<const char *> lines)
{
  for (const char *l : lines)
    say(Info, l);
}

// ---- Part-through ----

void pt_front(TdgPickVector *pick, char *data);
void pt_corner(TdgPickVector *pick, char *data);

void
pt_front_prompt()
{
  say_all({"Indicate a point along the crack front line:",
           "You can either select the line between tips, or",
           "select a point on the normal to this line."});
}

/// With both corners: the normal line and the straight front, then the front step; back to
/// the edges when no normal line can be formed.
void
pt_corners_done(Data *p)
{
  if (!GetNormLine(p)) {
    say(Info, kNoNormal);
    back_to_edges(p);
    return;
  }
  straight_front(p);
  p->redraw(p);
  pt_front_prompt();
  ColPickArm(p->self, pt_front, p);
}

void
pt_edges_done(void *data)
{
  auto *p = static_cast<Data *>(data);
  ColPickCancel(p->self);
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  CrkNclDsc &d = p->crkdata;
  const char *why = nullptr;
  if (!gbl_chk_crkedge(&d))
    why = "Crack edge data is not consistent.  Collect lines again or Quit.";
  else if (d.n_crke < 3)
    why = "This crack edge line needs at least 3 edges. Collect lines again or Quit.";
  if (why) {
    say(Info, why);
    say(Info, kHitFinish);
    back_to_edges(p);
    return;
  }
  make_buttons(p);
  if (d.n_crke == 3) {
    for (int i = 0; i < 2; ++i) {
      GeoPoint q{};
      gbl_chk_vcoords(d.v_list[i], &q);
      d.v_corners[i] = VtxPnt{d.v_list[i], level(), q.x, q.y, q.z};
    }
    p->n_colpts = 2;
    pt_corners_done(p);
    return;
  }
  p->redraw(p);
  say(Info, kThird);
  ColPickArm(p->self, pt_corner, p);
}

/// The position of the vertex among the chain's inner vertices, or -1.
int
inner_index(const CrkNclDsc &d, Vertex *v)
{
  for (int i = 0; i < d.n_crke - 1; ++i)
    if (d.v_list[i] == v)
      return i;
  return -1;
}

void
pt_corner(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<Data *>(data);
  CrkNclDsc &d = p->crkdata;
  Pick_pnt pp = to_pick(pick);
  VtxPnt v{};
  const char *refusal = nullptr;
  if (!gbl_hit_vertex(level(), &pp, &v) || !v.vertex) {
    refusal = "A vertex was not found at this location.  Try again or Quit";
  } else if (p->n_colpts == 1 && v.vertex == d.v_corners[0].vertex) {
    refusal = "This vertex was already selected.  Try again or Quit";
  } else if (inner_index(d, v.vertex) < 0) {
    refusal = "This vertex was not along the crack edge line.  Try again or Quit";
  }
  if (refusal) {
    say(Info, refusal);
    say(Info, p->n_colpts ? kFourth : kThird);
    ColPickArm(p->self, pt_corner, p);
    return;
  }
  v.v_type = level();
  d.v_corners[p->n_colpts++] = v;
  if (p->n_colpts == 1) {
    p->redraw(p);
    say(Info, kFourth);
    ColPickArm(p->self, pt_corner, p);
    return;
  }
  if (inner_index(d, d.v_corners[1].vertex) < inner_index(d, d.v_corners[0].vertex)) {
    const VtxPnt first = d.v_corners[1];
    d.v_corners[1] = d.v_corners[0];
    d.v_corners[0] = first;
  }
  pt_corners_done(p);
}

void
pt_front(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<Data *>(data);
  GeoPoint pt{};
  int vertex = -1;
  const int hit = pick_test(p, pick, &pt, &vertex);
  if (hit == 0) {
    finish(p);
    return;
  }
  if (hit == 1) {
    if (circular_front(p, pt)) {
      p->redraw(p);
      say_all({"Indicate a point along the normal to surface, or",
               "point on the proposed crack front to accept it."});
    } else {
      straight_front(p);
      p->redraw(p);
      say_all({"This point was too close to edge, Try again or Quit.",
               "Indicate a point along the normal to surface.",
               "This point is going to be the on the crack front."});
    }
  } else {
    say(Info, "No line was hit, Try again or Quit.");
    pt_front_prompt();
  }
  ColPickArm(p->self, pt_front, p);
}

void
pt_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  setup(kPartThru, &part_thru_texts, pt_edges_done, pt_front, redraw, contin, client, arg_data,
        self);
}

// ---- Penny ----

void pn_front(TdgPickVector *pick, char *data);

void
pn_front_prompt()
{
  say_all({"Indicate a point along the normal to surface, or",
           "point on the proposed crack front to accept it."});
}

/// The suggested front point: on the normal line as far from its start as v_end is.
GeoPoint
SuggestFrontPoint(Data *p)
{
  const GeoPoint start = at(p->norm_line[0]);
  const float dist = std::sqrt(dist2(start, at(p->crkdata.v_end)));
  p->toler = dist / 50;
  GeoPoint dir{p->norm_line[1].x - start.x, p->norm_line[1].y - start.y,
               p->norm_line[1].z - start.z};
  unit(&dir);
  return GeoPoint{start.x + dist * dir.x, start.y + dist * dir.y, start.z + dist * dir.z};
}

void
pn_edges_done(void *data)
{
  auto *p = static_cast<Data *>(data);
  ColPickCancel(p->self);
  CrkNclDsc &d = p->crkdata;
  if (d.n_crke <= 3) {
    say(Info, "Need at least 4 edges.");
    arm_edges(p); // the edges stay and so does the Finish button
    return;
  }
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  if (!gbl_chk_crkedge(&d)) {
    say_all({"Crack edge data is not consistent.", "Collect crack edge lines again or Quit.",
             kHitFinish});
    back_to_edges(p);
    return;
  }
  if (!GetNormLine(p)) {
    say(Info, kNoNormal);
    back_to_edges(p);
    return;
  }
  if (!circular_front(p, SuggestFrontPoint(p)))
    straight_front(p);
  free_seg(&p->segment);
  p->redraw(p);
  make_buttons(p);
  pn_front_prompt();
  ColPickArm(p->self, pn_front, p);
}

void
pn_front(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<Data *>(data);
  GeoPoint pt{};
  int vertex = -1;
  const int hit = pick_test(p, pick, &pt, &vertex);
  if (hit == 0) {
    finish(p);
    return;
  }
  if (hit == 1) {
    if (circular_front(p, pt)) {
      p->redraw(p);
      pn_front_prompt();
    } else {
      no_front(p);
      p->redraw(p);
      say_all({"This point was too close to edge, Try again or Quit.",
               "Indicate a point along the normal to surface.",
               "This point is going to be the on the crack front."});
    }
  } else {
    say_all({"Neither the normal to surface nor the proposed ",
             "crack front was hit, Try again or Quit."});
    pn_front_prompt();
  }
  ColPickArm(p->self, pn_front, p);
}

void
pn_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  setup(kPenny, &penny_texts, pn_edges_done, pn_front, redraw, contin, client, arg_data, self);
}

} // namespace

int
IntscPickNormal(const TdgVertex norm_line[2], const TdgPickVector *pick, GeoPoint *point)
{
  TdgPickVector line{norm_line[0], norm_line[1], 0, 0};
  return IntscPickVecs(&line, pick, point);
}

ColObj NclPartThruCrk =
    proto("Specify the non-symmetry part-thru surface crack edge line and crack front.",
          echo_front,
          pt_setup,
          disarm,
          destroy,
          "Part-Thru Surface Crack Nucleation Collector",
          "",
          finish);
ColObj NclPnySurfCrk =
    proto("Specify the non-symmetry penny shape surface crack edge line and crack front.",
          echo_front,
          pn_setup,
          disarm,
          destroy,
          "Penny Surface Crack Nucleation Collector",
          "",
          finish);
