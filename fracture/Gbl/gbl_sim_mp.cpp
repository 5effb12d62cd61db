// The material table as the material page sees it: the active material, look-ups by name and
// key, the batch reader's overwrite of the active material and the conversions between the
// material entries and the material dialogs' records.
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "Gas/gas_mp.h"
#include "Gbl/gbl_sim_tables.h"
#include "Utl/utl_mm.h"

namespace {

bool
is_base_key(int key)
{
  gasMatProps e{};
  return gbl_sim_in_use(key, gas_GetFirstMP, gas_GetNextMP) && gas_GetMPs(key, &e) && e.mp_handle &&
         e.mp_handle->ref_mat == 0;
}

} // namespace

// A key that is no base material (a temperature record or a free slot) gives way to the next
// base key above it, else to the first base material.
int
gbl_sim_mp_active(void)
{
  int &cur = gbl_sim_cur.cur_matnum;
  if (is_base_key(cur))
    return cur;
  int key = -1, first = -1;
  for (bool more = gas_GetFirstMP(&key); more; more = gas_GetNextMP(&key)) {
    if (!is_base_key(key))
      continue;
    if (first < 0)
      first = key;
    if (key > cur) {
      cur = key;
      return cur;
    }
  }
  cur = first;
  return cur;
}

int
gbl_sim_SetMP(int kind,
              const char *name,
              const float *temperature,
              const float *E,
              const float *nu,
              const float *density)
{
  if (kind < 0 || kind > 3)
    return 0;
  const int key = gbl_sim_mp_active();
  gasMatProps entry{};
  if (key < 0 || !gas_GetMPs(key, &entry) || !entry.mp_handle)
    return 0;
  // Storing the base under its old name first drops that name's temperature records; the
  // second store then drops any of the new name.
  if (!gas_SetMPs(&entry, 0, nullptr, key))
    return 0;
  mpHandle *h = entry.mp_handle;
  h->mat_type = kind;
  h->ref_mat = 0;
  h->cs_num = 0;
  if (temperature)
    h->ref_temp = *temperature;
  if (E)
    h->E11 = *E;
  if (nu)
    h->v12 = *nu;
  if (density)
    h->density = *density;
  if (name)
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
  if (!gas_SetMPs(&entry, 0, nullptr, key))
    return 0;
  gbl_sim_cur.cur_matnum = key;
  return 1;
}

// ---- Conversions between the material entries and the dialogs' records ----

