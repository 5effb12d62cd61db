// Line-plot samples and the layer counts of picked points.
#include "Ait/ait.h"
#include "Gas/gas_gp.h"
#include "Pos/pos_int.h"
#include "Pos/pos_query.h"
#include "Red/red_facefunc.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"

#include <cmath>
#include <cstdint>

namespace {

// Bounds the second dimension of y: num_subdiv intervals need num_subdiv + 1 points, so 99 is the
// largest count accepted.
constexpr int kMaxSamples = 100;

int
face_gp(Face *f)
{
  // A missing face or a face without attributes gives 0, which the callers pass on as the gp
  // number.
  if (!f || !f->a_ptr)
    return 0;
  return static_cast<int>(reinterpret_cast<intptr_t>(
      sas_geo_face(GET_GPNUM, reinterpret_cast<intptr_t>(f->a_ptr), 0, 0, 0)));
}

struct FaceEval {
  Fgeomdesc_attr *desc;
  Map_pnt pt;
};

// Stores u and v in the FaceEval's own map point, where the geometry evaluator also leaves x, y
// and z. The normal is requested by the call but dropped; pt is written only on success.
int
eval_on_face(void *data, float u, float v, GeoPoint *pt)
{
  auto *fe = static_cast<FaceEval *>(data);
  fe->pt.u = u;
  fe->pt.v = v;
  GeoPoint normal;
  if (fe->desc->geo_func->eval_func(fe->desc, &fe->pt, 1, &normal) != 1)
    return 0;
  *pt = GeoPoint{fe->pt.x, fe->pt.y, fe->pt.z};
  return 1;
}

} // namespace

int
pos_SurfPointData(Map_pnt *map_pnt, int layer, float *val, int *codes, int crk_flag)
{
  return pos_InterpPtVal(layer, GeoPoint{map_pnt->x, map_pnt->y, map_pnt->z}, map_pnt->face, val,
                         codes, crk_flag);
}

int
pos_SurfPointNumLayers(Map_pnt *map_pnt)
{
  return gas_GetGPNumLayers(face_gp(map_pnt->face));
}

// Searches from layer 0 upwards and returns the first non-zero conn_low_layer, or 0 when no layer
// has one.
int
pos_SurfPointConnOpt(Map_pnt *map_pnt)
{
  const int gp = face_gp(map_pnt->face);
  const int layers = gas_GetGPNumLayers(gp);
  for (int ly = 0; ly < layers; ly++) {
    gasLP lp{};
    if (gas_GetGPs(gp, ly, &lp) && lp.conn_low_layer != 0)
      return lp.conn_low_layer;
  }
  return 0;
}

int
pos_ElemNdNumLayers(Face *msh_face)
{
  // Zeroed first, so a lookup that writes nothing leaves a null face, for which face_gp gives 0.
  sasTopEntity ent{};
  sas_GetMshFaceParentEntity(msh_face, GEO, &ent);
  return gas_GetGPNumLayers(face_gp(ent.top.f));
}

int
pos_NdNumLayers(Vertex *msh_vt)
{
  sasTopEntity ent{};
  sas_GetMshVtParentEntity(msh_vt, GEO, &ent);
  int count = 0;
  NumLayersOfParent(&ent, &count);
  return count;
}

int
pos_line_samples(int (*eval)(void *data, float u, float v, GeoPoint *pt),
                 void *data,
                 const float *uv0,
                 const float *uv1,
                 int num_subdiv,
                 int layer,
                 float *x,
                 float (*y)[100],
                 int *resp_codes)
{
  // The sample arrays hold 100 points.
  if (num_subdiv < 1 || num_subdiv >= kMaxSamples)
    return 0;
  // With u from 0.2 to 1.0 and num_subdiv 4, du is 0.2 and the five samples get x = 0, 0.25, 0.5,
  // 0.75 and 1.
  const float du = (uv1[0] - uv0[0]) / num_subdiv, dv = (uv1[1] - uv0[1]) / num_subdiv;
  for (int i = 0; i <= num_subdiv; i++) {
    x[i] = static_cast<float>(i) / num_subdiv;
    float val[25] = {};
    GeoPoint pt;
    // The order matters: pt is uninitialised until eval succeeds, and the short circuit keeps it
    // from being read before that.
    const int ok = eval(data, uv0[0] + i * du, uv0[1] + i * dv, &pt) &&
                   pos_InterpPtVal(layer, pt, nullptr, val, resp_codes, 0) == 1;
    // Writes all 25 rows, so y needs at least that many. A failed sample becomes NaN in every row,
    // leaving a gap, and the function still returns 1.
    for (int j = 0; j < 25; j++)
      y[j][i] = ok ? val[j] : std::nanf("");
  }
  return 1;
}

int
PosLinePlotData(
    posMapPt *line, int num_subdiv, int layer, float *x, float (*y)[100], int *resp_codes)
{
  Face *f = line[0].face;
  if (!f || !f->a_ptr)
    return 0;
  auto *desc = reinterpret_cast<Fgeomdesc_attr *>(
      sas_face(GET_F_GEOMDESC, reinterpret_cast<intptr_t>(f->a_ptr), 0, 0, 0));
  if (!desc || !desc->geo_func || !desc->geo_func->eval_func)
    return 0;
  // Works on a copy of line[0], so evaluation leaves the caller's end points unchanged. Both ends
  // are taken as parameters on the face of line[0]; the face of line[1] is not consulted.
  FaceEval fe{desc, line[0]};
  const float uv0[2] = {line[0].u, line[0].v}, uv1[2] = {line[1].u, line[1].v};
  return pos_line_samples(eval_on_face, &fe, uv0, uv1, num_subdiv, layer, x, y, resp_codes);
}

int
pos_MaxLayersInModel()
{
  // Pairs with redPopModel at the end; an early return between them would leave the push
  // unmatched.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  int most = 0;
  if (m && m->mf_ptr) {
    // The ring of the level's faces, bounded against a ring that does not close.
    Face *f = m->mf_ptr;
    for (long step = 0; f && step < (1L << 26); step++) {
      const int n = gas_GetGPNumLayers(face_gp(f));
      most = n > most ? n : most;
      f = f->f_next;
      if (f == m->mf_ptr)
        break;
    }
  }
  redPopModel();
  return most;
}
