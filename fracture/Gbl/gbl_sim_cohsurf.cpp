// The cohesive-surface page: surfaces created with their cohesive material, chosen, edited and
// deleted, faces (with their crack mates) added and taken out, the faces of the active surface
// highlighted, and the small window showing the active surface.

// The topology kernel comes in with the graphics library: the X headers first, region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <cstdio>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_csys.h"
#include "Gas/gas_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Hilight.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

namespace {

// Manages cohesive surfaces, each a named group of faces with one cohesive material, and shows the
// active one in a small list box. The active key lives in the shared page selection, while the
// page keeps a copy of that entry whose handle is the table's own record, so writing the material
// or the face array through the handle changes the stored surface directly. Actions on the active
// surface first call active(), which reads the entry again and clears the selection if its key is
// gone. Those that change the surface or the selection finish with refresh(), which redraws the
// box.
constexpr int kBoxX = 950, kBoxY = 100;

struct CohSurfPage {
  gasCohSurf active_cohsurf; ///< copy of the active entry, sharing its record
  // Tells whether the list window exists; box_display tells whether it is wanted. The two differ
  // between a request to show the box and its first drawing.
  int box_setup;
  int box_display;
  void *cohsurf_box_handle;
  // Storage for the two text lines; cohsurf_box_list holds pointers into it and a closing null.
  char items[2][33];
  char *cohsurf_box_list[3];
  GblSimDisplay hilite;
};
constinit CohSurfPage page{};

int &
active_key(void)
{
  return gbl_page_selection.active_cohsurf_num;
}

// The active entry read again from the table; false, with no surface active, when its key is
// gone.
bool
active(gasCohSurf *entry)
{
  // A reference, so setting it to -1 below clears the shared selection itself and not a local
  // copy.
  int &key = active_key();
  if (key < 0)
    return false;
  if (!gbl_sim_in_use(key, gas_GetFirstCohSurf, gas_GetNextCohSurf) ||
      !gas_GetCohSurf(key, &page.active_cohsurf)) {
    key = -1;
    page.active_cohsurf = gasCohSurf{};
    return false;
  }
  if (entry)
    *entry = page.active_cohsurf;
  return true;
}

void
make_active(int key)
{
  // A negative key means no active surface and leaves the cached entry zeroed.
  active_key() = key;
  page.active_cohsurf = gasCohSurf{};
  if (key >= 0)
    gas_GetCohSurf(key, &page.active_cohsurf);
}

int
key_at(int pos)
{
  int key = -1;
  // Positions count from 0 here, unlike the chooser of the boundary-condition sets, so 0 is a real
  // choice and -1 the cancelled one.
  return pos >= 0 && gas_GetCohSurfnumCohSurf(pos, &key) ? key : -1;
}

const char *
cohsurf_name(int key)
{
  // Static, because the answered name points into it; the next call overwrites that name.
  static gasCohSurf e;
  e = gasCohSurf{};
  return gbl_sim_in_use(key, gas_GetFirstCohSurf, gas_GetNextCohSurf) && gas_GetCohSurf(key, &e)
             ? e.name
             : "";
}

void
to_dialog(const char *name, const cohsurfMat &m, dgbCohSurf *d)
{
  // Only the pointer is handed over, so the caller's name buffer must outlive the dialog.
  d->name = const_cast<char *>(name);
  d->mat_id = m.mat_id;
  d->mat_type = m.mat_type;
  d->sigma_crit = m.sigma_crit;
  d->initial_k = m.initial_k;
  d->delta_normal_crit = m.delta_normal_crit;
  d->delta_tangent_crit = m.delta_tangent_crit;
  d->delta_soft_crit = m.delta_soft_crit;
  d->beta = m.beta;
}

void
from_dialog(const dgbCohSurf &d, cohsurfMat *m)
{
  // Copies the material only; the name is stored separately by the callers.
  m->mat_id = d.mat_id;
  m->mat_type = d.mat_type;
  m->sigma_crit = d.sigma_crit;
  m->initial_k = d.initial_k;
  m->delta_normal_crit = d.delta_normal_crit;
  m->delta_tangent_crit = d.delta_tangent_crit;
  m->delta_soft_crit = d.delta_soft_crit;
  m->beta = d.beta;
}

void
refresh(void)
{
  // Turns the box on as well as redrawing it, so an action brings it back after the page was torn
  // down.
  page.box_display = 1;
  gbl_listbox_cohsurf();
}

} // namespace

