// The highlight of the selection and the commands of the edit menu: select all, clear, cut,
// copy, paste (also moved or turned), group and ungroup.
#include "Main/zar_select.h"

#include <vector>

#include "Col/zr_winmgr.h"
#include "Dgb/dgb_value.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_pick.h"
#include "Main/zar_models.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

// The model classes are reached by their class handles alone: their headers and the toolkit's
// do not go together.
ODC_DECLARE_CLASS(Group);
// Runs the edit commands on three shared stores: the model table, select_info and cut_info. Cut
// moves objects from their model to the cut buffer, copy puts duplicates there, and both paste
// commands add further duplicates to the focus model, so the buffer can be pasted again. Group and
// ungroup move objects between a model and a group. The highlight segment does not follow the
// selection by itself, so the commands remove or redraw it when they change the selection.
ODC_DECLARE_CLASS(Line);

namespace {

OdcReturnVal
send(OdcObject target, OdcMsg selector, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, a3, a4, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

/// The window and model in which the highlight segment was opened.
struct {
  // Needed besides the segment number because the focus can move to another window before the
  // highlight is removed.
  OdcObject window = 0;
  int model = -1;
} highlight;

std::vector<OdcObject>
selected_copy()
{
  // ZarSelectGet hands out the selection's own array, which later additions overwrite or move; the
  // commands therefore work on this copy.
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  return std::vector<OdcObject>(array, array + n);
}

/// Each object once, in its first place.
std::vector<OdcObject>
once_each(const std::vector<OdcObject> &objects)
{
  // ZarSelectAdd accepts repeats, so A, B, A becomes A, B here. Without this a cut would put A in
  // the buffer twice and ZarCutClear would free it twice.
  std::vector<OdcObject> out;
  for (OdcObject o : objects) {
    bool seen = false;
    for (OdcObject k : out)
      seen = seen || k == o;
    if (!seen)
      out.push_back(o);
  }
  return out;
}

/// A new name from the model for an object of that kind; a group (or other) gets "".
const char *
name_for(OdcObject model, OdcObject object)
{
  const char *selector = nullptr;
  switch (ZarClassify(object)) {
  case 1:
    selector = "uniquePointName";
    break;
  case 2:
    selector = "uniqueCurveName";
    break;
  case 3:
    selector = "uniqueSurfaceName";
    break;
  default:
    return "";
  }
  auto name = static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(model, selector))));
  return name ? name : "";
}

void
redraw(ZarModel m)
{
  if (m && m->window)
    send(m->geom, "display", static_cast<OdcArg>(m->window));
}

/// The focus model when it also holds the selection, else null: the edit commands that move
/// selected objects never take them out of one model into another.
ZarModel
focus_with_selection()
{
  const int target = zar_focus_index();
  ZarModel m = zar_model_at(target);
  if (!m || ZarSelectGetModel(select_info) != target)
    return nullptr;
  return m;
}

/// The copies of the cut buffer made by copy (each sent further after "duplicate"), added to
/// the model of index target and to the selection.
template <typename Move>
void
paste_copies(int target, Move move)
{
  // target must already be checked as a valid index, and the selection set to that model, since m
  // is used without a test.
  ZarModel m = zar_model_at(target);
  OdcObject *cut = nullptr;
  const int n = ZarCutGet(cut_info, &cut);
  for (int i = 0; i < n; ++i) {
    const OdcObject copy = send(cut[i], "duplicate", P(name_for(m->geom, cut[i])));
    if (!copy)
      continue;
    // The move is applied to the copy before the model gets it; the object in the buffer keeps its
    // place for the next paste.
    move(copy);
    send(m->geom, "add", static_cast<OdcArg>(copy));
    ZarSelectAdd(select_info, copy);
  }
  redraw(m);
  ZarSelectDisplay(select_info);
  m->dirty = 1;
}

} // namespace