namespace {

// The hardening-table name every row of a dialog run points at (the reference's table).
char harden_name[sizeof(gasString32)];

void
row_from(const mpHandle &h, dgbLEIsoMat &r)
{
  r.young_modulus = h.E11;
  r.poisson_ratio = h.v12;
  r.fracture_toughness = h.kIc1;
  r.density = h.density;
  r.alpha11 = h.alpha11;
  r.therm_cond11 = h.therm_cond11;
  r.spec_heat = h.spec_heat;
  r.ref_temp = h.ref_temp;
}

void
row_to(const dgbLEIsoMat &r, mpHandle &h)
{
  h.E11 = r.young_modulus;
  h.v12 = r.poisson_ratio;
  h.kIc1 = r.fracture_toughness;
  h.density = r.density;
  h.alpha11 = r.alpha11;
  h.therm_cond11 = r.therm_cond11;
  h.spec_heat = r.spec_heat;
  h.ref_temp = r.ref_temp;
}

void
row_from(const mpHandle &h, dgbEPIsoMat &r)
{
  r.young_modulus = h.E11;
  r.poisson_ratio = h.v12;
  r.sigma_eff = h.sigma_eff;
  r.harden_name = harden_name;
  r.kIc = h.kIc1;
  r.CTOAc = h.CTOAc1;
  r.CTOAc_Init = h.CTOAc1_Init;
  r.density = h.density;
  r.alpha11 = h.alpha11;
  r.therm_cond11 = h.therm_cond11;
  r.spec_heat = h.spec_heat;
  r.ref_temp = h.ref_temp;
}

void
row_to(const dgbEPIsoMat &r, mpHandle &h)
{
  h.E11 = r.young_modulus;
  h.v12 = r.poisson_ratio;
  h.sigma_eff = r.sigma_eff;
  h.kIc1 = r.kIc;
  h.CTOAc1 = r.CTOAc;
  h.CTOAc1_Init = r.CTOAc_Init;
  h.density = r.density;
  h.alpha11 = r.alpha11;
  h.therm_cond11 = r.therm_cond11;
  h.spec_heat = r.spec_heat;
  h.ref_temp = r.ref_temp;
}

// The nine elastic constants the orthotropic rows share with the record.
template <class R, class H>
void
copy_constants(R &to, const H &from)
{
  to.E11 = from.E11;
  to.E22 = from.E22;
  to.E33 = from.E33;
  to.G12 = from.G12;
  to.G23 = from.G23;
  to.G31 = from.G31;
  to.v12 = from.v12;
  to.v23 = from.v23;
  to.v13 = from.v13;
}

void
row_from(const mpHandle &h, dgbLEOrthoMat &r)
{
  copy_constants(r, h);
  r.kIc1 = h.kIc1;
  r.kIc2 = h.kIc2;
  r.density = h.density;
  r.alpha11 = h.alpha11;
  r.therm_cond11 = h.therm_cond11;
  r.spec_heat = h.spec_heat;
  r.ref_temp = h.ref_temp;
}

void
row_to(const dgbLEOrthoMat &r, mpHandle &h)
{
  copy_constants(h, r);
  h.kIc1 = r.kIc1;
  h.kIc2 = r.kIc2;
  h.density = r.density;
  h.alpha11 = r.alpha11;
  h.therm_cond11 = r.therm_cond11;
  h.spec_heat = r.spec_heat;
  h.ref_temp = r.ref_temp;
}

void
row_from(const mpHandle &h, dgbEPOrthoMat &r)
{
  copy_constants(r, h);
  r.sigma_eff = h.sigma_eff;
  r.harden_name = harden_name;
  r.kIc1 = h.kIc1;
  r.kIc2 = h.kIc2;
  r.CTOAc1 = h.CTOAc1;
  r.CTOAc2 = h.CTOAc2;
  r.density = h.density;
  r.alpha11 = h.alpha11;
  r.therm_cond11 = h.therm_cond11;
  r.spec_heat = h.spec_heat;
  r.ref_temp = h.ref_temp;
}

void
row_to(const dgbEPOrthoMat &r, mpHandle &h)
{
  copy_constants(h, r);
  h.sigma_eff = r.sigma_eff;
  h.kIc1 = r.kIc1;
  h.kIc2 = r.kIc2;
  h.CTOAc1 = r.CTOAc1;
  h.CTOAc2 = r.CTOAc2;
  h.density = r.density;
  h.alpha11 = r.alpha11;
  h.therm_cond11 = r.therm_cond11;
  h.spec_heat = r.spec_heat;
  h.ref_temp = r.ref_temp;
}

template <class P>
void
part_from(P &part, const gasMatProps *ref, int num_temp, const gasMatProps *temps)
{
  using Row = std::remove_reference_t<decltype(part.ref_mat)>;
  row_from(*ref->mp_handle, part.ref_mat);
  if constexpr (requires { part.cs_num; })
    part.cs_num = ref->mp_handle->cs_num;
  if (!part.temp_data)
    part.temp_data = static_cast<Row *>(utl_calloc(DGB_MP_MAX_TEMP, sizeof(Row)));
  part.num_temp = 0;
  for (int i = 0; i < num_temp && i < DGB_MP_MAX_TEMP; i++)
    if (temps[i].mp_handle)
      row_from(*temps[i].mp_handle, part.temp_data[part.num_temp++]);
}

template <class P>
int
part_to(const P &part, mpHandle &ref, gasMatProps *temps, const char *name)
{
  row_to(part.ref_mat, ref);
  int harden = gbl_sim_spdsheet_first();
  if constexpr (requires { part.ref_mat.harden_name; })
    harden = gbl_sim_spdsheet_key_of(part.ref_mat.harden_name);
  ref.harden_num = harden;
  ref.cs_num = 0;
  if constexpr (requires { part.cs_num; })
    ref.cs_num = part.cs_num;
  const int n = part.temp_data ? std::clamp(part.num_temp, 0, DGB_MP_MAX_TEMP) : 0;
  for (int i = 0; i < n; i++) {
    gasMatProps &t = temps[i];
    if (!t.mp_handle) {
      mpInit(&t.mp_handle);
      *t.mp_handle = ref; // the values no dialog shows come from the reference
    }
    std::snprintf(t.name, sizeof t.name, "%s", name);
    row_to(part.temp_data[i], *t.mp_handle);
    t.mp_handle->mat_type = ref.mat_type;
    t.mp_handle->ref_mat = 1;
    t.mp_handle->cs_num = ref.cs_num;
    t.mp_handle->harden_num = harden;
  }
  return n;
}

template <class P>
void
part_free(P &part)
{
  if (part.temp_data)
    utl_free(part.temp_data);
  part.temp_data = nullptr;
  part.num_temp = 0;
}

} // namespace

void
MapGasToDgbMP(const gasMatProps *ref, int num_temp, const gasMatProps *temps, dgbMP *dgb)
{
  if (!ref || !ref->mp_handle || !dgb)
    return;
  static char name[sizeof(gasString32)];
  std::snprintf(name, sizeof name, "%s", ref->name);
  dgb->name = name;
  const mpHandle &h = *ref->mp_handle;
  dgb->mat_type = h.mat_type;
  std::snprintf(harden_name, sizeof harden_name, "%s", gbl_sim_spdsheet_name(h.harden_num));
  if (!temps)
    num_temp = 0;
  part_from(dgb->le_iso, ref, num_temp, temps);
  part_from(dgb->ep_iso, ref, num_temp, temps);
  part_from(dgb->le_ortho, ref, num_temp, temps);
  part_from(dgb->ep_ortho, ref, num_temp, temps);
}

int
MapDgbToGasMP(const dgbMP *dgb, gasMatProps *ref, gasMatProps *temps)
{
  if (!dgb || !ref || !ref->mp_handle || dgb->mat_type < 0 || dgb->mat_type > 3)
    return 0;
  std::snprintf(ref->name, sizeof ref->name, "%s", dgb->name ? dgb->name : "");
  mpHandle &h = *ref->mp_handle;
  h.mat_type = dgb->mat_type;
  h.ref_mat = 0;
  switch (dgb->mat_type) {
  case DGB_LE_ISO:
    return part_to(dgb->le_iso, h, temps, ref->name);
  case DGB_EP_ISO:
    return part_to(dgb->ep_iso, h, temps, ref->name);
  case DGB_LE_ORTHO:
    return part_to(dgb->le_ortho, h, temps, ref->name);
  default:
    return part_to(dgb->ep_ortho, h, temps, ref->name);
  }
}

void
FreeDgbTempData(dgbMP *dgb)
{
  if (!dgb)
    return;
  part_free(dgb->le_iso);
  part_free(dgb->ep_iso);
  part_free(dgb->le_ortho);
  part_free(dgb->ep_ortho);
}
