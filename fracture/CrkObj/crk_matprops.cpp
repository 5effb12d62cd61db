// The material at a crack-front point: the region inside the crack face at the front edge, its
// material, and the constants at the temperature of the finite-element results there.

#include "CrkObj/crk_matprops.h"

#include "CrkObj/crk_sup_int.h"
#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_fem_results.h"
#include "Host/host_pending.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace crksup;

namespace {

constexpr int kTemperatureCode = 200;
constexpr float kDefaultMrpTol = 0.01f;

// The constants that follow the temperature, in one record so that both branches interpolate
// the same way: E11 E22 E33 v12 v23 v13 G12 G23 G31 kIc1.
constexpr int kNumValues = 10;
struct Constants {
  float v[kNumValues];
};

Constants
constants_of(const mpHandle *h)
{
  return {{h->E11, h->E22, h->E33, h->v12, h->v23, h->v13, h->G12, h->G23, h->G31, h->kIc1}};
}

struct TempRecord {
  float t;
  Constants c;
};

// What the two branches share: the base record of the point's material and whether the point
// could be placed.
struct PointMaterial {
  gasMatProps base;
  bool found;
};

// The crack face at the edge and the material of the region inside it.
bool
point_material(OdcObject obj, Edge *edge, PointMaterial *pm)
{
  pm->found = false;
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(frEntry));
  FillFaceRegLST(obj, list);
  const std::vector<frEntry> entries = list_items<frEntry>(list);
  lstFREE(&list);
  Face *face = nullptr;
  if (edge)
    for (Face *f : faces_on(edge))
      if (crack_face(f, obj)) {
        face = f;
        break;
      }
  Region *r = nullptr;
  for (const frEntry &e : entries)
    if (face && e.f == face) {
      r = e.r;
      break;
    }
  if (!face || !r || !r->a_ptr) {
    utl_echo_printf("Crk_MatProps -> no crack face adjacent to edge\n");
    return false;
  }
  const int mat = static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_region(GET_MATNUM, arg(r->a_ptr), 0, 0, 0)));
  if (gas_GetMPs(mat, &pm->base) != gasTrue || !pm->base.mp_handle) {
    utl_echo_printf("Crk_MatProps -> no material %d for the region inside the crack face\n", mat);
    return false;
  }
  pm->found = true;
  return true;
}

// The temperature records of the material, coldest first (a stable sort keeps the table order
// of equal temperatures). false with a message when there are more than the table holds.
bool
temperature_records(const gasMatProps &base, std::vector<TempRecord> *out)
{
  int total = 0;
  gas_GetNumMPsTotal(&total);
  int key = -1;
  int seen = 0;
  for (gasBoolean ok = gas_GetFirstMP(&key); ok == gasTrue && seen < total;
       ok = gas_GetNextMP(&key), seen++) {
    gasMatProps mp{};
    if (gas_GetMPs(key, &mp) != gasTrue || !mp.mp_handle || mp.mp_handle->ref_mat != 1 ||
        std::strncmp(mp.name, base.name, sizeof(mp.name)) != 0)
      continue;
    out->push_back({mp.mp_handle->ref_temp, constants_of(mp.mp_handle)});
  }
  if (static_cast<int>(out->size()) > kCrkMaxTempRecords) {
    utl_echo_printf("Crk_MatProps -> material %.32s has %d temperature records, more than %d\n",
                    base.name, static_cast<int>(out->size()), kCrkMaxTempRecords);
    return false;
  }
  std::stable_sort(out->begin(), out->end(),
                   [](const TempRecord &a, const TempRecord &b) { return a.t < b.t; });
  return true;
}

// The temperature at pt from the result mesh; *have false when the mesh has no temperature.
bool
temperature_at(elcHandle *mrp, GeoPoint pt, float *t, bool *have)
{
  *have = false;
  float tol = mrp->tol > 0.0f ? mrp->tol : kDefaultMrpTol;
  float val[MRP_MAX_NODE_VALUES + MRP_MAX_ELEM_VALUES] = {};
  if (!mrpQuery(mrp, pt, &tol, val, 0, 1))
    return false;
  int codes[MRP_MAX_NODE_VALUES + MRP_MAX_ELEM_VALUES] = {};
  const int n = std::min(mrpRespCodes(mrp, codes), MRP_MAX_NODE_VALUES + MRP_MAX_ELEM_VALUES);
  for (int i = 0; i < n; i++)
    if (codes[i] == kTemperatureCode) {
      *t = val[i];
      *have = true;
      break;
    }
  return true;
}

