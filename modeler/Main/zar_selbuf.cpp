// The records of the selection and the cut buffer: appending, toggling, clearing and counting
// by kind, and their print-outs.
#include "Main/zar_select.h"

#include <cstddef>
#include <cstdio>

#include "Main/zar_models.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

namespace {

// Keeps the selection and the cut buffer as growing arrays of object handles. Adding goes through
// grow; a change of the selection also goes through show, so that the displayed numbers follow the
// totals by kind. The selection only refers to its objects, while clearing the cut buffer frees
// them. Nothing here draws or removes the highlight.
constexpr int kGrowth = 10;

// With no room and a null array, the first append makes grow allocate ten slots, so these records
// work without ZarSelectInit or ZarCutInit.
constinit _SelectInfoRec first_selection = {0, 0, nullptr, -1, 0, 0, 0, 0, -1};
constinit _CutInfoRec first_cut = {0, 0, nullptr};

// Must run before the slot at used is written: with 10 of 10 used, the room becomes 20. The array
// may move, so a pointer taken earlier from ZarSelectGet or ZarCutGet can be stale afterwards.
void
grow(int &alloced, int used, OdcObject *&array)
{
  if (used < alloced)
    return;
  alloced += kGrowth;
  array = static_cast<OdcObject *>(utl_realloc(array, size_t(alloced) * sizeof(OdcObject)));
}

// by is 1 on adding and -1 on removal, so an object must classify the same both times for the
// totals to hold.
void
count(SelectInfo info, OdcObject object, int by)
{
  switch (ZarClassify(object)) {
  case 1:
    info->num_point += by;
    break;
  case 2:
    info->num_curve += by;
    break;
  case 3:
    info->num_surface += by;
    break;
  case 4:
    info->num_group += by;
    break;
  default:
    break;
  }
}

void
show(SelectInfo info)
{
  if (zar_select_show_counts)
    zar_select_show_counts(info->num_point, info->num_curve, info->num_surface, info->num_group);
}

int
position(SelectInfo info, OdcObject object)
{
  for (int i = 0; i < info->num_selected; ++i)
    if (info->selected[i] == object)
      return i;
  return -1;
}

const char *
name_of(OdcObject object)
{
  auto n = static_cast<const char *>(
      OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(object, "name", 0, 0, 0, 0, 0, 0))));
  return n ? n : "";
}

} // namespace

SelectInfo select_info = &first_selection;
CutInfo cut_info = &first_cut;
void (*zar_select_show_counts)(int, int, int, int) = nullptr;

SelectInfo
ZarSelectInit(void)
{
  auto info = static_cast<SelectInfo>(utl_calloc(1, sizeof(_SelectInfoRec)));
  info->num_alloced = kGrowth;
  info->selected = static_cast<OdcObject *>(utl_calloc(kGrowth, sizeof(OdcObject)));
  // -1 marks no model and no segment; the zero left by utl_calloc would name model 0.
  info->select_model = -1;
  info->segment = -1;
  return info;
}

void
ZarSelectAdd(SelectInfo info, OdcObject object)
{
  if (!info)
    return;
  grow(info->num_alloced, info->num_selected, info->selected);
  info->selected[info->num_selected++] = object;
  count(info, object, 1);
  show(info);
}

void
ZarSelectAddOnlyOnce(SelectInfo info, OdcObject object)
{
  if (info && position(info, object) < 0)
    ZarSelectAdd(info, object);
}

void
ZarSelectAddExclusive(SelectInfo info, OdcObject object)
{
  if (!info)
    return;
  // Of several entries for the same object just the first is removed. Toggling B in A, B, C closes
  // the gap to A, C and lowers the total of its kind by one.
  const int at = position(info, object);
  if (at < 0) {
    ZarSelectAdd(info, object);
    return;
  }
  for (int i = at + 1; i < info->num_selected; ++i)
    info->selected[i - 1] = info->selected[i];
  --info->num_selected;
  count(info, object, -1);
  show(info);
}

void
ZarSelectClear(SelectInfo info)
{
  if (!info)
    return;
  // The array and its room stay for reuse, and the objects are not touched, so this also works
  // after they have been freed.
  info->num_selected = 0;
  info->num_point = info->num_curve = info->num_surface = info->num_group = 0;
  show(info);
}

int
ZarSelectGet(SelectInfo info, OdcObject **array)
{
  if (!info) {
    *array = nullptr;
    return 0;
  }
  *array = info->selected;
  return info->num_selected;
}

void
ZarSelectSetModel(SelectInfo info, int model)
{
  if (!info || model == info->select_model)
    return;
  ZarSelectClear(info);
  info->select_model = model;
}

int
ZarSelectGetModel(SelectInfo info)
{
  return info ? info->select_model : -1;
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

void
ZarSelectPrint(SelectInfo info)
{
  if (!info || info->num_selected == 0) {
    std::printf("Select Buffer is Empty");
    return;
  }
  std::printf("Select Buffer has %d items\n", info->num_selected);
  for (int i = 0; i < info->num_selected; ++i)
    std::printf("\t%d\t%s\n", int(info->selected[i]), name_of(info->selected[i]));
}

CutInfo
ZarCutInit(void)
{
  auto info = static_cast<CutInfo>(utl_calloc(1, sizeof(_CutInfoRec)));
  info->num_alloced = kGrowth;
  info->cut = static_cast<OdcObject *>(utl_calloc(kGrowth, sizeof(OdcObject)));
  return info;
}

void
ZarCutAdd(CutInfo info, OdcObject object)
{
  if (!info)
    return;
  grow(info->num_alloced, info->num_cut, info->cut);
  // The handle is stored as given, repeats included; since ZarCutClear frees each nonzero entry,
  // callers must not add an object twice.
  info->cut[info->num_cut++] = object;
}

void
ZarCutClear(CutInfo info)
{
  if (!info)
    return;
  for (int i = 0; i < info->num_cut; ++i)
    if (info->cut[i])
      OdcSendMsg(info->cut[i], "free", 0, 0, 0, 0, 0, 0);
  info->num_cut = 0;
}

int
ZarCutGet(CutInfo info, OdcObject **array)
{
  if (!info) {
    *array = nullptr;
    return 0;
  }
  *array = info->cut;
  return info->num_cut;
}

void
ZarCutPrint(CutInfo info)
{
  if (!info || info->num_cut == 0) {
    std::printf("Cut Buffer is Empty");
    return;
  }
  std::printf("Cut Buffer has %d items\n", info->num_cut);
  for (int i = 0; i < info->num_cut; ++i)
    std::printf("\t%d\t%s\n", int(info->cut[i]), name_of(info->cut[i]));
}