void
ZarSelectDisplay(SelectInfo info)
{
  ZarModel m = zar_model_at(zar_focus_index());
  if (!info || !m || !m->window)
    return;
  // The old segment goes first: info->segment holds one number, and once it is overwritten the old
  // segment could no longer be freed.
  ZarSelectOffDisplay(info);
  const OdcObject win = m->window;
  // One repaint for the whole highlight, not one per object.
  send(win, "startBatch");
  info->segment = static_cast<int>(static_cast<long>(send(win, "openSeg", -1)));
  highlight.window = win;
  highlight.model = int(m - mod_tbl);
  float colour[3] = {0, 0, 0};
  int factor = 1;
  send(gbl_win_mgr, "getVtHighlightColor", P(colour));
  send(win, "setVectorColor", P(&colour[0]), P(&colour[1]), P(&colour[2]));
  send(gbl_win_mgr, "getVtHighlightFactor", P(&factor));
  send(win, "setPointFactor", factor);
  send(gbl_win_mgr, "getCurveHighlightColor", P(colour));
  send(win, "setVectorColor", P(&colour[0]), P(&colour[1]), P(&colour[2]));
  send(gbl_win_mgr, "getSurfaceHighlightColor", P(colour));
  send(win, "setVectorColor", P(&colour[0]), P(&colour[1]), P(&colour[2]));
  for (int i = 0; i < info->num_selected; ++i)
    send(info->selected[i], "display", static_cast<OdcArg>(win), 1, 1, 0);
  send(win, "closeSeg");
  send(win, "onSeg", info->segment);
  send(win, "releaseBatch");
}

void
ZarSelectOffDisplay(SelectInfo info)
{
  if (!info || info->segment == -1)
    return;
  // When the model's entry is gone its window is taken as gone too: no message is sent, and only
  // the record is reset.
  if (zar_model_at(highlight.model) && highlight.window) {
    send(highlight.window, "offSeg", info->segment);
    send(highlight.window, "freeSeg", info->segment);
  }
  info->segment = -1;
  highlight.window = 0;
  highlight.model = -1;
}

void
ZarSelectSome(ZarObjList list)
{
  ZarSelectClear(select_info);
  select_info->select_model = focus_model;
  ZarSelectOffDisplay(select_info);
  if (!list || list->number <= 0)
    return;
  for (int i = 0; i < list->number; ++i)
    ZarSelectAdd(select_info, list->list[i]);
  ZarSelectDisplay(select_info);
}

int
ZarSelectAll(void)
{
  ZarSelectClear(select_info);
  select_info->select_model = focus_model;
  ZarSelectOffDisplay(select_info);
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  const int mask = SelectDgbValue();
  auto *items =
      static_cast<OdcObject *>(OdcArgToPtr(static_cast<OdcArg>(send(m->geom, "itemList"))));
  bool any = false;
  // The list ends with a zero handle. Just the array is freed afterwards; the objects stay in the
  // model.
  for (OdcObject *o = items; o && *o; ++o) {
    const int kind = ZarClassify(*o);
    // Turns the kind into its bit in the mask: 1, 2, 3 and 4 become 1, 2, 4 and 16. A mask of 5
    // thus takes points and surfaces; kind 3 used as it is would match the bits of points and
    // curves.
    const int bit = kind == 4 ? 16 : kind == 3 ? 4 : kind;
    if (kind > 0 && (mask & bit)) {
      ZarSelectAdd(select_info, *o);
      any = true;
    }
  }
  utl_free(items);
  if (any)
    ZarSelectDisplay(select_info);
  return 1;
}

int
ZarClear(void)
{
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  return 1;
}

int
ZarCut(void)
{
  ZarModel m = zar_model_at(ZarSelectGetModel(select_info));
  // Objects from the last cut or copy are freed here, even when nothing is selected now. The
  // buffer then owns what is cut, so the objects are deleted from the model but not freed.
  ZarCutClear(cut_info);
  const std::vector<OdcObject> objects = once_each(selected_copy());
  for (OdcObject o : objects) {
    if (m)
      send(m->geom, "delete", static_cast<OdcArg>(o));
    ZarCutAdd(cut_info, o);
  }
  if (!objects.empty() && m) {
    redraw(m);
    m->dirty = 1;
  }
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  return 1;
}

int
ZarCopy(void)
{
  ZarCutClear(cut_info);
  const std::vector<OdcObject> objects = once_each(selected_copy());
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  // The copies get empty names; on paste the receiving model is asked for a new name for points,
  // curves and surfaces.
  for (OdcObject o : objects)
    if (const OdcObject copy = send(o, "duplicate", P("")))
      ZarCutAdd(cut_info, copy);
  return 1;
}

int
ZarPaste(void)
{
  const int target = zar_focus_index();
  if (!zar_model_at(target) || cut_info->num_cut == 0)
    return 0;
  // ZarSelectSetModel empties a selection of another model but leaves its segment, so that is
  // removed first. In the same model the pasted copies join the present selection.
  if (ZarSelectGetModel(select_info) != target)
    ZarSelectOffDisplay(select_info);
  ZarSelectSetModel(select_info, target);
  paste_copies(target, [](OdcObject) {});
  return 1;
}

