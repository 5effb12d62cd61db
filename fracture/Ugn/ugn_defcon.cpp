// The deformed-shape and contour window: its lists, menus, display-control dialogs and the
// drawing of its deformation and contour segments.
// The topology kernel comes in with the display: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Ugn/ugn_defcon.h"

#include <X11/StringDefs.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Dgb/dgb_value.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Deform.h"
#include "Pos/pos_query.h"
#include "Ugn/ugn_lineplot.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/dialog.h"
#include "Xtk/rem.h"

namespace {

constexpr const char *kWindow = "defCon";
constexpr const char *kTitle = "Contour";
constexpr int kCascadeSelectable = 12;
// The analysis type whose windows get the Attribute menu.
constexpr AnalType kSTAGS = 2;
constexpr int kStartConCode = 3;
// Check toggles report a bit mask and radio toggles a single index, so DefDialogHandler and
// ConDialogHandler read their boxes differently.
constexpr int kCheckToggles = 1, kRadioToggles = 0, kVertical = 2;

// The entries of the segment list and of the contour modes, in index order.
const char *const kSegEntries[UGN_DEF_SEGS + 1] = {"Undeformed Edges", "Undeformed Boundary Edges",
                                                   "Deformed Edges",   "Deformed Boundary Edges",
                                                   "Deformed Faces",   nullptr};
// The index is con_code. Odd modes draw on the deformed shape and modes from 2 up are smoothed, so
// 3 is smoothed on the deformed shape; update_contours() relies on this order.
const char *const kConEntries[5] = {
    "Unsmoothed responses on undeformed shape", "Unsmoothed responses on deformed shape",
    "Smoothed responses on undeformed shape", "Smoothed responses on deformed shape", nullptr};

// Menus of the window: their entries, in handler index order.
enum DefEntry { kAlterMagnification = 0, kDefDisplayControl = 1 };
// The values are positions in con_strings, which must be kept in the same order.
enum ConEntry {
  kResponseValue = 0,
  kAlterRange = 1,
  kClearRange = 2,
  kConDisplayControl = 3,
  kClearContours = 4
};
// The values index both the Attribute menu's strings and attr_options.
enum AttrList { kMaterials = 0, kProperties = 1, kLayers = 2 };

// Shared by all windows: ConDialogHandler writes it and UgnCreateDefConWidget reads it.
struct UgnDefConState {
  int last_con_code; // the contour mode chosen last, the start of the next window
};
constinit UgnDefConState defcon = {kStartConCode};

char *
text(const char *s)
{
  return const_cast<char *>(s);
}

AnalType
analysis_type()
{
  // Starts at -1, so a type that is not filled in does not match kSTAGS.
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return type;
}

char *
copy_text(const char *s)
{
  // The extra byte is for the ending null. The copy is on the heap because free_list() frees each
  // name.
  const size_t n = std::strlen(s) + 1;
  auto *c = static_cast<char *>(utl_malloc(n));
  std::memcpy(c, s, n);
  return c;
}

/// An attribute list: "cancel", at most UGN_SET_ENTRIES names, "all". Past the capacity of the
/// sets the list says so once.
struct NamedList {
  char **names;
  Boolean *chks;
  int count; // entries, cancel and all included
};

NamedList
make_list(const char *what, int total, const char *(*name_of)(int slot, char *buf))
{
  // A negative total, a failed count, is treated as an empty list, which still gets "cancel" and
  // "all".
  int named = total < 0 ? 0 : total;
  if (named > UGN_SET_ENTRIES) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "%s: the first %d of %d entries can be chosen", what,
                  UGN_SET_ENTRIES, named);
    if (uikglobal.gbl_message)
      uikglobal.gbl_message(Caution, msg);
    named = UGN_SET_ENTRIES;
  }
  NamedList l{};
  // Four names give a count of 6: "cancel" at 0, names at 1 to 4, "all" at 5. One pointer more is
  // allocated, and its zero ends the list for the menu and for free_list().
  l.count = named + 2;
  l.names = static_cast<char **>(utl_calloc(size_t(l.count) + 1, sizeof(char *)));
  l.chks = static_cast<Boolean *>(utl_calloc(size_t(l.count) + 1, sizeof(Boolean)));
  l.names[0] = copy_text("cancel");
  char buf[64];
  // Slots count from 1, so a slot number and its menu index are the same. buf is reused each time,
  // which is why the name is copied.
  for (int k = 1; k <= named; k++)
    l.names[k] = copy_text(name_of(k, buf));
  l.names[named + 1] = copy_text("all");
  return l;
}

