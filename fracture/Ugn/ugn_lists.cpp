// Titled list windows of the collectors and pages, placed by their edge distances.
#include "Ugn/ugn_choosers.h"

#include <X11/StringDefs.h>

#include <cstdlib>

#include "Utl/utl_mm.h"
#include "Xtk/list.h"
#include "Xtk/rem.h"

namespace {

// Makes, refills and destroys a titled list whose state travels through the caller's void pointer:
// SetupList stores the block there, ModifyList reads it, CancelList frees it and nulls the
// pointer. The title is kept by pointer, so its text must outlive the list.
struct ListStuff {
  int Nx, Ny;
  char *title;
  Widget list;
};

} // namespace

Widget
SetupList(int Nx, int Ny, char *title, char **list_items, void **list_data)
{
  auto *l = static_cast<ListStuff *>(utl_calloc(1, sizeof(ListStuff)));
  l->Nx = Nx;
  l->Ny = Ny;
  l->title = title;
  *list_data = l;
  // The block is already handed out, so CancelList has to free it even when no widget was made.
  if (!toplevel)
    return nullptr;
  // The sign picks the reference edge: Nx = -20 gives RemRight with distance 20, Nx = 20 gives
  // RemLeft with 20.
  l->list = XtVaCreateManagedWidget(
      "list", vyxListWidgetClass, toplevel, "vyxListHead", title, "vyxList", list_items,
      "appHorizRef", int(Nx < 0 ? RemRight : RemLeft), "appHorizSide", int(RemLeft), "appHorizDist",
      std::abs(Nx), "appVertRef", int(Ny < 0 ? RemBottom : RemTop), "appVertSide", int(RemTop),
      "appVertDist", std::abs(Ny), nullptr);
  return l->list;
}

void
ModifyList(char **list_items, void **list_data)
{
  auto *l = static_cast<ListStuff *>(*list_data);
  if (!l || !l->list)
    return;
  XtVaSetValues(l->list, XtNx, l->Nx, XtNy, l->Ny, "vyxListHead", l->title, "vyxList", list_items,
                nullptr);
}

void
CancelList(void **list_data)
{
  auto *l = static_cast<ListStuff *>(*list_data);
  if (!l)
    return;
  if (l->list)
    XtDestroyWidget(l->list);
  utl_free(l);
  *list_data = nullptr;
}