int
ZarPasteSpecial(int kind)
{
  if (kind != 0 && kind != 1)
    return 0;
  const int target = zar_focus_index();
  if (!zar_model_at(target))
    return 0;
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  if (cut_info->num_cut == 0)
    return 0;
  ZarSelectSetModel(select_info, target);
  if (kind == 0) {
    // Static, so the dialog is given the values left from the last use.
    static DgbCoordinates shift = {0.0f, 0.0f, 0.0f};
    if (!DgbBlockingCoordinates(&shift))
      return 0;
    GeoCoord by{shift.x, shift.y, shift.z};
    paste_copies(target, [&](OdcObject copy) { send(copy, "translate", P(&by)); });
    return 1;
  }
  static DgbAxisRotate turn = {0.0f, 0, {0, 0, 0}, {0, 0, 0}};
  if (!DgbBlockingAxisRotate(&turn))
    return 0;
  // The axis runs from a to b: for 0, 1 and 2 from the origin one unit along x, y or z, otherwise
  // between the two points of the dialog.
  GeoCoord a{0, 0, 0}, b{0, 0, 0};
  switch (turn.axis) {
  case 0:
    b.x = 1;
    break;
  case 1:
    b.y = 1;
    break;
  case 2:
    b.z = 1;
    break;
  default:
    a = turn.pt1;
    b = turn.pt2;
    break;
  }
  // Degrees to radians: 90 becomes about 1.5708.
  float angle = float(double(turn.amount) * 3.141592653589793 / 180.0);
  const OdcObject axis = OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b), P(""), 0, 0);
  paste_copies(target, [&](OdcObject copy) { send(copy, "rotateAxis", axis, P(&angle)); });
  // The axis line was never added to a model, so it is freed here, after the last copy has been
  // turned.
  send(axis, "free");
  return 1;
}

int
ZarGroup(void)
{
  ZarModel m = focus_with_selection();
  if (!m || select_info->num_selected < 2)
    return 0;
  const std::vector<OdcObject> objects = once_each(selected_copy());
  const OdcObject group = OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0);
  // Each object joins the group and is told its group before the model lets go of it, so it always
  // has a holder.
  for (OdcObject o : objects) {
    send(group, "add", static_cast<OdcArg>(o));
    send(o, "setGroup", static_cast<OdcArg>(group));
    send(m->geom, "delete", static_cast<OdcArg>(o));
  }
  send(m->geom, "addGroup", static_cast<OdcArg>(group), static_cast<OdcArg>(group));
  ZarSelectOffDisplay(select_info);
  ZarSelectClear(select_info);
  ZarSelectAdd(select_info, group);
  redraw(m);
  ZarSelectDisplay(select_info);
  m->dirty = 1;
  return 1;
}

int
ZarUnGroup(void)
{
  ZarModel m = focus_with_selection();
  if (!m || select_info->num_selected == 0)
    return 0;
  const std::vector<OdcObject> objects = once_each(selected_copy());
  ZarSelectOffDisplay(select_info);
  ZarSelectClear(select_info);
  for (OdcObject g : objects) {
    if (!send(g, "isKindOf", P(GroupClass)))
      continue;
    auto *members = static_cast<OdcObject *>(OdcArgToPtr(static_cast<OdcArg>(send(g, "itemList"))));
    // An empty group stays in the model as it is; only the array from itemList is freed.
    if (!members || !members[0]) {
      utl_free(members);
      continue;
    }
    // A group inside another hands its members to that parent; a top-level one hands them to the
    // model, and their group becomes 0. The loop reads the array from itemList, and the group is
    // freed only after its members have moved out.
    const OdcObject parent = send(g, "getGroup");
    for (OdcObject *o = members; *o; ++o) {
      send(parent ? parent : m->geom, "add", static_cast<OdcArg>(*o));
      ZarSelectAdd(select_info, *o);
      send(*o, "setGroup", static_cast<OdcArg>(parent));
      send(g, "delete", static_cast<OdcArg>(*o));
    }
    utl_free(members);
    send(parent ? parent : m->geom, "delete", static_cast<OdcArg>(g));
    send(g, "free");
  }
  redraw(m);
  ZarSelectDisplay(select_info);
  m->dirty = 1;
  return 1;
}