const char *
material_name(int slot, char *buf)
{
  int key = -1;
  gasMatProps mp{};
  // The slot is turned into a key and the key into the properties. If either step fails the entry
  // is named "?" instead of being dropped, so later entries keep their slot numbers.
  if (gas_GetMatnumMPs(slot, &key) && gas_GetMPs(key, &mp)) {
    std::snprintf(buf, 64, "%.31s", mp.name);
    return buf;
  }
  return "?";
}

const char *
property_name(int slot, char *buf)
{
  int key = -1;
  if (gas_GetGpnumGPs(slot, &key)) {
    // At most 31 characters of the name are used, well within the 64 of the buffer.
    std::snprintf(buf, 64, "%.31s", gas_GetGPName(key));
    return buf;
  }
  return "?";
}

const char *
layer_name(int slot, char *buf)
{
  std::snprintf(buf, 64, "layer %d", slot);
  return buf;
}

void
free_list(char **names)
{
  // Stops at the ending null, so the list must be terminated and each name must come from the
  // heap.
  for (int k = 0; names && names[k]; k++)
    utl_free(names[k]);
  utl_free(names);
}

void
retitle(widgetData *d)
{
  XtVaSetValues(d->dcw, "vyxLabel", ugn_TitleString(kTitle, d->con_data.resp_code), nullptr);
}

