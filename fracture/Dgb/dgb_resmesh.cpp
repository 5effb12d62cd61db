// The result-mesh dialog: a working copy of the caller's record, edited in four spreadsheets
// (nodes, element connectivity, values at the nodes and at the element nodes), imported from
// and exported to ASCII result-mesh files. The caller's record changes on Accept only.
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Dgb/dgb_MRP.h"
#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_matfile.h"
#include "Dgb/dgb_modal.h"
#include "Gbl/gbl_vldrio.h"
#include "Pos/pos.h"
#include "Utl/utl_mm.h"
#include "Utl/utl_outfile.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/xtk_host.h"

namespace {

// The working copy: the record's first fields, then per list the sheet that edits it and the
// list itself.
struct dgbLocalMRP {
  int created;
  char *name;
  int num_nodes, num_elems, num_node_values, num_elem_values, num_crk_elems, extrapolate;
  Widget node_sheet;
  NodePoint *nodes;
  Widget elem_sheet;
  ElemData *elems;
  Widget node_values_sheet;
  int *node_codes;
  NodeValues *node_values;
  Widget elem_values_sheet;
  int *elem_codes;
  ElemValues *elem_values;
};

struct MrpState {
  dgbLocalMRP local;
  dgbMRP *caller;
  DgbOnce main;
  Widget name_field, node_count, elem_count, node_bcs, elem_bcs, toggles;
  Widget define[4];
  char name_buf[DGB_MRP_NAME_LEN + 1];      // the working name
  char accepted_name[DGB_MRP_NAME_LEN + 1]; // the record's name after Accept
  char labels[4][20];
  int flag;       // main dialog: 2 Accept, 1 Cancel
  int sheet_flag; // the open sheet: 2 Accept, 1 Cancel
  int highlight_row;
  Widget open_sheet;
};
MrpState st = {};

template <class T>
T *
copy_of(const T *src, int n)
{
  if (!src || n <= 0)
    return nullptr;
  T *p = static_cast<T *>(utl_calloc(size_t(n), sizeof(T)));
  memcpy(p, src, sizeof(T) * size_t(n));
  return p;
}

template <class T>
void
release(T *&p)
{
  if (p)
    utl_free(p);
  p = nullptr;
}

/// A list of old_n entries (or none) made n long: the first entries kept, new ones zero.
template <class T>
void
resize(T *&p, int old_n, int n)
{
  if (!p || old_n == n)
    return;
  T *q = n > 0 ? static_cast<T *>(utl_calloc(size_t(n), sizeof(T))) : nullptr;
  if (q)
    memcpy(q, p, sizeof(T) * size_t(std::min(old_n, n)));
  utl_free(p);
  p = q;
}

void
mrp_error(const char *routine, const char *message)
{
  printf("\nError occurred in dgb MRP-package, routine: %s().\n", routine);
  printf("\tFailing message: %s.\n", message);
  fflush(stdout);
}

void
free_local()
{
  dgbLocalMRP &l = st.local;
  release(l.nodes);
  release(l.elems);
  release(l.node_codes);
  release(l.node_values);
  release(l.elem_codes);
  release(l.elem_values);
  l.num_nodes = l.num_elems = l.num_node_values = l.num_elem_values = 0;
}

int
clamp(int v, int hi)
{
  return v < 0 ? 0 : (v > hi ? hi : v);
}

void
set_name(const char *name)
{
  snprintf(st.name_buf, sizeof st.name_buf, "%s", name ? name : "");
  st.local.name = st.name_buf;
}

/// Loads the working copy from a record (the record is not kept).
void
load_local(const dgbMRP *r)
{
  free_local();
  dgbLocalMRP &l = st.local;
  char name[DGB_MRP_NAME_LEN + 1];
  snprintf(name, sizeof name, "%s", r->name ? r->name : "");
  set_name(name);
  l.created = r->created;
  l.num_crk_elems = r->num_crk_elems;
  l.extrapolate = r->extrapolate;
  l.num_nodes = r->nodes ? std::max(r->num_nodes, 0) : 0;
  l.num_elems = r->elems ? std::max(r->num_elems, 0) : 0;
  l.nodes = copy_of(r->nodes, l.num_nodes);
  l.elems = copy_of(r->elems, l.num_elems);
  for (int i = 0; i < l.num_elems; i++)
    l.elems[i].num_nodes = clamp(l.elems[i].num_nodes, DGB_MRP_MAX_ELEM_NODES);
  if (r->node_resp_codes && r->node_values && l.num_nodes > 0) {
    l.num_node_values = clamp(r->num_node_values, DGB_MRP_MAX_VALUES);
    l.node_codes = copy_of(r->node_resp_codes, l.num_node_values);
    l.node_values = copy_of(r->node_values, l.num_nodes);
  }
  if (r->elem_resp_codes && r->elem_values && l.num_elems > 0) {
    l.num_elem_values = clamp(r->num_elem_values, DGB_MRP_MAX_VALUES);
    l.elem_codes = copy_of(r->elem_resp_codes, l.num_elem_values);
    l.elem_values = copy_of(r->elem_values, l.num_elems);
  }
  if (!l.node_codes)
    l.num_node_values = 0;
  if (!l.elem_codes)
    l.num_elem_values = 0;
}

void
show_counts()
{
  char text[24];
  snprintf(text, sizeof text, "%d", st.local.num_nodes);
  VyxFieldSetText(st.node_count, text);
  snprintf(text, sizeof text, "%d", st.local.num_elems);
  VyxFieldSetText(st.elem_count, text);
}

void
show_local()
{
  VyxFieldSetText(st.name_field, st.name_buf);
  show_counts();
  VyxIntFieldSetValue(st.node_bcs, st.local.num_node_values);
  VyxIntFieldSetValue(st.elem_bcs, st.local.num_elem_values);
  VyxTogBoxSet(st.toggles, st.local.extrapolate);
}

/// The working copy has what a record needs; else the printed error and the message box.
bool
local_complete()
{
  if (st.local.num_nodes <= 0) {
    mrp_error("MapDgbLocalToDgbMRP", "No nodes defined!");
    const char *lines[] = {"Nodes not defined", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return false;
  }
  if (st.local.num_elems <= 0) {
    mrp_error("MapDgbLocalToDgbMRP", "No elements defined!");
    const char *lines[] = {"Elements not defined", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return false;
  }
  return true;
}

/// Fills a record from the working copy with new arrays (its old arrays are not looked at).
void
copy_local_into(dgbMRP *r, char *name)
{
  const dgbLocalMRP &l = st.local;
  r->created = 1;
  r->name = name;
  r->num_crk_elems = l.num_crk_elems;
  r->extrapolate = l.extrapolate;
  r->num_nodes = l.num_nodes;
  r->num_elems = l.num_elems;
  r->nodes = copy_of(l.nodes, l.num_nodes);
  r->elems = copy_of(l.elems, l.num_elems);
  const bool node_vals = l.num_node_values > 0 && l.num_nodes > 0 && l.node_values;
  const bool elem_vals = l.num_elem_values > 0 && l.num_elems > 0 && l.elem_values;
  r->num_node_values = node_vals ? l.num_node_values : 0;
  r->num_elem_values = elem_vals ? l.num_elem_values : 0;
  r->node_resp_codes = node_vals ? copy_of(l.node_codes, l.num_node_values) : nullptr;
  r->node_values = node_vals ? copy_of(l.node_values, l.num_nodes) : nullptr;
  r->elem_resp_codes = elem_vals ? copy_of(l.elem_codes, l.num_elem_values) : nullptr;
  r->elem_values = elem_vals ? copy_of(l.elem_values, l.num_elems) : nullptr;
}

/// The working copy into the caller's record, its old arrays freed.
int
MapDgbLocalToDgbMRP(dgbMRP *r)
{
  if (!local_complete())
    return 0;
  snprintf(st.accepted_name, sizeof st.accepted_name, "%s", st.name_buf);
  dgb_mrp_free_lists(r);
  copy_local_into(r, st.accepted_name);
  return 1;
}

// ---- cells -----------------------------------------------------------------------------------

const char *
cell(Widget sheet, int row, int col)
{
  const char *t = VyxSpreadSheetGetText(sheet, row, col);
  return t ? t : "";
}

bool
blank(const char *t)
{
  while (*t == ' ')
    ++t;
  return *t == '\0';
}

bool
rest_blank(const char *end)
{
  while (*end == ' ')
    ++end;
  return *end == '\0';
}

/// An integer cell; false for a text that is not wholly one.
bool
cell_int(const char *t, int *v)
{
  char *end = nullptr;
  long x = strtol(t, &end, 10);
  if (end == t || !rest_blank(end) || x < -2147483647L || x > 2147483647L)
    return false;
  *v = int(x);
  return true;
}

/// A float cell; an empty one gives 0, a text such as "-" or "." is refused.
bool
cell_float(const char *t, float *v)
{
  if (blank(t)) {
    *v = 0.0f;
    return true;
  }
  char *end = nullptr;
  float x = strtof(t, &end);
  if (end == t || !rest_blank(end))
    return false;
  *v = x;
  return true;
}

// Rows refused for a cell that is not a number, told in one message after the sheet's Accept.
struct Refused {
  char rows[120];
  size_t used;
  void add(int r)
  {
    if (used + 8 < sizeof rows)
      used += size_t(snprintf(rows + used, sizeof rows - used, " %d", r));
  }
  void tell(const char *what = "Rows with a cell that is not a number were left out:")
  {
    if (used)
      dgb_modal_tell(what, rows);
  }
};

// ---- sheet dialogs ---------------------------------------------------------------------------

void
sheet_flag(Widget, XtPointer client, XtPointer)
{
  st.sheet_flag = int(reinterpret_cast<intptr_t>(client));
}

void
sheet_clear(Widget, XtPointer, XtPointer)
{
  if (st.open_sheet)
    VyxSpreadSheetClear(st.open_sheet);
}

void
moved(Widget sheet, XtPointer, XtPointer call)
{
  auto *m = static_cast<VyxSpreadShtMoveCell>(call);
  if (!m)
    return;
  st.highlight_row = m->row;
  VyxSpreadSheetHighlightRow(sheet, m->row);
}

struct SheetSpec {
  const char *title;
  const char *cut_title;
  int cols;
  int cols_shown;
  int field_size;
  int field_type;
  bool infinite_when_cut;
};

Arg sheet_title_args[] = {{"vyxJustify", 2}};

/// A sheet dialog made for one use; the caller runs it with run_sheet.
struct SheetDialog {
  Widget frame, dialog, sheet;
  VyxDialogItem items[2];
  Arg args[9];
  VyxButtonItem buttons[3];
};

bool
make_sheet(SheetDialog &d, const SheetSpec &s, bool cut)
{
  if (!toplevel)
    return false;
  Arg *a = d.args;
  a[0] = {"vyxCols", s.cols};
  a[1] = {"vyxRows", cut ? DGB_MRP_SHEET_LIMIT : 20};
  a[2] = {"vyxColsShown", std::min(s.cols_shown, s.cols)};
  a[3] = {"vyxFieldSize", s.field_size};
  a[4] = {"vyxFieldType", s.field_type};
  a[5] = {"vyxRowsShown", 10};
  a[6] = {"vyxEditable", 1};
  a[7] = {"vyxInfiniteRows", cut && !s.infinite_when_cut ? 0 : 1};
  d.items[0] = {
      1, 1, 9, 1, cut ? s.cut_title : s.title, &vyxLabelWidgetClass, 0, nullptr, sheet_title_args,
      1};
  d.items[1] = {1, 2, 9, 7, "sheet", &vyxSpreadSheetWidgetClass, 0, nullptr, a, 8};
  int nb = 0;
  if (cut) {
    d.buttons[nb++] = {"Dismiss - do not edit", sheet_flag, (char *)intptr_t(1)};
  } else {
    d.buttons[nb++] = {"Clear", sheet_clear, nullptr};
    d.buttons[nb++] = {"Accept", sheet_flag, (char *)intptr_t(2)};
    d.buttons[nb++] = {"Cancel", sheet_flag, (char *)intptr_t(1)};
  }
  d.dialog = dgb_make_dialog(&d.frame, "DB", d.items, 2, d.buttons, nb, 250, 250);
  if (!d.dialog)
    return false;
  d.sheet = VyxDialogGetItemWidget(d.dialog, 1);
  XtAddCallback(d.sheet, "vyxMoveCell", moved, nullptr);
  return true;
}

/// Runs the sheet's loop; the caller closes the frame (dgb_close_frame).
int
run_sheet(SheetDialog &d)
{
  st.open_sheet = d.sheet;
  st.highlight_row = 0;
  const int flag = dgb_modal_loop(d.frame, d.dialog, &st.sheet_flag);
  st.open_sheet = nullptr;
  return flag;
}

void
set_text(Widget sheet, int row, int col, const char *fmt, double v)
{
  char text[48];
  snprintf(text, sizeof text, fmt, v);
  VyxSpreadSheetSetText(sheet, row, col, text);
}

void
set_int(Widget sheet, int row, int col, int v)
{
  char text[24];
  snprintf(text, sizeof text, "%d", v);
  VyxSpreadSheetSetText(sheet, row, col, text);
}

// ---- nodes -----------------------------------------------------------------------------------

const SheetSpec node_spec = {"Define MRP Nodes", "MRP Nodes - truncated list", 4, 4, 8, 2, true};

void
define_nodes(Widget, XtPointer, XtPointer)
{
  dgbLocalMRP &l = st.local;
  const bool cut = l.num_nodes >= DGB_MRP_SHEET_LIMIT;
  SheetDialog d;
  if (!make_sheet(d, node_spec, cut))
    return;
  l.node_sheet = d.sheet;
  const char *labels[] = {"ID", "X", "Y", "Z"};
  for (int c = 0; c < 4; c++)
    VyxSpreadSheetSetColLabel(d.sheet, c + 1, labels[c]);
  for (int i = 0; i < std::min(l.num_nodes, DGB_MRP_SHEET_LIMIT); i++) {
    set_int(d.sheet, i + 1, 1, l.nodes[i].id);
    set_text(d.sheet, i + 1, 2, "%f", l.nodes[i].x);
    set_text(d.sheet, i + 1, 3, "%f", l.nodes[i].y);
    set_text(d.sheet, i + 1, 4, "%f", l.nodes[i].z);
  }
  if (run_sheet(d) == 2) {
    int rows = 0, cols = 0;
    VyxSpreadSheetGetSize(d.sheet, &rows, &cols);
    auto *got = static_cast<NodePoint *>(utl_calloc(size_t(std::max(rows, 1)), sizeof(NodePoint)));
    int n = 0;
    Refused bad = {};
    for (int r = 1; r <= rows; r++) {
      if (blank(cell(d.sheet, r, 1)))
        continue;
      NodePoint p;
      if (!cell_int(cell(d.sheet, r, 1), &p.id) || !cell_float(cell(d.sheet, r, 2), &p.x) ||
          !cell_float(cell(d.sheet, r, 3), &p.y) || !cell_float(cell(d.sheet, r, 4), &p.z)) {
        bad.add(r);
        continue;
      }
      got[n++] = p;
    }
    // The node values belong to the nodes by position and follow their count.
    resize(l.node_values, l.num_nodes, n);
    release(l.nodes);
    l.nodes = got;
    l.num_nodes = n;
    show_counts();
    bad.tell();
  }
  l.node_sheet = nullptr;
  dgb_close_frame(d.frame);
}

// ---- elements --------------------------------------------------------------------------------

const SheetSpec elem_spec = {"Define MRP Element Connectivity",
                             "MRP Element Connectivity - truncated list",
                             11,
                             8,
                             5,
                             1,
                             true};

void
type_legend(Widget, XtPointer, XEvent *, Boolean *)
{
  const char *lines[] = {"enter integer id for element type",   "                                 ",
                         "1  -> 2-node line element",           "2  -> 3-node triangular element",
                         "3  -> 4-node quadrilateral  element", "4  -> 6-node triangular element",
                         "5  -> 8-node quadrilateral element",  "9  -> 8-node brick element",
                         "10 -> 20-node brick element",         "12 -> 6-node wedge element",
                         "13 -> 15-node wedge element",         "15 -> 5-node pyramid element",
                         "16 -> 13-node pyramid element",       "18 -> 4-node tetrahedron element",
                         "19 -> 10-node tetrahedron element",   nullptr};
  DgbBlockingMessage(lines, nullptr);
}

void
define_elems(Widget, XtPointer, XtPointer)
{
  dgbLocalMRP &l = st.local;
  const bool cut = l.num_elems >= DGB_MRP_SHEET_LIMIT;
  SheetSpec spec = elem_spec;
  if (cut)
    spec.cols = 23;
  SheetDialog d;
  if (!make_sheet(d, spec, cut))
    return;
  l.elem_sheet = d.sheet;
  VyxSpreadSheetSetColLabel(d.sheet, 1, "ID");
  VyxSpreadSheetSetColLabel(d.sheet, 2, "TYPE");
  VyxSpreadSheetSetColLabel(d.sheet, 3, "MAT");
  char label[8];
  for (int k = 1; k <= DGB_MRP_MAX_ELEM_NODES && k + 3 <= spec.cols; k++) {
    snprintf(label, sizeof label, "N%d", k);
    VyxSpreadSheetSetColLabel(d.sheet, k + 3, label);
  }
  if (Widget type = VyxSpreadSheetGetColWidget(d.sheet, 2))
    XtAddEventHandler(type, ButtonPressMask, False, type_legend, nullptr);
  for (int i = 0; i < std::min(l.num_elems, DGB_MRP_SHEET_LIMIT); i++) {
    const ElemData &e = l.elems[i];
    set_int(d.sheet, i + 1, 1, e.id);
    set_int(d.sheet, i + 1, 2, e.type);
    set_int(d.sheet, i + 1, 3, e.mat);
    for (int k = 0; k < e.num_nodes && k + 4 <= spec.cols; k++)
      set_int(d.sheet, i + 1, k + 4, e.conn[k]);
  }
  if (run_sheet(d) == 2) {
    int rows = 0, cols = 0;
    VyxSpreadSheetGetSize(d.sheet, &rows, &cols);
    auto *got = static_cast<ElemData *>(utl_calloc(size_t(std::max(rows, 1)), sizeof(ElemData)));
    int n = 0;
    Refused bad = {};
    for (int r = 1; r <= rows; r++) {
      if (blank(cell(d.sheet, r, 1)) || blank(cell(d.sheet, r, 2)) || blank(cell(d.sheet, r, 3)))
        continue;
      ElemData e = {};
      if (!cell_int(cell(d.sheet, r, 1), &e.id) || !cell_int(cell(d.sheet, r, 2), &e.type) ||
          !cell_int(cell(d.sheet, r, 3), &e.mat)) {
        bad.add(r);
        continue;
      }
      e.num_nodes = dgb_mrp_type_nodes(e.type);
      if (e.num_nodes < 0 || e.num_nodes > DGB_MRP_MAX_ELEM_NODES || e.num_nodes + 3 > cols)
        continue;
      bool complete = true, numbers = true;
      for (int k = 0; k < e.num_nodes && complete; k++) {
        const char *t = cell(d.sheet, r, k + 4);
        complete = !blank(t);
        numbers = numbers && (!complete || cell_int(t, &e.conn[k]));
      }
      if (!complete)
        continue;
      if (!numbers) {
        bad.add(r);
        continue;
      }
      got[n++] = e;
    }
    resize(l.elem_values, l.num_elems, n);
    release(l.elems);
    l.elems = got;
    l.num_elems = n;
    show_counts();
    bad.tell();
  }
  l.elem_sheet = nullptr;
  dgb_close_frame(d.frame);
}

// ---- value sheets ----------------------------------------------------------------------------

/// Pressing a value column's label offers the response names.
void
pick_response(Widget label, XtPointer, XEvent *, Boolean *)
{
  int pick = BlockingScrollList(const_cast<char **>(resp_code_list));
  if (pick >= 0 && pick < num_resp_code_table)
    VyxFieldSetText(label, resp_code_table[pick].resp);
}

int
value_columns(Widget field, int current)
{
  int want = std::max(VyxIntFieldGetValue(field), current);
  if (want > DGB_MRP_MAX_VALUES) {
    char line[64];
    snprintf(line, sizeof line, "At most %d values are kept; %d columns are shown.",
             DGB_MRP_MAX_VALUES, DGB_MRP_MAX_VALUES);
    dgb_modal_tell(line, nullptr);
    want = DGB_MRP_MAX_VALUES;
  }
  return std::max(want, 0);
}

void
label_values(Widget sheet, int first_col, int columns, int current, const int *codes)
{
  for (int j = 0; j < columns; j++) {
    const char *name = columns == current && codes ? Resp_Code_GetString(codes[j]) : "PICK BC";
    VyxSpreadSheetSetColLabel(sheet, first_col + j, name);
    if (Widget w = VyxSpreadSheetGetColWidget(sheet, first_col + j))
      XtAddEventHandler(w, ButtonPressMask, False, pick_response, nullptr);
  }
}

void
read_codes(Widget sheet, int first_col, int columns, int *codes)
{
  for (int j = 0; j < columns; j++)
    codes[j] = Resp_Code(VyxSpreadSheetGetColLabel(sheet, first_col + j));
}

const SheetSpec node_values_spec = {
    "Define MRP Node BC Values", "MRP Node BC Values - truncated list", 0, 4, 14, 2, true};

void
DefineNodeValuesCallback(Widget, XtPointer, XtPointer)
{
  dgbLocalMRP &l = st.local;
  if (l.num_nodes <= 0) {
    mrp_error("DefineNodeValuesCallback", "Define Node Info First");
    return;
  }
  const int columns = value_columns(st.node_bcs, l.num_node_values);
  const bool cut = l.num_nodes >= DGB_MRP_SHEET_LIMIT;
  SheetSpec spec = node_values_spec;
  spec.cols = columns + 1;
  SheetDialog d;
  if (!make_sheet(d, spec, cut))
    return;
  l.node_values_sheet = d.sheet;
  VyxSpreadSheetSetColLabel(d.sheet, 1, "NODE ID");
  label_values(d.sheet, 2, columns, l.num_node_values, l.node_codes);
  for (int i = 0; i < std::min(l.num_nodes, DGB_MRP_SHEET_LIMIT); i++) {
    set_int(d.sheet, i + 1, 1, l.nodes[i].id);
    for (int j = 0; l.node_values && j < std::min(columns, l.num_node_values); j++)
      set_text(d.sheet, i + 1, j + 2, "%f", l.node_values[i].resp_value[j]);
  }
  if (run_sheet(d) == 2) {
    int codes[DGB_MRP_MAX_VALUES] = {};
    read_codes(d.sheet, 2, columns, codes);
    int rows = 0, cols = 0;
    VyxSpreadSheetGetSize(d.sheet, &rows, &cols);
    auto *got =
        static_cast<NodeValues *>(utl_calloc(size_t(std::max(rows, 1)), sizeof(NodeValues)));
    int n = 0;
    Refused bad = {};
    // Rows are taken in order, so a blank row between two others leaves no hole.
    for (int r = 1; r <= rows; r++) {
      if (blank(cell(d.sheet, r, 1)))
        continue;
      NodeValues v = {};
      bool ok = cell_int(cell(d.sheet, r, 1), &v.node_id);
      for (int j = 0; ok && j < columns; j++)
        ok = cell_float(cell(d.sheet, r, j + 2), &v.resp_value[j]);
      if (!ok) {
        bad.add(r);
        continue;
      }
      v.real_resp = 1;
      got[n++] = v;
    }
    bad.tell();
    if (n != l.num_nodes) {
      mrp_error("DefineNodeValuesCallback", "Error in number of nodes ");
      printf("Error in number of nodes \n");
      fflush(stdout);
      utl_free(got);
    } else {
      release(l.node_codes);
      release(l.node_values);
      l.node_codes = copy_of(codes, std::max(columns, 1));
      l.node_values = got;
      l.num_node_values = columns;
      VyxIntFieldSetValue(st.node_bcs, columns);
    }
  }
  l.node_values_sheet = nullptr;
  dgb_close_frame(d.frame);
}

const SheetSpec elem_values_spec = {
    "Define MRP Element BC Values", "MRP Element BC Values - truncated list", 0, 4, 12, 2, false};

/// The first working element of that id, or -1.
int
elem_index(int id)
{
  for (int i = 0; i < st.local.num_elems; i++)
    if (st.local.elems[i].id == id)
      return i;
  return -1;
}

/// The element-value sheet's Accept: the rows walked one element at a time (its node rows
/// in turn) into the working copy's element values; nothing changes on a count or cell error.
void
ElemValuesAcceptCallback(Widget sheet, int columns)
{
  dgbLocalMRP &l = st.local;
  int codes[DGB_MRP_MAX_VALUES] = {};
  read_codes(sheet, 3, columns, codes);
  int rows = 0, cols = 0;
  VyxSpreadSheetGetSize(sheet, &rows, &cols);
  auto *got =
      static_cast<ElemValues *>(utl_calloc(size_t(std::max(l.num_elems, 1)), sizeof(ElemValues)));
  int counted = 0;
  bool refused = false;
  Refused bad = {};
  int r = 1;
  while (r <= rows) {
    if (blank(cell(sheet, r, 1)) || blank(cell(sheet, r, 2)))
      break;
    int id = 0;
    if (!cell_int(cell(sheet, r, 1), &id)) {
      bad.add(r);
      refused = true;
      r++;
      continue;
    }
    const int e = elem_index(id);
    // A row of an element that is not in the list is skipped alone.
    if (e < 0) {
      r++;
      continue;
    }
    const int nn = l.elems[e].num_nodes;
    for (int k = 1; k < nn && r + k <= rows; k++) {
      const char *t = cell(sheet, r + k, 1);
      int other = 0;
      if (blank(t)) {
        mrp_error("ElemValuesAcceptCallback", "blank element id record");
        break;
      }
      if (!cell_int(t, &other) || other != id) {
        mrp_error("ElemValuesAcceptCallback", "inconsistent element id");
        printf("Element %d and %d do not match", id, other);
        fflush(stdout);
      }
    }
    ElemValues v = {};
    v.elem_id = id;
    v.real_resp = 1;
    bool ok = true;
    for (int k = 0; k < nn; k++, r++)
      for (int j = 0; j < columns; j++)
        if (!cell_float(cell(sheet, r, j + 3), &v.resp_value[k][j]) && ok) {
          ok = false;
          bad.add(r);
        }
    if (!ok) {
      refused = true;
      continue;
    }
    if (counted < l.num_elems)
      got[e] = v;
    counted++;
  }
  bad.tell("Rows with a cell that is not a number; no value was stored:");
  if (counted > l.num_elems || refused) {
    if (counted > l.num_elems) {
      mrp_error("ElemValuesAcceptCallback", "Error in number of elements ");
      printf("Error in number of elements \n");
      fflush(stdout);
    }
    utl_free(got);
  } else {
    for (int i = 0; i < l.num_elems; i++)
      got[i].elem_id = l.elems[i].id;
    release(l.elem_codes);
    release(l.elem_values);
    l.elem_codes = copy_of(codes, std::max(columns, 1));
    l.elem_values = got;
    l.num_elem_values = columns;
    VyxIntFieldSetValue(st.elem_bcs, columns);
  }
}

void
DefineElemValuesCallback(Widget, XtPointer, XtPointer)
{
  dgbLocalMRP &l = st.local;
  if (l.num_elems <= 0) {
    mrp_error("DefineElemValuesCallback", "Define Elem Info First");
    return;
  }
  const int columns = value_columns(st.elem_bcs, l.num_elem_values);
  const bool cut = l.num_elems >= DGB_MRP_SHEET_LIMIT;
  SheetSpec spec = elem_values_spec;
  spec.cols = columns + 2;
  SheetDialog d;
  if (!make_sheet(d, spec, cut))
    return;
  l.elem_values_sheet = d.sheet;
  VyxSpreadSheetSetColLabel(d.sheet, 1, "ELEM ID");
  VyxSpreadSheetSetColLabel(d.sheet, 2, "NODE");
  label_values(d.sheet, 3, columns, l.num_elem_values, l.elem_codes);
  int row = 1;
  for (int i = 0; i < std::min(l.num_elems, DGB_MRP_SHEET_LIMIT); i++) {
    const ElemData &e = l.elems[i];
    for (int k = 0; k < e.num_nodes; k++, row++) {
      set_int(d.sheet, row, 1, e.id);
      set_int(d.sheet, row, 2, e.conn[k]);
      for (int j = 0; l.elem_values && j < std::min(columns, l.num_elem_values); j++)
        set_text(d.sheet, row, j + 3, "%f", l.elem_values[i].resp_value[k][j]);
    }
  }
  if (run_sheet(d) == 2)
    ElemValuesAcceptCallback(d.sheet, columns);
  l.elem_values_sheet = nullptr;
  dgb_close_frame(d.frame);
}

// ---- main dialog -----------------------------------------------------------------------------

void
main_flag(Widget, XtPointer client, XtPointer)
{
  st.flag = int(reinterpret_cast<intptr_t>(client));
}

void
toggled(Widget, XtPointer, XtPointer call)
{
  st.local.extrapolate = int(reinterpret_cast<intptr_t>(call));
}

void
import_file(Widget, XtPointer, XtPointer)
{
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_userfile("mrp", &fp, fname, 1))
    return;
  const char *slash = strrchr(fname, '/');
  char base[GBL_FILE_NAME_ROOM];
  snprintf(base, sizeof base, "%s", slash ? slash + 1 : fname);
  // Read aside: only a complete mesh replaces the working copy, and the caller's record
  // changes on Accept only.
  dgbMRP read = {};
  gbl_sim_MRPread(fp, base, &read);
  gbl_close_userfile(fp);
  if (!read.created) {
    printf("MRP not created; no data in file\n");
    fflush(stdout);
    return;
  }
  load_local(&read);
  dgb_mrp_free_lists(&read);
  show_local();
}

void
export_file(Widget, XtPointer, XtPointer)
{
  // Checked before a file is named, so that a bad copy never truncates one.
  if (!local_complete())
    return;
  if (st.local.num_node_values > dgb_mrp_file_values(0) ||
      st.local.num_elem_values > dgb_mrp_file_values(1)) {
    char line[80];
    snprintf(line, sizeof line, "A result-mesh file holds at most %d values per node.",
             dgb_mrp_file_values(0));
    dgb_modal_tell(line, nullptr);
    return;
  }
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_outputfile("mrp", &fp, fname, 1))
    return;
  gbl_close_userfile(fp);
  dgbMRP out_rec = {};
  copy_local_into(&out_rec, st.name_buf);
  UtlOutFile out;
  bool ok = utl_out_open(fname, &out) != 0;
  if (ok && !gbl_sim_MRPwrite(out.fp, st.name_buf, &out_rec)) {
    utl_out_abort(&out);
    ok = false;
  } else if (ok) {
    ok = utl_out_commit(&out) != 0;
  }
  dgb_mrp_free_lists(&out_rec);
  if (!ok)
    dgb_modal_tell("The result-mesh file could not be written:", fname);
}

const char *toggle_names[] = {"interpolate in volume", "extrapolate to surface", nullptr};
Arg title_args[] = {{"vyxJustify", 2}};
Arg label_args[] = {{"vyxJustify", 0}};
Arg field_args[] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 5}};
Arg count_args[] = {{"vyxEditable", 0}, {"vyxJustify", 2}, {"vyxRelief", 2}, {"vyxInitialSize", 5}};
Arg define_args[] = {{"vyxMargin", 5}};
Arg toggle_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)toggle_names}};
char default_name_text[] = "MRP Dialog Creator";
char *default_name = default_name_text;
int default_zero = 0;

