// The named coordinate systems: adding, editing and deleting them (refused while a
// boundary-condition layer or a material uses one), their chooser, which answers the chosen
// system's key, and the triad that shows one of them.

// The topology kernel comes in with the graphics library: the X headers first, region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_csys.h"
#include "Gas/gas_cs.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_sim_tables.h"
#include "Gsw/gsw_DspFunc.h"
#include "Ugn/ugn_choosers.h"

namespace {

// Maintains the named coordinate systems and draws one of them as a triad. The chooser gives a
// position counted from 1, key_at turns it into a key, and editing, deleting or displaying then
// works by that key. Between table and dialog the data passes through MapGasToDgbCS and
// MapDgbToGasCS, which copy field by field in opposite directions. The key last edited, added or
// picked for deletion is kept in gbl_sim_cur, and the triad's segment and Finish button are kept
// here so that they can be taken down later.
GblSimDisplay triad_display{nullptr, nullptr};

const char *
cs_name(int key)
{
  // The answer points into this static buffer and holds until the next call; an unknown key gives
  // an empty name.
  static gasString32 name;
  name[0] = '\0';
  if (!gbl_sim_in_use(key, gas_GetFirstCS, gas_GetNextCS) || !gas_GetCSName_num(key, name))
    name[0] = '\0';
  return name;
}

// The key of the list position; -1 for a position without a system.
int
key_at(int pos)
{
  int key = -1;
  return pos >= 1 && gas_GetCSnumCS(pos, &key) ? key : -1;
}

// The first boundary-condition entry or material that names the system, in the order faces,
// edges, vertices, materials; "" when none does.
template <class R>
bool
layers_use(int entry, int layers, gasBoolean (*get)(int, int, R *), int key)
{
  // An unreadable layer counts as not using the system.
  for (int i = 0; i < layers; i++) {
    R rec{};
    if (get(entry, i, &rec) && rec.cs_num == key)
      return true;
  }
  return false;
}

// Answers a string of its own because a material's name comes from a local record that is gone
// after the return.
std::string
user_of(int key)
{
  int k = -1;
  for (bool more = gas_GetFirstFaceBC(&k); more; more = gas_GetNextFaceBC(&k))
    if (layers_use<gasFaceBCs>(k, gas_GetFaceBCNumLayers(k), gas_GetFaceBCs, key))
      return gas_GetFaceBCName(k);
  for (bool more = gas_GetFirstEdgeBC(&k); more; more = gas_GetNextEdgeBC(&k))
    if (layers_use<gasEdgeBCs>(k, gas_GetEdgeBCNumLayers(k), gas_GetEdgeBCs, key))
      return gas_GetEdgeBCName(k);
  for (bool more = gas_GetFirstVertBC(&k); more; more = gas_GetNextVertBC(&k))
    if (layers_use<gasVtBCs>(k, gas_GetVertBCNumLayers(k), gas_GetVtBCs, key))
      return gas_GetVertBCName(k);
  for (bool more = gas_GetFirstMP(&k); more; more = gas_GetNextMP(&k)) {
    gasMatProps m{};
    // A material without a handle has no system to compare and is passed over.
    if (gas_GetMPs(k, &m) && m.mp_handle && m.mp_handle->cs_num == key)
      return m.name;
  }
  return "";
}

GeoPoint
plus(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint s{};
  GeoSumVec(&a, &b, &s);
  return s;
}

} // namespace

void
MapGasToDgbCS(const gasCoordSys *gas, dgbCoordSys *dgb)
{
  // dgb->name points here after the call, so converting a second system changes the name the first
  // dialog record shows.
  static gasString32 name;
  std::snprintf(name, sizeof name, "%s", gas->name);
  dgb->name = name;
  // The handle is dereferenced without a test: it must be set before either conversion is called.
  const csHandle &h = *gas->cs_handle;
  dgb->type = h.type;
  for (int i = 0; i < 3; i++)
    dgb->origin[i] = h.origin[i];
  for (int i = 0; i < 6; i++)
    dgb->local[i] = h.local[i];
  for (int i = 0; i < 3; i++)
    dgb->rot[i] = h.rot[i];
  dgb->vec_rot = h.vec_rot;
}

