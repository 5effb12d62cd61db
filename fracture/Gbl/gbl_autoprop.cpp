// The automatic propagation settings: defaults, the copies and control-file readers that set
// them, the expansion of the per-step tables and the page callbacks of the propagation pages.
#include "Gbl/gbl_autoprop.h"

#include "Dgb/dgb_autoprop.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_defs.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The one settings record every function below reads or writes. It owns the two tables in
// auto_prop and the three texts in auto_FEM, so a replacement has to free the old ones first.
// constinit guarantees that it is set up before any dynamic initialiser runs.
constinit GblAutoState state = {};

// The allocator reports a null pointer handed back; the records hold null for none.
template <class T>
void
release(T *&p)
{
  if (p)
    utl_free(p);
  // The null makes a second release of the same pointer harmless.
  p = nullptr;
}

constexpr int kAutoPropPage = 10;
constexpr DspObj kGeoObject = 0;
constexpr DspObj kCrackObject = 5;

// ---- Records

void
free_prop(DgbAutoProp *p)
{
  release(p->max_ext_values);
  release(p->num_elems);
}

void
free_fem(DgbRunFEM *f)
{
  release(f->executable);
  release(f->license);
  release(f->model);
}

// Returns null both for a null source and when memory runs out, so a caller that must tell them
// apart also looks at the source pointer.
char *
dup_text(const char *s)
{
  if (!s)
    return nullptr;
  const size_t n = std::strlen(s) + 1;
  char *p = static_cast<char *>(utl_malloc(n));
  if (p)
    std::memcpy(p, s, n);
  return p;
}

// Zero passes for all three counts. Callers check this before expand_tables, whose allocations and
// loops trust the counts.
bool
counts_in_bounds(const DgbAutoProp *p)
{
  return p->n_max_values >= 0 && p->n_max_values <= DGB_MAX_TABLE_VALUES && p->n_elem_values >= 0 &&
         p->n_elem_values <= DGB_MAX_TABLE_VALUES && p->num_steps >= 0 &&
         p->num_steps <= DGB_MAX_TABLE_VALUES;
}

// The table's room for the expansion: the larger of the given count and the step count, at
// least one entry.
int
room_of(int given, int num_steps)
{
  // With 3 given values and 10 steps the room is 10; with 12 given and 10 steps it is 12; with 0
  // and 0 it is 1.
  const int n = given > num_steps ? given : num_steps;
  return n > 1 ? n : 1;
}

// A copy of src's scalars with fresh tables of its given values, each grown to its expanded
// length; false when memory runs out (dst then holds no tables).
bool
deep_copy(const DgbAutoProp *src, DgbAutoProp *dst)
{
  *dst = *src;
  // After the plain copy dst points at src's tables. Both pointers are cleared before anything can
  // fail, otherwise free_prop(dst) would free tables that src still owns.
  dst->max_ext_values = nullptr;
  dst->num_elems = nullptr;
  const int nm = room_of(src->n_max_values, src->num_steps);
  const int ne = room_of(src->n_elem_values, src->num_steps);
  dst->max_ext_values = static_cast<float *>(utl_calloc(size_t(nm), sizeof(float)));
  dst->num_elems = static_cast<int *>(utl_calloc(size_t(ne), sizeof(int)));
  if (!dst->max_ext_values || !dst->num_elems) {
    free_prop(dst);
    return false;
  }
  // Only the given values are carried over. The rest of the table stays zero from utl_calloc until
  // expand_tables fills it by the option.
  for (int i = 0; src->max_ext_values && i < src->n_max_values; i++)
    dst->max_ext_values[i] = src->max_ext_values[i];
  for (int i = 0; src->num_elems && i < src->n_elem_values; i++)
    dst->num_elems[i] = src->num_elems[i];
  return true;
}

// Grows a table to room entries, keeping its values; false when memory runs out.
template <class T>
bool
grow(T **table, int have, int room)
{
  // The caller passes the given count as have, not the real room, so a table already enlarged by
  // deep_copy is still replaced when the steps exceed the given count.
  if (*table && have >= room)
    return true;
  T *fresh = static_cast<T *>(utl_calloc(size_t(room), sizeof(T)));
  if (!fresh)
    return false;
  for (int i = 0; *table && i < have && i < room; i++)
    fresh[i] = (*table)[i];
  // The old table goes only after the new one is filled, so a failed allocation leaves the caller
  // with its values and its ownership unchanged.
  release(*table);
  *table = fresh;
  return true;
}