// The constants of the point: the base record without temperature records or result mesh,
// else interpolated in the records at the point's temperature (the coldest record without
// one). false when the query fails or the records cannot be interpolated.
bool
constants_at(const gasMatProps &base, GeoPoint pt, Constants *c, float *temp)
{
  *c = constants_of(base.mp_handle);
  std::vector<TempRecord> recs;
  if (!temperature_records(base, &recs))
    return false;
  elcHandle *mrp = nullptr;
  if (recs.empty() || !gbl_fem_get_mrp(&mrp) || !mrp)
    return true;
  float t = 0.0f;
  bool have = false;
  if (!temperature_at(mrp, pt, &t, &have))
    return false;
  if (!have) {
    *c = recs.front().c;
    return true;
  }
  *temp = t;
  for (size_t i = 1; i < recs.size(); i++)
    if (recs[i].t == recs[i - 1].t) {
      // Two constants for one temperature: no value between them is defined.
      utl_echo_printf("Crk_MatProps -> material %.32s has two temperature records at %g\n",
                      base.name, static_cast<double>(recs[i].t));
      return false;
    }
  if (t <= recs.front().t) {
    *c = recs.front().c;
    return true;
  }
  if (t >= recs.back().t) {
    *c = recs.back().c;
    return true;
  }
  for (size_t i = 0; i + 1 < recs.size(); i++) {
    const TempRecord &a = recs[i], &b = recs[i + 1];
    if (a.t <= t && t <= b.t) {
      const float f = (t - a.t) / (b.t - a.t);
      for (int k = 0; k < kNumValues; k++)
        c->v[k] = a.c.v[k] + f * (b.c.v[k] - a.c.v[k]);
      return true;
    }
  }
  return true;
}

void
zero3(float *a)
{
  if (a)
    a[0] = a[1] = a[2] = 0.0f;
}

bool
orthotropic(const gasMatProps &mp)
{
  return mp.mp_handle->mat_type == 2 || mp.mp_handle->mat_type == 3;
}

// What both queries do first: every output 0, the geometry level current (the caller keeps
// the level it had), the material of the point.
bool
start_query(OdcObject obj,
            Edge *edge,
            int *mtype,
            float *e,
            float *nu,
            float *angles,
            float *temp,
            PointMaterial *pm)
{
  *mtype = CRK_MAT_ISOTROPIC;
  for (float *a : {e, nu, angles})
    zero3(a);
  *temp = 0.0f;
  set_level(GEO);
  return point_material(obj, edge, pm);
}

} // namespace

void
GetInsideRegion(Face *face, Region **r_inside)
{
  Region *r0 = nullptr, *r1 = nullptr;
  red_g_rf(face, &r0, &r1);
  if (!r0 || !r0->rs_ptr)
    return;
  Shell *s = r0->rs_ptr;
  do {
    if (s->downptr == FACEUSE && s->dwn.sfu_ptr) {
      *r_inside = s->dwn.sfu_ptr->orientation == OUTSIDE ? r1 : r0;
      return;
    }
    s = s->rs_next;
  } while (s && s != r0->rs_ptr);
}

int
FillFaceRegLST(OdcObject crk_obj, lstHandle f_regLST)
{
  lstCLEAR(f_regLST);
  KeepLevel keep;
  set_level(GEO);
  for (Face *f : level_faces()) {
    if (!crack_face(f, crk_obj))
      continue;
    frEntry e{f, nullptr};
    GetInsideRegion(f, &e.r);
    list_append(f_regLST, e);
  }
  return 1;
}

int
Crk_MatProps(OdcObject obj,
             Edge *edge,
             GeoPoint pt,
             int *mtype,
             float *emod,
             float *nu,
             float *gmod,
             float *kic,
             float *angles,
             float *temp)
{
  for (float *a : {kic, gmod})
    zero3(a);
  KeepLevel keep;
  PointMaterial pm{};
  if (!start_query(obj, edge, mtype, emod, nu, angles, temp, &pm))
    return 0;
  if (orthotropic(pm.base))
    return Crk_OrthoMatProps(obj, edge, pt, mtype, emod, nu, gmod, angles, temp);
  Constants c{};
  if (!constants_at(pm.base, pt, &c, temp))
    return 0;
  emod[0] = c.v[0];
  nu[0] = c.v[3];
  kic[0] = c.v[9];
  return 1;
}

int
Crk_OrthoMatProps(OdcObject obj,
                  Edge *edge,
                  GeoPoint pt,
                  int *mtype,
                  float *E,
                  float *nu,
                  float *G,
                  float *angles,
                  float *temp)
{
  zero3(G);
  KeepLevel keep;
  PointMaterial pm{};
  if (!start_query(obj, edge, mtype, E, nu, angles, temp, &pm))
    return 0;
  const int cs = pm.base.mp_handle->cs_num;
  gasCoordSys sys{};
  if (cs != 0 && gas_GetCS(cs, &sys) == gasTrue && sys.cs_handle)
    for (int k = 0; k < 3; k++)
      angles[k] = sys.cs_handle->rot[k];
  *mtype = CRK_MAT_ORTHOTROPIC;
  Constants c{};
  if (!constants_at(pm.base, pt, &c, temp))
    return 0;
  for (int k = 0; k < 3; k++) {
    E[k] = c.v[k];
    nu[k] = c.v[3 + k];
    G[k] = c.v[6 + k];
  }
  return 1;
}