void
MapDgbToGasCS(const dgbCoordSys *dgb, gasCoordSys *gas)
{
  std::snprintf(gas->name, sizeof gas->name, "%s", dgb->name ? dgb->name : "");
  // Writes into the handle the entry already has; no new one is allocated.
  csHandle &h = *gas->cs_handle;
  h.type = dgb->type;
  for (int i = 0; i < 3; i++)
    h.origin[i] = dgb->origin[i];
  for (int i = 0; i < 6; i++)
    h.local[i] = dgb->local[i];
  for (int i = 0; i < 3; i++)
    h.rot[i] = dgb->rot[i];
  h.vec_rot = dgb->vec_rot;
}

void
GetCoordSysList(char ***list, int *count)
{
  std::vector<int> keys;
  int key = -1;
  for (bool more = gas_GetFirstCS(&key); more; more = gas_GetNextCS(&key))
    keys.push_back(key);
  gbl_sim_name_list(keys, cs_name, list, count);
}

int
CoordSysList(void)
{
  return gbl_sim_choose(GetCoordSysList);
}

int
gbl_sim_CSSelectEntry(int *item)
{
  const int key = key_at(CoordSysList());
  // Receives -1 when the chooser is cancelled.
  if (item)
    *item = key;
  return key;
}

int
gbl_sim_SetCurrCS(void)
{
  gbl_sim_cur.cur_cs_num = gas_ValidCSNum();
  return gbl_sim_cur.cur_cs_num;
}

void
gbl_sim_CSAddEntry(void)
{
  // The default entry brings a handle that belongs to this function until the table takes the
  // entry, so both early returns after the dialog release it with csFree.
  gasCoordSys entry{};
  gas_DefaultCS(&entry);
  dgbCoordSys d{};
  MapGasToDgbCS(&entry, &d);
  if (!DgbBlockingCoordSys(&d)) {
    csFree(entry.cs_handle);
    return;
  }
  gasString32 name;
  std::snprintf(name, sizeof name, "%s", d.name ? d.name : "");
  // Checked before the dialog's values are mapped, so a duplicate name costs nothing but the
  // default handle.
  if (gas_ReferenceCSName(name)) {
    char text[96];
    std::snprintf(text, sizeof text, "<%s> exists; coordinate system not created ", name);
    gbl_sim_message(text, nullptr);
    csFree(entry.cs_handle);
    return;
  }
  MapDgbToGasCS(&d, &entry);
  int key = -1;
  gas_AddCS(&entry, &key);
  if (key >= 0)
    gbl_sim_cur.cur_cs_num = key;
}

void
gbl_sim_CSEditEntry(void)
{
  const int key = key_at(CoordSysList());
  gasCoordSys entry{};
  if (key < 0 || !gas_GetCS(key, &entry) || !entry.cs_handle)
    return;
  // The picked system becomes current even if the dialog is then cancelled.
  gbl_sim_cur.cur_cs_num = key;
  dgbCoordSys d{};
  MapGasToDgbCS(&entry, &d);
  if (!DgbBlockingCoordSys(&d))
    return;
  MapDgbToGasCS(&d, &entry);
  // The table's store marks nothing; an edited system must still be offered for saving.
  if (gas_SetCS(&entry, key))
    gbl_sim_changed();
}

void
gbl_sim_CSDeleteEntry(void)
{
  const int key = key_at(CoordSysList());
  if (key < 0)
    return;
  gbl_sim_cur.cur_cs_num = key;
  // Searched before the deletion, since removing a system in use would leave layers or materials
  // with a key that names nothing.
  const std::string user = user_of(key);
  if (!user.empty()) {
    char text[96];
    std::snprintf(text, sizeof text, "Coordinate system used in <%s>", user.c_str());
    gbl_sim_message(text, "cannot delete selected entry");
    return;
  }
  gas_DeleteCS(key);
}