// The per-step tables expanded to num_steps entries by their options. Entry i belongs to step
// number i; the given counts stay as they were.
bool
expand_tables(DgbAutoProp *p)
{
  const int n = p->num_steps;
  // A count of 0 is taken as 1 so that the index nm - 1 below cannot become negative.
  const int nm = p->n_max_values > 0 ? p->n_max_values : 1;
  const int ne = p->n_elem_values > 0 ? p->n_elem_values : 1;
  if (!grow(&p->max_ext_values, nm, room_of(p->n_max_values, n)) ||
      !grow(&p->num_elems, ne, room_of(p->n_elem_values, n)))
    return false;
  float *x = p->max_ext_values;
  switch (p->max_ext_opt) {
  case 0:
    // Entry 0 is the base and is kept; given values after it are overwritten. Options 0 and 1 both
    // work this way.
    for (int i = 1; i < n; i++)
      x[i] = x[0];
    break;
  case 1:
    // A first value of 0.01 with a slope of 0.002 gives 0.016 at entry 3.
    for (int i = 1; i < n; i++)
      x[i] = x[0] + float(i) * p->max_slope;
    break;
  case 2:
    // The given values stay and the last one is repeated: 0.01 and 0.02 over five steps become
    // 0.01, 0.02, 0.02, 0.02, 0.02.
    for (int i = nm; i < n; i++)
      x[i] = x[nm - 1];
    break;
  default:
    break;
  }
  int *e = p->num_elems;
  switch (p->num_elem_opt) {
  case 0:
    for (int i = 1; i < n; i++)
      e[i] = 0;
    break;
  case 1:
    for (int i = 1; i < n; i++)
      e[i] = e[0];
    break;
  case 2:
    // Each entry is computed from e[0], not from its neighbour, so truncation does not accumulate:
    // 10 with a slope of 0.5 gives 10, 10, 11, 11.
    for (int i = 1; i < n; i++)
      e[i] = int(float(e[0]) + float(i) * p->elem_slope);
    break;
  case 3:
    for (int i = ne; i < n; i++)
      e[i] = e[ne - 1];
    break;
  default:
    break;
  }
  return true;
}

void
install_defaults(DgbAutoProp *p)
{
  // The record must be zeroed or hold valid tables on entry, because its pointers are freed before
  // the defaults replace them.
  free_prop(p);
  *p = DgbAutoProp{};
  p->num_steps = 1;
  p->cur_step = 1;
  p->tot_steps = 1;
  p->sif_opt = 0;
  p->num_geom_pts = 24;
  p->power = 1.0f;
  p->max_ext_opt = 0;
  p->n_max_values = 1;
  p->max_ext_values = static_cast<float *>(utl_calloc(1, sizeof(float)));
  if (p->max_ext_values)
    p->max_ext_values[0] = 0.01f;
  p->poly_order = 4;
  p->transition = 1.0f;
  p->n_elem_values = 1;
  p->num_elems = static_cast<int *>(utl_calloc(1, sizeof(int)));
  if (p->num_elems)
    p->num_elems[0] = 10;
  p->vol_mesh = 1;
  p->surf_trans = 1.3f;
  p->surf_bdry = 0.8f;
  p->vol_mesh_trans = 0.45f;
  p->end_sifs_option = 1;
}

// Opens a control file; the Part's message and null when it cannot be opened.
FILE *
open_control(const char *file_name)
{
  // A null or empty name takes the same path as a file that cannot be opened.
  FILE *fp = file_name && *file_name ? std::fopen(file_name, "r") : nullptr;
  if (!fp) {
    utl_echo_printf("File %s could not be opened \n", file_name ? file_name : "");
    if (echo_file)
      std::fflush(echo_file);
  }
  return fp;
}

void
refused(const char *what, const char *file_name)
{
  utl_echo_printf("%s file %s refused; the settings are unchanged\n", what, file_name);
}

int
lookup_index(int step, int length)
{
  // Any step outside the table gets the last entry: with length 3, step 1 gives 1, while steps 7
  // and -1 both give 2. An empty table gives -1, which the callers turn into 0.
  if (length <= 0)
    return -1;
  return step >= 0 && step < length ? step : length - 1;
}

void
geometry_level_active(void)
{
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
}