void
gbl_listbox_cohsurf(void)
{
  if (!page.box_display)
    return;
  gasCohSurf e{};
  if (active(&e)) {
    std::snprintf(page.items[0], sizeof page.items[0], "%s", e.name);
    // Counts the entries of the face array, so a crack face added together with its mate counts as
    // 2.
    std::snprintf(page.items[1], sizeof page.items[1], "# of Faces: %d",
                  e.cohsurf_handle ? e.cohsurf_handle->num_face : 0);
  } else {
    std::snprintf(page.items[0], sizeof page.items[0], "none selected");
    std::snprintf(page.items[1], sizeof page.items[1], "# of Faces: 0");
  }
  page.cohsurf_box_list[0] = page.items[0];
  page.cohsurf_box_list[1] = page.items[1];
  page.cohsurf_box_list[2] = nullptr;
  // The window is created once and afterwards only given new lines; creating it sets the flag that
  // selects between the two.
  if (page.box_setup) {
    ModifyList(page.cohsurf_box_list, &page.cohsurf_box_handle);
  } else {
    SetupList(kBoxX, kBoxY, const_cast<char *>("Current Cohesive Surface"), page.cohsurf_box_list,
              &page.cohsurf_box_handle);
    page.box_setup = 1;
  }
}

int
gbl_trdwn_cohsurfpage(void)
{
  // The highlight goes first, then the window. Clearing the handle and the flag makes the next
  // drawing create a new window.
  OffHilightingCohSurf(nullptr);
  page.box_display = 0;
  if (page.box_setup) {
    CancelList(&page.cohsurf_box_handle);
    page.cohsurf_box_handle = nullptr;
    page.box_setup = 0;
  }
  return 1;
}

void
GetCohesiveSurfaceList(char ***list, int *count)
{
  std::vector<int> keys;
  int key = -1;
  for (bool more = gas_GetFirstCohSurf(&key); more; more = gas_GetNextCohSurf(&key))
    keys.push_back(key);
  gbl_sim_name_list(keys, cohsurf_name, list, count);
}

int
CohesiveSurfaceList(void)
{
  char **list = nullptr;
  int count = 0;
  GetCohesiveSurfaceList(&list, &count);
  // The pick is used only as a number, so the list can be freed before the range check. An index
  // outside 0 to count - 1 becomes -1.
  const int pick = BlockingScrollList(list);
  gbl_sim_free_list(list);
  return pick >= 0 && pick < count ? pick : -1;
}

void
gbl_sim_add_CohesiveSurface(void)
{
  int n = 0;
  gas_GetNumCohSurf(&n);
  char name[33];
  // With two surfaces in the table the proposal is "CohesiveSurface_2".
  std::snprintf(name, sizeof name, "CohesiveSurface_%d", n);
  const cohsurfMat defaults{19, 0, 10.415f, 288.036f, 0.00001f, 0.00001f, 0.00001f, 1.0f};
  dgbCohSurf d{};
  to_dialog(name, defaults, &d);
  if (!DgbBlockingCohSurf(&d))
    return;
  gasCohSurf entry{};
  int key = -1;
  if (!gas_NewCohSurf(d.name ? d.name : "", &entry, &key) || key < 0)
    return;
  // Read back from the table to get the handle of the stored record; the dialog's material is then
  // written straight into it.
  gas_GetCohSurf(key, &entry);
  if (entry.cohsurf_handle)
    from_dialog(d, &entry.cohsurf_handle->mat);
  make_active(key);
  refresh();
}

void
gbl_sim_select_CohesiveSurface(void)
{
  const int key = key_at(CohesiveSurfaceList());
  if (key < 0)
    return;
  make_active(key);
  refresh();
}

void
gbl_sim_edit_CohesiveSurface(void)
{
  gasCohSurf entry{};
  if (!active(&entry) || !entry.cohsurf_handle)
    return;
  gasString32 name;
  std::snprintf(name, sizeof name, "%s", entry.name);
  dgbCohSurf d{};
  to_dialog(name, entry.cohsurf_handle->mat, &d);
  if (!DgbBlockingCohSurf(&d))
    return;
  std::snprintf(entry.name, sizeof entry.name, "%s", d.name ? d.name : "");
  // The name is stored first. If the table refuses it, the material is left untouched too, so the
  // two never change separately.
  if (!gas_SetCohSurf(&entry, active_key()))
    return;
  from_dialog(d, &entry.cohsurf_handle->mat);
  // Refreshes the cached copy, which still has the old name.
  make_active(active_key());
  refresh();
}

