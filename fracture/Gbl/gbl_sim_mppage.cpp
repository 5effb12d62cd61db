// The material page: its active-entry box, adding and editing materials with their
// temperature records, attaching them to regions, deleting them with the regions and layers
// that used them re-pointed, and the highlight of the regions of a material.

// The topology kernel comes in with the graphics library: the X headers first, region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Gas/gas_gp.h"
#include "Gbl/gbl_sim_tables.h"
#include "Gsw/gsw_Hilight.h"
#include "Sas/sas_defs.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

namespace {

constexpr int kBoxX = 925, kBoxY = 300;

struct MpPage {
  bool box_shown;
  void *box;
  char line[sizeof(gasString32)];
  char *lines[2];
  GblSimDisplay hilite;
};
constinit MpPage page{false, nullptr, {}, {nullptr, nullptr}, {nullptr, nullptr}};

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

int
region_material(Region *r)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_geo_region(GET_MATNUM, arg(r->a_ptr), 0, 0, 0)));
}

void
set_region_material(Region *r, int key)
{
  sas_geo_region(SET_MATNUM, arg(r->a_ptr), key, 0, 0);
}

// The temperature records of the material of key laid out in ascending temperature along
// their keys, whatever slots the table handed out when they were stored.
void
order_by_temperature(int key)
{
  gasMatProps ref{};
  if (!gas_GetMPs(key, &ref))
    return;
  gasMatProps *temps = nullptr;
  int n = 0;
  gas_GetMPs_Temp(ref, &n, &temps);
  std::vector<mpHandle> values;
  for (int i = 0; i < n; i++)
    values.push_back(*temps[i].mp_handle);
  std::stable_sort(values.begin(), values.end(),
                   [](const mpHandle &a, const mpHandle &b) { return a.ref_temp < b.ref_temp; });
  for (int i = 0; i < n; i++)
    *temps[i].mp_handle = values[static_cast<size_t>(i)];
  utl_free(temps);
}

// A dialog record with its temperature tables; they are freed with it.
struct DialogRecord {
  dgbMP d{};
  ~DialogRecord()
  {
    FreeDgbTempData(&d);
  }
};

// The material of key with its temperature records in the edit dialog; on Accept the
// material is replaced with the records as edited. 1 when accepted.
int
edit_material(int key)
{
  gasMatProps ref{};
  if (key < 0 || !gas_GetMPs(key, &ref) || !ref.mp_handle)
    return 0;
  gasMatProps *temps = nullptr;
  int n = 0;
  gas_GetMPs_Temp(ref, &n, &temps);
  for (int i = n; i < gasMaxTempRecords; i++)
    temps[i] = gasMatProps{};
  DialogRecord rec;
  MapGasToDgbMP(&ref, n, temps, &rec.d);
  rec.d.id = key + 1;
  int accepted = 0;
  if (DgbBlockingEditMP(&rec.d)) {
    // The edited rows reuse the records of the old temperature entries, in order.
    const int m = MapDgbToGasMP(&rec.d, &ref, temps);
    accepted = gas_SetMPs(&ref, m, temps, key) ? 1 : 0;
    order_by_temperature(key);
  }
  utl_free(temps);
  return accepted;
}

void
message(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

} // namespace

void
BuildmboxMPList(void)
{
  const int key = gbl_sim_mp_active();
  std::snprintf(page.line, sizeof page.line, "%s", key >= 0 ? gbl_sim_mp_name(key) : "");
  page.lines[0] = page.line;
  page.lines[1] = nullptr;
  if (!page.box_shown)
    return;
  if (page.box)
    ModifyList(page.lines, &page.box);
  else
    SetupList(kBoxX, kBoxY, const_cast<char *>("Active Material Properties Entry:"), page.lines,
              &page.box);
}

void
gbl_bldup_simMPpage(void)
{
  gbl_bldup_simpage();
  page.box_shown = true;
  BuildmboxMPList();
}

int
gbl_trdwn_simMPpage(void)
{
  gbl_trdwn_simpage();
  if (page.box)
    CancelList(&page.box);
  page.box = nullptr;
  page.box_shown = false;
  return 1;
}

int
MPList(void)
{
  std::vector<int> keys;
  int key = -1;
  for (bool more = gas_GetFirstMP(&key); more; more = gas_GetNextMP(&key)) {
    gasMatProps e{};
    if (gas_GetMPs(key, &e) && e.mp_handle && e.mp_handle->ref_mat == 0)
      keys.push_back(key);
  }
  std::vector<char *> options;
  options.push_back(const_cast<char *>("cancel"));
  std::vector<gasString32> names(keys.size());
  for (size_t i = 0; i < keys.size(); i++) {
    std::snprintf(names[i], sizeof names[i], "%s", gbl_sim_mp_name(keys[i]));
    options.push_back(names[i]);
  }
  options.push_back(nullptr);
  const int pick = BlockingSelector(options.data());
  return pick >= 1 && pick <= static_cast<int>(keys.size()) ? pick : 0;
}