VyxDialogItem main_items[] = {
    {1, 1, 4, 1, "MRP: User Defined Distributed BC's", &vyxLabelWidgetClass, 0, nullptr, title_args,
     1},
    {1, 2, 2, 1, "MRP name: ", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {3, 2, 2, 1, "", &vyxFieldWidgetClass, 0, (char *)&default_name, field_args, 3},
    {1, 3, 2, 1, "Number of nodes: ", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {3, 3, 2, 1, "", &vyxFieldWidgetClass, 0, nullptr, count_args, 4},
    {1, 4, 2, 1, "Number of elements: ", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {3, 4, 2, 1, "", &vyxFieldWidgetClass, 0, nullptr, count_args, 4},
    {1, 5, 2, 1, "Number of BCs per node: ", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {4, 5, 1, 1, "", &vyxIntFieldWidgetClass, 0, (char *)&default_zero, field_args, 3},
    {1, 6, 2, 1, "Number of BCs per element: ", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {4, 6, 1, 1, "", &vyxIntFieldWidgetClass, 0, (char *)&default_zero, field_args, 3},
    {1, 7, 2, 1, "nodes", &vyxButtonWidgetClass, 0, nullptr, define_args, 1},
    {3, 7, 2, 1, "elements", &vyxButtonWidgetClass, 0, nullptr, define_args, 1},
    {1, 8, 2, 1, "nodeValues", &vyxButtonWidgetClass, 0, nullptr, define_args, 1},
    {3, 8, 2, 1, "elemValues", &vyxButtonWidgetClass, 0, nullptr, define_args, 1},
    {1, 9, 4, 1, "", &vyxTogBoxWidgetClass, 0, (char *)&default_zero, toggle_args, 3},
};

VyxButtonItem main_buttons[] = {
    {"Import", import_file, nullptr},
    {"Export", export_file, nullptr},
    {"Accept", main_flag, (char *)intptr_t(2)},
    {"Cancel", main_flag, (char *)intptr_t(1)},
};

bool
make_main()
{
  if (st.main.dialog)
    return true;
  if (!dgb_modal_once(st.main, "DB", main_items, 16, main_buttons, 4, 250, 250))
    return false;
  Widget d = st.main.dialog;
  st.name_field = VyxDialogGetItemWidget(d, 2);
  st.node_count = VyxDialogGetItemWidget(d, 4);
  st.elem_count = VyxDialogGetItemWidget(d, 6);
  st.node_bcs = VyxDialogGetItemWidget(d, 8);
  st.elem_bcs = VyxDialogGetItemWidget(d, 10);
  XtCallbackProc procs[] = {define_nodes, define_elems, DefineNodeValuesCallback,
                            DefineElemValuesCallback};
  for (int i = 0; i < 4; i++) {
    st.define[i] = VyxDialogGetItemWidget(d, 11 + i);
    XtAddCallback(st.define[i], XtNcallback, procs[i],
                  VyxDialogGetItemWidget(d, 4 + 2 * i)); // the count or BCs item it serves
  }
  st.toggles = VyxDialogGetItemWidget(d, 15);
  XtAddCallback(st.toggles, XtNcallback, toggled, nullptr);
  return true;
}

} // namespace

void
dgb_mrp_free_lists(dgbMRP *mrp)
{
  if (!mrp)
    return;
  release(mrp->nodes);
  release(mrp->elems);
  release(mrp->node_resp_codes);
  release(mrp->node_values);
  release(mrp->elem_resp_codes);
  release(mrp->elem_values);
  mrp->num_nodes = mrp->num_elems = mrp->num_node_values = mrp->num_elem_values = 0;
}

int
Resp_Code(const char *name)
{
  if (name && strcmp(name, "PICK BC") == 0) {
    mrp_error("Resp_Code", "pick appropriate response code");
    return -1;
  }
  for (int i = 0; name && i < num_resp_code_table; i++)
    if (strcmp(name, resp_code_table[i].resp) == 0)
      return resp_code_table[i].resp_code;
  mrp_error("Resp_Code", "no response code defined");
  return -1;
}

const char *
Resp_Code_GetString(int code)
{
  if (code < 1)
    return "PICK BC";
  for (int i = 0; i < num_resp_code_table; i++)
    if (resp_code_table[i].resp_code == code)
      return resp_code_table[i].resp;
  mrp_error("Resp_Code_GetString", "no response code defined");
  return "NO_RESP";
}

int
DgbBlockingMRP(dgbMRP *mrp)
{
  if (!mrp || !make_main())
    return 0;
  st.caller = mrp;
  load_local(mrp);
  // A record without a name keeps the text the field shows.
  if (!mrp->name)
    set_name(VyxFieldGetText(st.name_field));
  show_local();
  const char *labels[] = {"Define Nodes", "Define Elements", "Define Node BCs",
                          "Define Element BCs"};
  for (int i = 0; i < 4; i++) {
    snprintf(st.labels[i], sizeof st.labels[i], "%s", labels[i]);
    VyxButtonSetLabel(st.define[i], st.labels[i]);
  }
  const int flag = dgb_modal_loop(st.main.frame, st.main.dialog, &st.flag);
  int result = 0;
  if (flag == 2) {
    set_name(VyxFieldGetText(st.name_field));
    result = MapDgbLocalToDgbMRP(mrp);
    free_local();
  }
  st.caller = nullptr;
  return result;
}