// Fills pts with the origin and then the tips of the x, y and z axes. The system is given either
// by rotation angles or by two axis vectors, and vec_rot selects which.
void
gbl_sim_CSTriad(const csHandle *h, float fallback, GeoPoint pts[4])
{
  const GeoPoint o{h->origin[0], h->origin[1], h->origin[2]};
  pts[0] = o;
  if (h->vec_rot) {
    constexpr double kDeg = 3.141592653589793 / 180.0;
    // The angles are in degrees. With rot = (90, 0, 0) the first column becomes (0, 1, 0) and the
    // second (-1, 0, 0), so x points along global y, and z stays.
    const double a = h->rot[0] * kDeg, b = h->rot[1] * kDeg, c = h->rot[2] * kDeg;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b),
                 cc = std::cos(c), sc = std::sin(c);
    // R = Rz(a) Rx(b) Ry(c); its columns are the images of the global axes.
    const double r[3][3] = {{ca * cc - sa * sb * sc, -sa * cb, ca * sc + sa * sb * cc},
                            {sa * cc + ca * sb * sc, ca * cb, sa * sc - ca * sb * cc},
                            {-cb * sc, sb, cb * cc}};
    for (int j = 0; j < 3; j++) {
      // Column j is the direction of axis j; after normalizing, its tip lies one unit from the
      // origin, whatever the fallback length.
      GeoPoint axis{float(r[0][j]), float(r[1][j]), float(r[2][j])};
      GeoVecNormalize(&axis, &axis);
      pts[j + 1] = plus(o, axis);
    }
    return;
  }
  // The six numbers are the x axis followed by the y axis, and z is their cross product. The
  // vectors keep their lengths: x = (2, 0, 0) and y = (0, 3, 0) give z = (0, 0, 6).
  const GeoPoint x{h->local[0], h->local[1], h->local[2]};
  const GeoPoint y{h->local[3], h->local[4], h->local[5]};
  GeoPoint z{};
  GeoCrossProd(&x, &y, &z);
  // Axes that give no frame (a zero axis, or parallel ones) show the global axes instead.
  if (GeoVecLen(&x) == 0.0f || GeoVecLen(&y) == 0.0f || GeoVecLen(&z) == 0.0f) {
    pts[1] = plus(o, GeoPoint{fallback, 0.0f, 0.0f});
    pts[2] = plus(o, GeoPoint{0.0f, fallback, 0.0f});
    pts[3] = plus(o, GeoPoint{0.0f, 0.0f, fallback});
    return;
  }
  pts[1] = plus(o, x);
  pts[2] = plus(o, y);
  pts[3] = plus(o, z);
}

// Has the signature SetupFinish expects and ignores its argument; harmless when no triad is shown.
void
OffCSDisplay(void *)
{
  gbl_sim_display_off(&triad_display);
}

void
gbl_sim_CSDisplayEntry(void)
{
  float center[3] = {0, 0, 0}, half = 0.0f;
  gbl_chk_modelsize(center, &half);
  // A half size of 50 gives 5. The length is used only when the system's own axes form no frame.
  const float length = half / 10.0f;
  const int key = key_at(CoordSysList());
  gasCoordSys entry{};
  if (key < 0 || !gas_GetCS(key, &entry) || !entry.cs_handle)
    return;
  GeoPoint pts[4];
  gbl_sim_CSTriad(entry.cs_handle, length, pts);
  // The old triad is removed only now, so a cancelled choice leaves it on the screen.
  OffCSDisplay(nullptr);
  triad_display.seg = gbl_sim_display_open();
  if (!triad_display.seg)
    return;
  gsw_DisplayTriad(pts);
  gbl_sim_display_show(triad_display.seg);
  SetupFinish(OffCSDisplay, nullptr, &triad_display.finish);
}