// Makes work (expanded) the settings, with the room of its tables: a lookup never reads past
// them, whatever num_steps is set to later.
void
install_prop(const DgbAutoProp &work)
{
  // Ownership of work's tables passes to the settings, so the caller must not free work
  // afterwards, and work must not share tables with the old settings.
  free_prop(&state.auto_prop);
  state.auto_prop = work;
  // The same formula that expand_tables used to size the tables, so the recorded room matches what
  // was allocated.
  state.max_ext_room = work.max_ext_values ? room_of(work.n_max_values, work.num_steps) : 0;
  state.num_elems_room = work.num_elems ? room_of(work.n_elem_values, work.num_steps) : 0;
  state.model_selected = 1;
}

} // namespace

GblAutoState *
gbl_auto_state(void)
{
  return &state;
}

void
gbl_auto_reset(void)
{
  // The tables and texts are freed before the record is overwritten, since it holds the owning
  // pointers.
  free_prop(&state.auto_prop);
  free_fem(&state.auto_FEM);
  state = GblAutoState{};
}

int
gbl_auto_TableLength(int n_given)
{
  const int n = state.auto_prop.num_steps;
  return n_given > n ? n_given : n;
}

float
gbl_auto_StepMaxExtension(int step)
{
  const DgbAutoProp &p = state.auto_prop;
  // If num_steps is raised from 5 to 8 after a one-value table was installed, the length is 8 but
  // the room stays 5, so step 6 reads entry 4.
  const int k =
      lookup_index(step, std::min(gbl_auto_TableLength(p.n_max_values), state.max_ext_room));
  return k >= 0 && p.max_ext_values ? p.max_ext_values[k] : 0.0f;
}

int
gbl_auto_StepElements(int step)
{
  const DgbAutoProp &p = state.auto_prop;
  const int k =
      lookup_index(step, std::min(gbl_auto_TableLength(p.n_elem_values), state.num_elems_room));
  return k >= 0 && p.num_elems ? p.num_elems[k] : 0;
}

// ---- Page callbacks

int
gbl_bldup_autoProppage(void)
{
  const int empty = gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0);
  if (empty == 1)
    return empty;
  gsw_UpdateDisplayableObject(kGeoObject);
  geometry_level_active();
  return gbl_vldrcurr(SET_ACTIVE_PAGE, kAutoPropPage, 0);
}

int
gbl_bldup_autoPropcmd(void)
{
  gsw_UpdateDisplayableObject(kGeoObject);
  // When the page is already active the hierarchy level and surface type are left alone.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) == kAutoPropPage)
    return kAutoPropPage;
  geometry_level_active();
  return gbl_vldrcurr(SET_ACTIVE_PAGE, kAutoPropPage, 0);
}

int
gbl_trdwn_autoProppage(void)
{
  gsw_clr_defseg();
  return 1;
}

int
gbl_avail_autoProppage(void)
{
  // The page is available only when none of the four tests answers 1.
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1 || gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) == 1 ||
                 gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0) == 1 ||
                 gbl_vldrcurr(TST_GEO_DNGFACES, 0, 0) == 1
             ? 0
             : 1;
}

int
gbl_init_autoProp(void)
{
  gsw_ResetDefaultSegment();
  gsw_open_defseg();
  return 1;
}

int
gbl_close_autoProp(void)
{
  gsw_close_defseg();
  if (gsw_tst_defsegopen()) {
    gsw_UpdateDisplayableObject(kGeoObject);
    gsw_UpdateDisplayableObject(kCrackObject);
  } else {
    gsw_BuildDisplayableObject(kGeoObject);
    gsw_BuildDisplayableObject(kCrackObject);
  }
  gsw_clr_defseg();
  return gbl_update_homog_data();
}

// ---- Settings

int
gbl_auto_CrkGrowth(void)
{
  DgbAutoProp work{};
  if (state.model_selected == 0)
    install_defaults(&work);
  else if (!deep_copy(&state.auto_prop, &work))
    return 0;
  // The order matters: the tables must exist before the dialog edits them, and the edited counts
  // must be in bounds before the expansion. A cancelled dialog frees the copy and leaves the
  // settings unchanged.
  if (!work.max_ext_values || !work.num_elems || DgbBlockingAutoProp(&work) != 1 ||
      !counts_in_bounds(&work) || !expand_tables(&work)) {
    free_prop(&work);
    return 0;
  }
  install_prop(work);
  return 1;
}