/// The five deformation segments drawn again from the current results, magnification and sets;
/// those marked on shown.
void
build_def_segments(widgetData *d)
{
  // When the results are no longer current nothing is touched, so the window keeps its last
  // picture.
  if (!d->ctx || !ugn_ReOK(d->fname))
    return;
  defData &def = d->def_data;
  for (int i = 0; i < UGN_DEF_SEGS; i++) {
    // The former segment is passed in and the returned one kept, so a redraw takes over the same
    // slot. On the first call the slot is zero from the allocation.
    def.seg[i] = TdgOpenSegment(d->ctx, def.seg[i]);
    switch (i) {
    case 0:
      gsw_UndeformMesh(d->ctx, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
      break;
    case 1:
      // The boundary meshes take no sets, so attribute choices do not change segments 1 and 3.
      gsw_UndeformBdryMesh(d->ctx);
      break;
    case 2:
      gsw_DeformMesh(d->ctx, &def.magfac, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
      break;
    case 3:
      gsw_DeformBdryMesh(d->ctx, &def.magfac);
      break;
    default:
      gsw_DeformSolidMesh(d->ctx, &def.magfac, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
      break;
    }
    TdgCloseSegment(d->ctx);
  }
  // Runs after all segments are closed, and only switches on; switching off is left to
  // DefDialogHandler.
  for (int i = 0; i < UGN_DEF_SEGS; i++)
    if (def.seg_on[i])
      TdgOnSegment(d->ctx, def.seg[i]);
}

void
hide_contours(widgetData *d)
{
  if (d->con_data.seg)
    TdgOffSegment(d->ctx, d->con_data.seg);
  // seg_valid is left alone: the drawing still matches the settings and is merely not shown.
  d->con_data.seg_on = gswFalse;
}

/// Draws the contours when they do not match the settings, results are current and a response
/// is chosen.
void
update_contours(widgetData *d)
{
  conData &con = d->con_data;
  // Callers clear seg_valid first when a setting has changed. A drawing still marked valid is not
  // shown again here, so contours hidden by "Clear contours" return only after a change that
  // clears the flag.
  if (con.seg_valid || !d->ctx || !ugn_ReOK(d->fname) || con.resp_code == NO_RESP)
    return;
  con.seg = TdgOpenSegment(d->ctx, con.seg);
  const gswBoolean smooth = d->con_code >= 2 ? gswTrue : gswFalse;
  char *window = reinterpret_cast<char *>(d->dcw);
  // Only the deformed modes take the magnification, which is why DefHandler redraws contours for
  // modes 1 and 3 alone.
  if (d->con_code == 1 || d->con_code == 3)
    gsw_ContourDeformMesh(window, smooth, con.use_range, con.resp_range, con.resp_code,
                          &d->def_data.magfac, d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
  else
    gsw_ContourUndeformMesh(window, smooth, con.use_range, con.resp_range, con.resp_code,
                            d->mask_mp_chk, d->mask_gp_chk, d->mask_ly_chk);
  TdgCloseSegment(d->ctx);
  // Valid and shown are set together, so each new drawing is also visible.
  con.seg_valid = gswTrue;
  con.seg_on = gswTrue;
  TdgOnSegment(d->ctx, con.seg);
}

void
redraw_contours(widgetData *d)
{
  // With NO_RESP chosen the flag simply stays false, and the next response draws the contours.
  d->con_data.seg_valid = gswFalse;
  update_contours(d);
}

/// A toggle box of the entries with one "OK" button, placed at the pointer.
Widget
make_dialog(
    widgetData *d, const char *name, const char *const *entries, int type, XtCallbackProc ok)
{
  static Arg box_args[3];
  XtSetArg(box_args[0], "vyxList", entries);
  XtSetArg(box_args[1], "vyxToggleType", type);
  XtSetArg(box_args[2], "vyxOrientation", kVertical);
  // The dialog copies its tables, so one static row serves both dialogs.
  VyxDialogItem item[1] = {{1, 1, 1, 1, "", &vyxTogBoxWidgetClass, 0, nullptr, box_args, 3}};
  VyxButtonItem button[1] = {{"OK", ok, reinterpret_cast<char *>(d)}};
  Arg args[] = {{"vyxDialogItems", reinterpret_cast<XtArgVal>(item)},
                {"vyxDialogNumItems", 1},
                {"vyxButtonItems", reinterpret_cast<XtArgVal>(button)},
                {"vyxButtonNumItems", 1}};
  return VyxRemCreatePopupChild(d->dcw, name, vyxDialogWidgetClass, args, XtNumber(args));
}

void
popup_at_pointer(Widget dialog)
{
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  Display *dpy = XtDisplay(dialog);
  // The position is read relative to the root window and used unchanged as the dialog's position.
  XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask);
  XtVaSetValues(dialog, XtNx, rx, XtNy, ry, nullptr);
  VyxRemPopup(dialog, 0);
}

Widget
toggles(Widget dialog)
{
  return VyxDialogGetItemWidget(dialog, 0);
}

void
close_window(Widget grip, XtPointer, XtPointer)
{
  // Leads to FreeWidgetData through the window's destroy callback, so the widgetData is gone once
  // destruction is complete.
  VyxTdgDestroy(grip);
}

/// Rebuilds a set from the checked named entries 1 .. count - 2 of a list.
void
rebuild_set(int *set, const Boolean *chks, int count)
{
  // Cleared first because ugn_SetAddEntry() can only add, so an unchecked entry would otherwise
  // stay. With nothing checked the set is empty, which filters nothing, so unchecking the last
  // entry brings all elements back.
  for (int w = 0; w < UGN_SET_WORDS; w++)
    set[w] = 0;
  // Skips entry 0, "cancel", and entry count - 1, "all". For a count of 6 this runs over 1 to 4.
  for (int k = 1; k <= count - 2; k++)
    if (chks[k])
      ugn_SetAddEntry(set, k);
}

} // namespace

int
ugn_SetAddEntry(int *set, int entry)
{
  // Returns 0 and leaves the set unchanged for a null set or an entry outside 1 to
  // UGN_SET_ENTRIES.
  if (!set || entry < 1 || entry > UGN_SET_ENTRIES)
    return 0;
  const unsigned k = unsigned(entry - 1);
  // The word advances every 16 entries but the bit runs to 31: entry 1 is word 0, bit 0; entry 20
  // (k = 19) is word 1, bit 19; entry 33 (k = 32) is word 2, bit 0. Code that reads the sets must
  // use the same mapping.
  set[k / 16] = int(unsigned(set[k / 16]) | (1u << (k % 32)));
  return 1;
}

int
ugn_LastConCode(void)
{
  return defcon.last_con_code;
}

void
ugn_ResetDefCon(void)
{
  defcon.last_con_code = kStartConCode;
}

// Creates the window, its lists and menus, then draws the deformation. No contours are drawn yet,
// as the response starts as NO_RESP. Returns null without a toplevel.
widgetData *
UgnCreateDefConWidget(float *magnification)
{
  if (!toplevel)
    return nullptr;
  // Zeroed memory is relied on: segments, dialogs, sets and check marks all start empty.
  auto *d = static_cast<widgetData *>(utl_calloc(1, sizeof(widgetData)));
  VyxTdgView view{};
  ugn_ResultView(&view);
  d->dcw = XtVaCreateManagedWidget(kWindow, vyxTdgWidgetClass, toplevel, "type", kCascadeSelectable,
                                   "vyxTdgView", &view, nullptr);
  d->ctx = XtGetTdgCtx(d->dcw);
  // From here the window owns d, and destroying the window frees it.
  XtAddCallback(d->dcw, XtNdestroyCallback, FreeWidgetData, d);
  VyxTdgAddDestroyCallback(d->dcw, close_window, nullptr);

  const AnalType type = analysis_type();
  d->num_resp_chks = ugn_RespList(type, 1, &d->resp_names, &d->resp_codes);
  // One element more than the count, so the request is never for zero bytes, even with no
  // responses.
  d->resp_chks = static_cast<Boolean *>(utl_calloc(size_t(d->num_resp_chks) + 1, sizeof(Boolean)));
  int num = 0;
  NamedList mp = make_list("Material Property", gas_GetNumMPs(&num), material_name);
  NamedList gp = make_list("Geometric Property", gas_GetNumGPs(&num), property_name);
  NamedList ly = make_list("Layer Number", pos_MaxLayersInModel(), layer_name);
  d->mp_names = mp.names, d->mp_chks = mp.chks, d->num_mp_chks = mp.count;
  d->gp_names = gp.names, d->gp_chks = gp.chks, d->num_gp_chks = gp.count;
  d->ly_names = ly.names, d->ly_chks = ly.chks, d->num_ly_chks = ly.count;

  // The response chosen at opening is the list's last entry, NO_RESP.
  d->cur_chk = d->num_resp_chks > 0 ? d->num_resp_chks - 1 : 0;
  if (d->num_resp_chks > 0)
    d->resp_chks[d->cur_chk] = True;

  static char s_alter_mag[] = "Alter magnification", s_display[] = "Display control";
  static char *def_strings[] = {s_alter_mag, s_display, nullptr};
  VyxTdgAddMenu(d->dcw, "Deformation", DefHandler, reinterpret_cast<char *>(d), def_strings,
                nullptr);
  static char s_response[] = "Response value", s_alter_range[] = "Alter range",
              s_clear_range[] = "Clear range", s_clear[] = "Clear contours";
  static char *con_strings[] = {s_response, s_alter_range, s_clear_range,
                                s_display,  s_clear,       nullptr};
  VyxPulldownOptionRec con_popup[] = {
      {kResponseValue, const_cast<char **>(d->resp_names), d->resp_chks}, {-1, nullptr, nullptr}};
  // With no responses the menu is added without its submenu.
  VyxTdgAddMenu(d->dcw, "Contour", ConHandler, reinterpret_cast<char *>(d), con_strings,
                d->num_resp_chks > 0 ? con_popup : nullptr);
  // The options live in d because they point at lists that belong to this window; the entry with
  // -1 ends them.
  d->attr_options[0] = {kMaterials, d->mp_names, d->mp_chks};
  d->attr_options[1] = {kProperties, d->gp_names, d->gp_chks};
  d->attr_options[2] = {kLayers, d->ly_names, d->ly_chks};
  d->attr_options[3] = {-1, nullptr, nullptr};
  if (type == kSTAGS) {
    static char s_mp[] = "Material Property", s_gp[] = "Geometric Property",
                s_ly[] = "Layer Number";
    static char *attr_strings[] = {s_mp, s_gp, s_ly, nullptr};
    VyxTdgAddMenu(d->dcw, "Attribute", AttrHandler, reinterpret_cast<char *>(d), attr_strings,
                  d->attr_options);
  }

  // Ties the window to the results current now. The handlers compare this name through ugn_ReOK(),
  // and it must be set before build_def_segments(), which makes the same check.
  gbl_vldrcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(d->fname), 0);
  d->fname[79] = '\0';
  // A null magnification gives a factor of 0.
  d->def_data.magfac = magnification ? *magnification : 0.0f;
  d->con_code = defcon.last_con_code;
  d->con_data.resp_code = NO_RESP;
  d->con_data.use_range = gswFalse;
  // Undeformed boundary and deformed edges are shown first. These flags must be set before
  // build_def_segments(), which switches on the flagged segments.
  d->def_data.seg_on[1] = gswTrue;
  d->def_data.seg_on[2] = gswTrue;
  build_def_segments(d);
  retitle(d);
  return d;
}

void
DefHandler(Widget, XtPointer client, XtPointer call_data)
{
  auto *d = static_cast<widgetData *>(client);
  const auto *choice = static_cast<const XtVyxMenuData *>(call_data);
  if (!d || !choice)
    return;
  if (choice->men_but == kAlterMagnification) {
    // Checked before the dialog opens, so an outdated window does not ask for a value it cannot
    // use.
    if (!ugn_ReOK(d->fname))
      return;
    dgbFloatValue value{d->def_data.magfac, text("MAGNIFICATION FACTOR")};
    // Cancelling, or a value that is infinite or not a number, keeps the old factor and the old
    // drawing.
    if (!DgbBlockingFloatValue(&value) || !std::isfinite(value.float_value))
      return;
    d->def_data.magfac = value.float_value;
    build_def_segments(d);
    if (d->con_code == 1 || d->con_code == 3)
      redraw_contours(d);
  } else if (choice->men_but == kDefDisplayControl) {
    if (!d->def_dialog)
      d->def_dialog =
          make_dialog(d, "defDisplayControl", kSegEntries, kCheckToggles, DefDialogHandler);
    // One bit per segment: with segments 1 and 2 on, the mask is 2 + 4 = 6. The dialog is made
    // once and reused, so its toggles are set again at each opening.
    int on = 0;
    for (int i = 0; i < UGN_DEF_SEGS; i++)
      if (d->def_data.seg_on[i])
        on |= 1 << i;
    VyxTogBoxSet(toggles(d->def_dialog), on);
    popup_at_pointer(d->def_dialog);
  }
}

void
DefDialogHandler(Widget, XtPointer client, XtPointer)
{
  auto *d = static_cast<widgetData *>(client);
  if (!d || !d->def_dialog)
    return;
  const int on = VyxTogBoxSelected(toggles(d->def_dialog));
  VyxRemPopdown(d->def_dialog);
  for (int i = 0; i < UGN_DEF_SEGS; i++) {
    const gswBoolean want = (on >> i) & 1 ? gswTrue : gswFalse;
    // Only segments whose state changes are switched. All five are already drawn, so nothing has
    // to be rebuilt.
    if (want == d->def_data.seg_on[i])
      continue;
    d->def_data.seg_on[i] = want;
    if (want)
      TdgOnSegment(d->ctx, d->def_data.seg[i]);
    else
      TdgOffSegment(d->ctx, d->def_data.seg[i]);
  }
}

void
ConHandler(Widget menu, XtPointer client, XtPointer call_data)
{
  auto *d = static_cast<widgetData *>(client);
  const auto *choice = static_cast<const XtVyxMenuData *>(call_data);
  if (!d || !choice)
    return;
  conData &con = d->con_data;
  switch (choice->men_but) {
  case kResponseValue: {
    const int entry = choice->pop_but;
    // Rejects an entry outside the list, an outdated window and the entry already checked. This
    // comes before any mark is moved, so a refused choice changes nothing.
    if (entry < 0 || entry >= d->num_resp_chks || !ugn_ReOK(d->fname) || entry == d->cur_chk)
      return;
    // The old mark must be cleared while cur_chk still names it. The menu and resp_chks are
    // changed together so that they agree.
    XtVyxMenuSetPopupChk(menu, kResponseValue, d->cur_chk, 0);
    XtVyxMenuSetPopupChk(menu, kResponseValue, entry, 1);
    d->resp_chks[d->cur_chk] = False;
    d->resp_chks[entry] = True;
    d->cur_chk = entry;
    con.resp_code = d->resp_codes[entry];
    retitle(d);
    // Cleared before the branch, because update_contours() returns at once while the flag is set.
    con.seg_valid = gswFalse;
    if (con.resp_code == NO_RESP)
      hide_contours(d);
    else
      update_contours(d);
    break;
  }
  case kAlterRange: {
    if (!ugn_ReOK(d->fname))
      return;
    // The dialog starts from the range in use: the user's last one, or the one the last drawing
    // found in the data.
    DgbScaleLimits limits{con.resp_range[0], con.resp_range[1]};
    if (!DgbBlockingScaleLimits(&limits))
      return;
    // The range is the user's, as keyed: a minimum above the maximum is passed on as it is.
    con.resp_range[0] = limits.lower;
    con.resp_range[1] = limits.upper;
    con.use_range = gswTrue;
    redraw_contours(d);
    break;
  }
  case kClearRange:
    if (!con.use_range)
      return;
    // The old limits need no reset, since drawing without a user range puts the range of the data
    // into resp_range.
    con.use_range = gswFalse;
    redraw_contours(d);
    break;
  case kConDisplayControl:
    if (!d->con_dialog)
      d->con_dialog =
          make_dialog(d, "conDisplayControl", kConEntries, kRadioToggles, ConDialogHandler);
    VyxTogBoxSet(toggles(d->con_dialog), d->con_code);
    popup_at_pointer(d->con_dialog);
    break;
  case kClearContours:
    hide_contours(d);
    break;
  default:
    break;
  }
}

void
ConDialogHandler(Widget, XtPointer client, XtPointer)
{
  auto *d = static_cast<widgetData *>(client);
  if (!d || !d->con_dialog)
    return;
  const int mode = VyxTogBoxSelected(toggles(d->con_dialog));
  VyxRemPopdown(d->con_dialog);
  // Anything but the four modes, such as no selection, is ignored after the dialog has closed.
  if (mode < 0 || mode > 3)
    return;
  // Stored before the comparison, so confirming an unchanged mode in an older window still makes
  // it the start of the next window.
  defcon.last_con_code = mode;
  if (mode == d->con_code)
    return;
  d->con_code = mode;
  d->con_data.seg_valid = gswFalse;
  if (d->con_data.resp_code != NO_RESP)
    update_contours(d);
}

void
AttrHandler(Widget menu, XtPointer client, XtPointer call_data)
{
  auto *d = static_cast<widgetData *>(client);
  const auto *choice = static_cast<const XtVyxMenuData *>(call_data);
  if (!d || !choice)
    return;
  int *set = nullptr;
  Boolean *chks = nullptr;
  int count = 0;
  switch (choice->men_but) {
  case kMaterials:
    set = d->mask_mp_chk, chks = d->mp_chks, count = d->num_mp_chks;
    break;
  case kProperties:
    set = d->mask_gp_chk, chks = d->gp_chks, count = d->num_gp_chks;
    break;
  case kLayers:
    set = d->mask_ly_chk, chks = d->ly_chks, count = d->num_ly_chks;
    break;
  default:
    return;
  }
  const int entry = choice->pop_but;
  // Entry 0 is "cancel". It is refused together with entries past the end and choices in an
  // outdated window.
  if (entry <= 0 || entry >= count || !ugn_ReOK(d->fname))
    return;
  // The last entry is "all": for a count of 6 it is entry 5 and checks 1 to 4. It only sets marks,
  // so choosing it twice does not clear them.
  if (entry == count - 1) {
    for (int k = 1; k < count - 1; k++) {
      chks[k] = True;
      XtVyxMenuSetPopupChk(menu, choice->men_but, k, 1);
    }
  } else {
    chks[entry] = chks[entry] ? False : True;
    XtVyxMenuSetPopupChk(menu, choice->men_but, entry, chks[entry]);
  }
  // The set is derived from the marks, so the marks must be up to date before this call.
  rebuild_set(set, chks, count);
  // Both drawings depend on the sets: the contours are marked outdated here and the deformation is
  // drawn again at once.
  d->con_data.seg_valid = gswFalse;
  build_def_segments(d);
  if (d->con_data.resp_code == NO_RESP)
    hide_contours(d);
  else
    update_contours(d);
}

void
FreeWidgetData(Widget, XtPointer client, XtPointer)
{
  auto *d = static_cast<widgetData *>(client);
  if (!d)
    return;
  if (d->ctx) {
    // Segments that were never drawn are zero and are skipped.
    for (TdgSegment s : d->def_data.seg)
      if (s)
        TdgFreeSegment(d->ctx, s);
    if (d->con_data.seg)
      TdgFreeSegment(d->ctx, d->con_data.seg);
  }
  for (Widget dialog : {d->def_dialog, d->con_dialog})
    if (dialog)
      XtDestroyWidget(dialog);
  // The names were copied by make_list(), so each one is freed along with its array.
  free_list(d->mp_names);
  free_list(d->gp_names);
  free_list(d->ly_names);
  utl_free(d->mp_chks);
  utl_free(d->gp_chks);
  utl_free(d->ly_chks);
  utl_free(d->resp_chks);
  // Has to come last, since the pointers freed above are all read from d.
  utl_free(d);
}
