// The modeler's search for the face use beside which a new face through an existing edge falls:
// the angular sector about the edge that the new face's normal points into, among the face
// uses of one region, with the face normals from the descriptors' own operations; and the right
// face of an edge on a surface, looked for on the edge's single crack mate when the edge is an
// open crack boundary without one of its own.

#include "Red/red_wing.h"

#include "Err/err_pckg.h"
#include "Red/red_facefunc.h"
#include "Red/red_query_int.h"

namespace {

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

constexpr float kPiF = 3.1415927f;

// Low byte of the crack code of an open crack boundary edge.
constexpr int kOpenBoundary = 2;

Edge *
edge_mate(Edge *e)
{
  return e->a_ptr ? reinterpret_cast<Edge *>(sas_edge(GET_CRK_MATE, rq_arg(e->a_ptr), 0, 0, 0))
                  : nullptr;
}

Vertex *
vertex_mate(Vertex *v)
{
  return v && v->a_ptr
             ? reinterpret_cast<Vertex *>(sas_vertex(GET_CRK_MATE, rq_arg(v->a_ptr), 0, 0, 0))
             : nullptr;
}

GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint c;
  GeoCrossProd(&a, &b, &c);
  return c;
}

// The normal of the face a use lies on, turned to the side of its face use.
bool
use_normal(Edgeuse *eu, GeoPoint *n)
{
  Faceuse *fu = rq_eu_fu(eu);
  Face *face = fu->fuf_ptr;
  Fgeomdesc_attr *d = rq_fdesc(face);
  if (d && sas_fops(d)->facenorm_func) {
    if (!sas_fops(d)->facenorm_func(rq_fatt(face), n))
      return false;
  } else if (!red_faceconstrnorm(face, n)) {
    return false;
  }
  if (fu->orientation == SAME || fu->orientation == OUTSIDE)
    *n = GeoPoint{-n->x, -n->y, -n->z};
  return true;
}

} // namespace

int
red_chk_fwing(Edge *e, Vertex *tail_v, float *normal, Region *r, Face **f, Orient *side, Shell **s)
{
  *f = nullptr;
  *s = nullptr;
  if (!e || !e->eeu_ptr)
    return 0;
  if (e->eeu_ptr->upptr == SHELL) {
    Shell *ws = e->eeu_ptr->up.eus_ptr;
    if (ws && ws->sr_ptr == r) {
      *side = UNSPECIFIED;
      *s = ws;
      return 1;
    }
    info("NOT_CHKFW_SAMEREG");
    return 0;
  }
  Edgeuse *eu_fst = e->eeu_ptr;
  if (rq_eu_tail(eu_fst) == tail_v && eu_fst->eueu_mate_ptr)
    eu_fst = eu_fst->eueu_mate_ptr;
  Vertex *head = rq_eu_tail(eu_fst);
  if (head == tail_v) {
    info("FND_CHKFW_SELFLOOP");
    return 0;
  }
  const GeoPoint tail_p = rq_xyz(tail_v), head_p = rq_xyz(head);
  GeoLine line;
  GeoGenLine(&tail_p, &head_p, &line);
  const GeoPoint d = line.e;
  const GeoPoint cn{normal[0], normal[1], normal[2]};
  const GeoPoint ref = cross(d, cn);
  const float tol = 0.001f * GeoVecLen(&d);
  if (GeoNullVec(&ref, &tol)) {
    info("BAD_CHKFW_CONSTRNOR");
    return 0;
  }
  bool met = false, failed = false;
  float best = 2.0f * kPiF;
  rq_each_radial(eu_fst, [&](Edgeuse *eu) {
    Faceuse *fu = rq_eu_fu(eu);
    if (!fu || !fu->fus_ptr || fu->fus_ptr->sr_ptr != r)
      return false;
    met = true;
    GeoPoint n;
    if (!use_normal(eu, &n)) {
      failed = true;
      return true;
    }
    GeoPoint a = ref, b = cross(d, n);
    const float angle = GeoAngVecAboutLine(&line, &a, &b);
    if (angle <= best) {
      best = angle;
      *f = fu->fuf_ptr;
      *side = fu->orientation;
      *s = fu->fus_ptr;
    }
    return false;
  });
  if (failed) {
    *f = nullptr;
    *s = nullptr;
    return 0;
  }
  if (!met) {
    info("NOT_CHKFW_SAMEREG");
    return 0;
  }
  return 1;
}

int
red_chk_ecrkside(
    Edge **e, Face *surface, Orient orient, Vertex **tail_v, Face **right_f, Loop **right_l)
{
  *right_f = nullptr;
  *right_l = nullptr;
  Edge *edge = *e;
  if (!edge)
    return 0;
  Face *lf = nullptr;
  Loop *ll = nullptr;
  red_chk_surffe(edge, surface, orient, *tail_v, right_f, &lf, right_l, &ll);
  if (*right_f)
    return 1;
  const bool symm = edge->a_ptr && sas_edge(TST_SYMM_CRKSIDE, rq_arg(edge->a_ptr), 0, 0, 0);
  const intptr_t code =
      edge->a_ptr
          ? reinterpret_cast<intptr_t>(sas_edge(GET_FRAC_CODE, rq_arg(edge->a_ptr), 0, 0, 0))
          : 0;
  Edge *mate = edge_mate(edge);
  if (symm || (code & 0xff) != kOpenBoundary || !mate || mate == edge)
    return 0;
  // The crack's other side: the mate edge seen from the tail vertex's mate.
  Vertex *tail_mate = vertex_mate(*tail_v);
  Face *rf = nullptr;
  Loop *rl = nullptr;
  red_chk_surffe(mate, surface, orient, tail_mate, &rf, &lf, &rl, &ll);
  if (!rf)
    return 0;
  *e = mate;
  *tail_v = tail_mate;
  *right_f = rf;
  *right_l = rl;
  return 1;
}