int
gbl_auto_SetCrkGrowth(const DgbAutoProp *src)
{
  if (!src || !counts_in_bounds(src))
    return 0;
  // The copy is complete before install_prop frees the old tables, so src may even be the current
  // settings; the caller keeps its own tables.
  DgbAutoProp work{};
  if (!deep_copy(src, &work) || !expand_tables(&work)) {
    free_prop(&work);
    return 0;
  }
  install_prop(work);
  return 1;
}

int
gbl_auto_ReadCrkGrowth(const char *file_name)
{
  FILE *fp = open_control(file_name);
  if (!fp)
    return 0;
  // Read into a copy: a refused file leaves the settings as they were.
  DgbAutoProp work{};
  if (state.model_selected == 0)
    install_defaults(&work);
  else if (!deep_copy(&state.auto_prop, &work)) {
    std::fclose(fp);
    return 0;
  }
  const int ok = dgb_read_growth_params(fp, &work);
  std::fclose(fp);
  if (ok != 1) {
    free_prop(&work);
    refused("Crack growth control", file_name);
    return 0;
  }
  if (work.num_steps == 0) {
    // The two values before the step count stay read.
    state.auto_prop.cur_step = work.cur_step;
    // This path returns 0 yet changes the settings. The installed tables stay, and with no steps
    // gbl_auto_TableLength falls back to the given counts.
    state.auto_prop.num_steps = 0;
    free_prop(&work);
    return 0;
  }
  if (!counts_in_bounds(&work) || work.cur_step < 0) {
    free_prop(&work);
    utl_echo_printf("Crack growth control file %s: Number_of_Steps must lie between 1 and %d "
                    "and Current_Step must not be negative\n",
                    file_name, DGB_MAX_TABLE_VALUES);
    return 0;
  }
  // The total follows the step count here, whatever the copy held; the dialog and
  // gbl_auto_SetCrkGrowth leave tot_steps as given.
  work.tot_steps = work.num_steps;
  if (!expand_tables(&work)) {
    free_prop(&work);
    return 0;
  }
  install_prop(work);
  return 1;
}

int
gbl_auto_SetTUL(const char *file_name)
{
  FILE *fp = open_control(file_name);
  if (!fp)
    return 0;
  DgbRunTUL work = state.auto_TUL;
  const int ok = dgb_read_tul_params(fp, &work);
  std::fclose(fp);
  if (ok != 1) {
    refused("Solver parameter", file_name);
    return 0;
  }
  // The file name pointer is directed at the name kept in the settings record itself, which
  // outlives the local copy.
  work.tul_file = state.tul_name;
  state.auto_TUL = work;
  state.TUL_selected = 1;
  return 1;
}

int
gbl_auto_SetFEM(const DgbRunFEM *src)
{
  if (!src)
    return 0;
  DgbRunFEM work = *src;
  // Each text gets its own allocation, so callers may pass string literals, as the default ANSYS
  // run does, and free_fem later frees only memory from utl_malloc.
  work.executable = dup_text(src->executable);
  work.license = dup_text(src->license);
  work.model = dup_text(src->model);
  if ((src->executable && !work.executable) || (src->license && !work.license) ||
      (src->model && !work.model)) {
    free_fem(&work);
    return 0;
  }
  // Freed only after the copies are made, because src may be the current settings or share their
  // texts.
  free_fem(&state.auto_FEM);
  state.auto_FEM = work;
  // The default installer of the ANSYS loop sets this back to 0, so that its dialog still appears
  // on the next run until settings are chosen.
  state.FEM_selected = 1;
  return 1;
}

int
gbl_auto_ReadFEM(const char *file_name)
{
  FILE *fp = open_control(file_name);
  if (!fp)
    return 0;
  DgbRunFEM work = state.auto_FEM;
  // The reader starts from the current values but on separate texts, so freeing the copy after a
  // refused file leaves the settings' own texts intact.
  work.executable = dup_text(state.auto_FEM.executable);
  work.license = dup_text(state.auto_FEM.license);
  work.model = dup_text(state.auto_FEM.model);
  const int ok = dgb_read_fem_params(fp, &work);
  std::fclose(fp);
  if (ok != 1) {
    free_fem(&work);
    refused("Finite-element control", file_name);
    return 0;
  }
  free_fem(&state.auto_FEM);
  state.auto_FEM = work;
  state.FEM_selected = 1;
  return 1;
}
