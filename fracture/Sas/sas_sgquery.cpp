// The geometric queries that every configuration of the attribute layer shares unchanged; they
// reach the geometry only through the queries that each configuration has in its own form.

#include "Sas/sas_sgquery.h"

#include "Red/red_adj.h"
#include "Sas/sas_int.h"

void
segParCenter(Edge *e, GeoPointPar *t)
{
  float lo = *t, hi = *t;
  segEdgeParBox(e, &lo, &hi);
  *t = 0.5f * (lo + hi);
}

GeoPointPar
segRatioToPar(Edge *e, float *ratio)
{
  float lo = 0.0f, hi = 0.0f;
  segEdgeParBox(e, &lo, &hi);
  return lo + *ratio * (hi - lo);
}

void
segLineEndPts(Edge *e, GeoPoint *p0, GeoPoint *p1)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  if (a && a->a_ptr)
    sas_vertex(GET_XYZ, sas_a(a->a_ptr), sas_a(p0), 0, 0);
  if (b && b->a_ptr)
    sas_vertex(GET_XYZ, sas_a(b->a_ptr), sas_a(p1), 0, 0);
}

void
segStartVt(Edge *e, Vertex **v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  *v = segOpposite(e) ? b : a;
}

sgBool
segClstParToPt(Edge *e, GeoPoint *pt, GeoPointPar *t)
{
  float ratio = 0.0f;
  if (!segRatioAtPt(e, pt, &ratio))
    return sgFalse;
  *t = segRatioToPar(e, &ratio);
  return sgTrue;
}

sgBool
segUnitTanAtPt(Edge *e, GeoPoint *pt, GeoPoint *tan)
{
  GeoPointPar t = 0.0f;
  if (!segClstParToPt(e, pt, &t))
    return sgFalse;
  segUnitTanAtPar(e, &t, tan);
  return sgTrue;
}

void
sgParCenter(Face *f, GeoSurfPar *par)
{
  if (!f || !f->a_ptr)
    return;
  float box[4] = {0, 0, 0, 0};
  sas_face(GET_FACE_BOX, sas_a(f->a_ptr), sas_a(box), 0, 0);
  par->u = 0.5f * (box[0] + box[1]);
  par->v = 0.5f * (box[2] + box[3]);
}