void
gbl_sim_MPAddEntry(void)
{
  int n = 0;
  gas_GetNumMPs(&n);
  gasMatProps entry{};
  gas_DefaultMP(&entry);
  char proposed[sizeof(gasString32)];
  std::snprintf(proposed, sizeof proposed, "mat_%d", n + 1);
  std::snprintf(entry.name, sizeof entry.name, "%s", proposed);
  DialogRecord rec;
  rec.d.name = proposed;
  rec.d.mat_type = 0;
  if (!DgbBlockingAddMP(&rec.d)) {
    mpFree(entry.mp_handle);
    return;
  }
  std::snprintf(entry.name, sizeof entry.name, "%s", rec.d.name ? rec.d.name : "");
  if (gas_ReferenceMPName(entry.name)) {
    char text[96];
    std::snprintf(text, sizeof text, "<%s> exists; material property not created ", entry.name);
    gbl_sim_message(text, nullptr);
    mpFree(entry.mp_handle);
    return;
  }
  const int kind = rec.d.mat_type;
  entry.mp_handle->mat_type = kind >= 0 && kind <= 3 ? kind : 0;
  MapGasToDgbMP(&entry, 0, nullptr, &rec.d);
  rec.d.id = n + 1;
  gasMatProps temps[DGB_MP_MAX_TEMP] = {};
  if (!DgbBlockingEditMP(&rec.d)) {
    mpFree(entry.mp_handle);
    return;
  }
  const int m = MapDgbToGasMP(&rec.d, &entry, temps);
  int key = -1;
  gas_AddMPs(&entry, m, temps, &key);
  if (key >= 0) {
    gbl_sim_cur.cur_matnum = key;
    order_by_temperature(key);
  }
  BuildmboxMPList();
}

void
gbl_sim_MPAlterActive(void)
{
  const int key = gbl_sim_mp_active();
  if (key < 0)
    return;
  edit_material(key);
  BuildmboxMPList();
}

void
gbl_sim_MPSetActive(void)
{
  const int pos = MPList();
  if (pos < 1)
    return;
  int key = -1;
  if (!gas_GetMatnumMPs(pos, &key))
    return;
  gbl_sim_cur.cur_matnum = key;
  BuildmboxMPList();
  gbl_sim_MPAlterActive();
}

void
gbl_sim_MPSetActiveMatchRegion(RegData *reg)
{
  if (!reg || !reg->region)
    return;
  gbl_sim_cur.cur_matnum = region_material(reg->region);
  gbl_sim_mp_active();
  gbl_sim_MPAlterActive();
}

void
gbl_sim_MPShowRegion(RegData *reg)
{
  gbl_sim_MPSetActiveMatchRegion(reg);
}

void
gbl_sim_MPAttachActiveRegion(RegData *reg)
{
  const int key = gbl_sim_mp_active();
  if (!reg || !reg->region || key < 0)
    return;
  set_region_material(reg->region, key);
  gbl_sim_changed();
}

void
gbl_sim_MPAttachFromList(int *position, RegData *reg)
{
  if (!position || *position < 1)
    return;
  int key = -1;
  if (!gas_GetMatnumMPs(*position, &key))
    return;
  gbl_sim_cur.cur_matnum = key;
  BuildmboxMPList();
  gbl_sim_MPAttachActiveRegion(reg);
}

void
gbl_sim_MPDeleteActive(void)
{
  int n = 0;
  if (gas_GetNumMPs(&n) <= 1) {
    message("Cannot delete the last remaining active material property entry.");
    return;
  }
  const int pos = MPList();
  if (pos < 1)
    return;
  int deleted = -1;
  if (!gas_GetMatnumMPs(pos, &deleted) || !gas_DeleteMPs(deleted))
    return;
  gbl_sim_cur.cur_matnum = gbl_sim_mp_first();
  const int active = gbl_sim_cur.cur_matnum;
  for (Region *r : gbl_sim_geo_regions())
    if (region_material(r) == deleted)
      set_region_material(r, active);
  // Every property's layers, attached to a face or not: a layer left naming the deleted slot
  // would name whatever material takes that slot next.
  const int first = gbl_sim_mp_first();
  int gp = -1;
  for (bool more = gas_GetFirstGP(&gp); more; more = gas_GetNextGP(&gp)) {
    const int layers = gas_GetGPNumLayers(gp);
    for (int i = 0; i < layers; i++) {
      gasLP lp{};
      if (gas_GetGPs(gp, i, &lp) && lp.mp_num == deleted) {
        lp.mp_num = first;
        gas_SetGPs(gp, i, &lp);
      }
    }
  }
  BuildmboxMPList();
}

void
OffHilightingMP(void *)
{
  gbl_sim_display_off(&page.hilite);
}

void
gbl_sim_MPShowAll(void)
{
  OffHilightingMP(nullptr);
  const int pos = MPList();
  if (pos < 1)
    return;
  int key = -1;
  if (!gas_GetMatnumMPs(pos, &key))
    return;
  gbl_sim_cur.cur_matnum = key;
  BuildmboxMPList();
  page.hilite.seg = gbl_sim_display_open();
  if (!page.hilite.seg)
    return;
  const std::vector<Region *> regions = gbl_sim_geo_regions();
  // The first region of the model is the outer one, which no material fills.
  redPushModel();
  for (size_t i = 1; i < regions.size(); i++)
    if (region_material(regions[i]) == key)
      gsw_hilite_region(GEO, regions[i]);
  redPopModel();
  gbl_sim_display_show(page.hilite.seg);
  SetupFinish(OffHilightingMP, nullptr, &page.hilite.finish);
}
