#include "CrkObj/crk_matprops.h"

#include "CrkObj/crk_sup_int.h"
#include "Elc/mrp.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mp.h"
#include "Host/host_pending.h"
#include "Pos/pos.h"
#include "Utl/utl_echo.h"

#include <cstring>
#include <vector>

using namespace crksup;

namespace {

// Most temperature records of one material that take part in the interpolation.
constexpr int kMaxTempRecords = 21;

// Temperature records of the base material, in ascending temperature (bubble sort, so that
// equal temperatures keep their table order).
std::vector<mpHandle *>
temperature_records(const gasMatProps &base)
{
  std::vector<mpHandle *> out;
  int total = 0;
  gas_GetNumMPsTotal(&total);
  int key = -1;
  bool more = gas_GetFirstMP(&key) == gasTrue;
  for (int seen = 0; more && seen < total; seen++) {
    gasMatProps e{};
    if (gas_GetMPs(key, &e) == gasTrue && e.mp_handle && e.mp_handle->ref_mat == 1 &&
        std::strcmp(e.name, base.name) == 0 && static_cast<int>(out.size()) < kMaxTempRecords)
      out.push_back(e.mp_handle);
    more = gas_GetNextMP(&key) == gasTrue;
  }
  for (size_t i = 0; i + 1 < out.size(); i++)
    for (size_t j = 0; j + 1 < out.size() - i; j++)
      if (out[j]->ref_temp > out[j + 1]->ref_temp)
        std::swap(out[j], out[j + 1]);
  return out;
}

// The temperature of the result mesh at pt; true with *found false when no mesh or no
// temperature response exists, false when the query itself fails.
bool
temperature_at(GeoPoint pt, float *t, bool *found)
{
  *found = false;
  elcHandle *mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || !mrp)
    return true;
  float tol = mrp->tol > 0 ? mrp->tol : 0.01f;
  float fval[64]{};
  if (!mrpQuery(mrp, pt, &tol, fval, 0, 1))
    return false;
  int codes[64]{};
  const int n = mrpRespCodes(mrp, codes);
  for (int i = 0; i < n && i < 64; i++)
    if (codes[i] == TEMPERATURE) {
      *t = fval[i];
      *found = true;
      break;
    }
  return true;
}

// The named constants of the record at temperature t (linear between neighbouring records,
// the end record beyond either end), or of the coldest record without a temperature.
void
interpolate(const std::vector<mpHandle *> &recs,
            bool have_t,
            float t,
            const std::vector<float mpHandle::*> &fields,
            float *out)
{
  const size_t nf = fields.size();
  auto take = [&](const mpHandle *r) {
    for (size_t k = 0; k < nf; k++)
      out[k] = r->*fields[k];
  };
  if (!have_t || t < recs.front()->ref_temp) {
    take(recs.front());
    return;
  }
  if (t > recs.back()->ref_temp) {
    take(recs.back());
    return;
  }
  for (size_t i = 0; i + 1 < recs.size(); i++) {
    const mpHandle *a = recs[i], *b = recs[i + 1];
    if (a->ref_temp <= t && t <= b->ref_temp) {
      const float span = b->ref_temp - a->ref_temp;
      for (size_t k = 0; k < nf; k++) {
        const float va = a->*fields[k], vb = b->*fields[k];
        out[k] = span != 0 ? va + (t - a->ref_temp) * (vb - va) / span : va;
      }
      return;
    }
  }
  take(recs.front());
}

// Steps shared by both queries: the crack face at the edge, its inside region and the base
// material of that region.
bool
base_material(OdcObject obj, Edge *edge, gasMatProps *base)
{
  lstHandle fr = nullptr;
  lstINIT(&fr, sizeof(frEntry));
  FillFaceRegLST(obj, fr);
  const std::vector<frEntry> entries = list_items<frEntry>(fr);
  lstFREE(&fr);
  Face *crack = nullptr;
  for (Face *f : faces_on(edge)) {
    OdcObject c = 0;
    if (sas_GetCrkGeoFace(f, &c) && c == obj && main_or_symm(sas_GetDSface(f))) {
      crack = f;
      break;
    }
  }
  if (!crack) {
    utl_echo_printf("Crk_MatProps -> no crack face adjacent to edge\n");
    return false;
  }
  Region *r = nullptr;
  for (const frEntry &e : entries)
    if (e.f == crack)
      r = e.r;
  int key = 0;
  if (r)
    key = static_cast<int>(
        reinterpret_cast<intptr_t>(sas_geo_region(GET_MATNUM, arg(r->a_ptr), 0, 0, 0)));
  *base = {};
  return gas_GetMPs(key, base) == gasTrue && base->mp_handle;
}