void
gbl_sim_delete_CohesiveSurface(void)
{
  const int pos = CohesiveSurfaceList();
  const int key = key_at(pos);
  if (key < 0)
    return;
  // Count and neighbour are taken before the deletion, while positions still match the list the
  // user saw.
  int n = 0;
  gas_GetNumCohSurf(&n);
  if (active(nullptr) && active_key() == key) {
    // The next surface becomes active, or the previous one when the last is deleted: of three,
    // deleting position 1 activates position 2, and deleting position 2 activates position 1.
    // Deleting the only one leaves none active, and deleting an inactive surface does not touch
    // the selection.
    if (n > 1 && pos < n - 1)
      make_active(key_at(pos + 1));
    else if (n > 1)
      make_active(key_at(pos - 1));
    else
      make_active(-1);
  }
  gas_DeleteCohSurf(key);
  refresh();
}

void
gbl_sim_add_FaceToCohSurf(gblFaceCollection *faces)
{
  gasCohSurf entry{};
  if (!active(&entry) || !entry.cohsurf_handle) {
    if (uikglobal.gbl_message)
      uikglobal.gbl_message(Info, "No active cohesive surface - faces not added");
    return;
  }
  cohsurfHandle *h = entry.cohsurf_handle;
  // A surface without a face array starts from an empty list.
  std::vector<Face *> list(h->faces, h->faces + (h->faces ? h->num_face : 0));
  for (int i = 0; faces && i < faces->num_faces; i++) {
    Face *f = faces->face_data[i].face;
    if (!f)
      continue;
    list.push_back(f);
    // Both sides of a crack go into the surface, the mate right after its face.
    if (sas_FaceHasMate(f))
      if (Face *mate = sas_GetMateFace(f))
        list.push_back(mate);
  }
  // The array is replaced only when faces were added. It comes from utl_calloc and is released
  // with utl_free, and num_face must change together with it.
  if (static_cast<int>(list.size()) != h->num_face) {
    auto *grown = static_cast<Face **>(utl_calloc(list.size(), sizeof(Face *)));
    for (size_t i = 0; i < list.size(); i++)
      grown[i] = list[i];
    if (h->faces)
      utl_free(h->faces);
    h->faces = grown;
    h->num_face = static_cast<int>(list.size());
  }
  refresh();
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

void
gbl_sim_delete_FaceFromCohSurf(gblFaceCollection *faces)
{
  gasCohSurf entry{};
  if (!active(&entry) || !entry.cohsurf_handle || entry.cohsurf_handle->num_face <= 0)
    return;
  cohsurfHandle *h = entry.cohsurf_handle;
  std::vector<Face *> list(h->faces, h->faces + h->num_face);
  int cleared = 0;
  for (int i = 0; faces && i < faces->num_faces; i++) {
    Face *f = faces->face_data[i].face;
    if (!f)
      continue;
    Face *mate = sas_FaceHasMate(f) ? sas_GetMateFace(f) : nullptr;
    for (Face *&x : list)
      if (x && (x == f || (mate && x == mate))) {
        x = nullptr;
        cleared++;
        break;
      }
  }
  // Removed faces were only nulled in the working list; here the rest is packed into a new array.
  // Four faces with two cleared give an array of two, and none left gives a null array with
  // num_face 0.
  if (cleared > 0) {
    std::vector<Face *> kept;
    for (Face *x : list)
      if (x)
        kept.push_back(x);
    utl_free(h->faces);
    h->faces = nullptr;
    h->num_face = static_cast<int>(kept.size());
    if (!kept.empty()) {
      h->faces = static_cast<Face **>(utl_calloc(kept.size(), sizeof(Face *)));
      for (size_t i = 0; i < kept.size(); i++)
        h->faces[i] = kept[i];
    }
  }
  refresh();
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

// The argument is unused; it is there so that the function can serve as the Finish button's
// callback.
void
OffHilightingCohSurf(void *)
{
  gbl_sim_display_off(&page.hilite);
}

void
gbl_sim_show_CohesiveSurface(void)
{
  OffHilightingCohSurf(nullptr);
  gasCohSurf entry{};
  if (!active(&entry) || !entry.cohsurf_handle || entry.cohsurf_handle->num_face <= 0)
    return;
  page.hilite.seg = gbl_sim_display_open();
  if (!page.hilite.seg)
    return;
  // Must come between opening the segment and gbl_sim_display_show, which closes it.
  gsw_hilite_faces(entry.cohsurf_handle->num_face, entry.cohsurf_handle->faces);
  gbl_sim_display_show(page.hilite.seg);
  SetupFinish(OffHilightingCohSurf, nullptr, &page.hilite.finish);
}
