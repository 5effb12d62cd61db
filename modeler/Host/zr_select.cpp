// The selection record of a headless modeler run and the append the model classes call.
#include "Host/zr_select.h"

#include "Utl/utl_mm.h"

#include <cstddef>

namespace {

constexpr int kGrowth = 10;

constinit _SelectInfoRec selection = {0, 0, nullptr, -1, 0, 0, 0, 0, -1};

} // namespace

SelectInfo select_info = &selection;

void
ZarSelectAdd(SelectInfo info, OdcObject obj)
{
  if (!info)
    return;
  if (info->num_selected == info->num_alloced) {
    info->num_alloced += kGrowth;
    info->selected = static_cast<OdcObject *>(
        utl_realloc(info->selected, size_t(info->num_alloced) * sizeof(OdcObject)));
  }
  info->selected[info->num_selected++] = obj;
}