// The constants of the base material, or of its temperature records at the point.
bool
material_values(const gasMatProps &base,
                GeoPoint pt,
                const std::vector<float mpHandle::*> &fields,
                float *out,
                float *temp)
{
  const std::vector<mpHandle *> recs = temperature_records(base);
  elcHandle *mrp = nullptr;
  if (recs.empty() || !gbl_fem_get_mrp(&mrp) || !mrp) {
    for (size_t k = 0; k < fields.size(); k++)
      out[k] = base.mp_handle->*fields[k];
    return true;
  }
  float t = 0;
  bool found = false;
  if (!temperature_at(pt, &t, &found))
    return false;
  if (found)
    *temp = t;
  interpolate(recs, found, t, fields, out);
  return true;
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
    OdcObject c = 0;
    if (!sas_GetCrkGeoFace(f, &c) || c != crk_obj || !main_or_symm(sas_GetDSface(f)))
      continue;
    frEntry e{f, nullptr};
    GetInsideRegion(f, &e.r);
    list_append(f_regLST, e);
  }
  return 1;
}

int
Crk_OrthoMatProps(OdcObject obj,
                  Edge *edge,
                  GeoPoint pt,
                  int *mtype,
                  float E[3],
                  float nu[3],
                  float G[3],
                  float angles[3],
                  float *temp)
{
  *mtype = 0;
  for (int k = 0; k < 3; k++)
    E[k] = nu[k] = G[k] = angles[k] = 0;
  *temp = 0;
  KeepLevel keep;
  set_level(GEO);
  gasMatProps base{};
  if (!base_material(obj, edge, &base))
    return 0;
  gasCoordSys cs{};
  if (base.mp_handle->cs_num != 0 && gas_GetCS(base.mp_handle->cs_num, &cs) == gasTrue &&
      cs.cs_handle)
    for (int k = 0; k < 3; k++)
      angles[k] = cs.cs_handle->rot[k];
  *mtype = 2;
  const std::vector<float mpHandle::*> fields = {
      &mpHandle::E11, &mpHandle::E22, &mpHandle::E33, &mpHandle::v12, &mpHandle::v23,
      &mpHandle::v13, &mpHandle::G12, &mpHandle::G23, &mpHandle::G31};
  float v[9]{};
  if (!material_values(base, pt, fields, v, temp))
    return 0;
  for (int k = 0; k < 3; k++) {
    E[k] = v[k];
    nu[k] = v[3 + k];
    G[k] = v[6 + k];
  }
  return 1;
}

int
Crk_MatProps(OdcObject obj,
             Edge *edge,
             GeoPoint pt,
             int *mtype,
             float emod[3],
             float nu[3],
             float gmod[3],
             float kic[3],
             float angles[3],
             float *temp)
{
  *mtype = 0;
  for (int k = 0; k < 3; k++)
    emod[k] = nu[k] = gmod[k] = kic[k] = angles[k] = 0;
  *temp = 0;
  KeepLevel keep;
  set_level(GEO);
  gasMatProps base{};
  if (!base_material(obj, edge, &base))
    return 0;
  if (base.mp_handle->mat_type == 2 || base.mp_handle->mat_type == 3)
    return Crk_OrthoMatProps(obj, edge, pt, mtype, emod, nu, gmod, angles, temp);
  const std::vector<float mpHandle::*> fields = {&mpHandle::E11, &mpHandle::v12, &mpHandle::kIc1};
  float v[3]{};
  if (!material_values(base, pt, fields, v, temp))
    return 0;
  emod[0] = v[0];
  nu[0] = v[1];
  kic[0] = v[2];
  return 1;
}
