// The model table stand-in of the modeler's host, the cut buffer record and the selection's
// counts by kind.
#include "Host/zr_models.h"

#include "Utl/utl_mm.h"

#include <cstddef>

// Keeps the open models in a growing array of pointers, where a model's position is its lasting
// index and focus_model holds one such index or -1.
ZarModel *mod_tbl = nullptr;
int num_mods = 0;
int mods_alloced = 0;
int focus_model = -1;
OdcObject radial_edge = 0;

namespace {
constinit _CutInfoRec cut_buffer = {0, nullptr};
constexpr int kGrowth = 10;
} // namespace

CutInfo cut_info = &cut_buffer;

int
zr_models_add(OdcObject geom, OdcObject window)
{
  // Grows by ten slots, so the eleventh model takes the room from 10 to 20. Just the pointer array
  // may move; a ZarModel held elsewhere stays valid until zr_models_clear.
  if (num_mods == mods_alloced) {
    mods_alloced += kGrowth;
    mod_tbl = static_cast<ZarModel *>(utl_realloc(mod_tbl, size_t(mods_alloced) * sizeof(ZarModel)));
  }
  auto *m = static_cast<ZarModel>(utl_calloc(1, sizeof(ZarModelRec)));
  m->geom = geom;
  m->window = window;
  mod_tbl[num_mods] = m;
  focus_model = num_mods;
  return num_mods++;
}

void
zr_models_clear(void)
{
  for (int i = 0; i < num_mods; ++i)
    utl_free(mod_tbl[i]);
  utl_free(mod_tbl);
  mod_tbl = nullptr;
  num_mods = mods_alloced = 0;
  focus_model = -1;
}

void
ZarSelectGetNumbers(SelectInfo info, int *np, int *nc, int *ns, int *ng)
{
  const bool on = info != nullptr;
  if (np)
    *np = on ? info->num_point : 0;
  if (nc)
    *nc = on ? info->num_curve : 0;
  if (ns)
    *ns = on ? info->num_surface : 0;
  if (ng)
    *ng = on ? info->num_group : 0;
}
