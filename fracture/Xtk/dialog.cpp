// Table-driven dialog: item table to form, button row, value exchange and the modal loop.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/form.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"
#include "Xtk/xtk_int.h"

namespace {

// Builds a modal dialog widget from a table of items: a form holds one child per table row, and a
// row of buttons sits beneath it. Creation copies the tables into the widget, makes the form and
// buttons, and loads item defaults, while a later table change builds a second form and discards
// the first. Values travel between the item widgets and a caller's record by each row's byte
// offset. The blocking call runs its own event loop until a button callback or another caller
// stores a result in the widget. The code depends on child order: item i is child i of the form,
// and buttons are found by skipping forms among the dialog's children.
constexpr int max_item_args = 21;

struct VyxDialogPart {
  int margin;
  int space;
  // The widget's own copy after creation, with num_items as its exact row count. free_items walks
  // that count, so the two have to change together.
  VyxDialogList items;
  int num_items;
  VyxButtonList buttons;
  int num_buttons;
  XtCallbackList callbacks;
  int list_len;
  Widget form;
  // First button of the row, whose height stands for the whole row. NULL means the dialog has no
  // button row.
  Widget button;
  // Result of the modal loop; -1 means no answer yet, so it cannot serve as a result itself.
  int blocking_return;
  // Callbacks and client data copied from the caller's button table. It stays NULL for the
  // built-in Accept and Cancel pair, which uses default_pressed instead.
  VyxButtonList button_list;
  // The caller's item table the items were built from: it names the store of the texts
  // handed back.
  const VyxDialogItem *source;
};

// The core and composite parts come first, in superclass order, because Xt reaches them through
// the same pointer.
struct VyxDialogRec {
  CorePart core;
  CompositePart composite;
  VyxDialogPart dialog;
};

struct VyxDialogClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
};

VyxDialogPart &
dp(Widget w)
{
  return reinterpret_cast<VyxDialogRec *>(w)->dialog;
}

#define DLG(field) XtOffsetOf(VyxDialogRec, dialog.field)

// The two table resources are bare pointers: Xt stores the address and copies no rows, so
// dlg_initialize and dlg_set_values do the copying. XtRImmediate defaults hold the value itself in
// the address slot.
XtResource resources[] = {
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(VyxDialogRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxDialogRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), DLG(margin), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxSpace", (char *)"VyxSpace", XtRInt, sizeof(int), DLG(space), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxDialogItems", (char *)"VyxDialogItems", XtRPointer, sizeof(VyxDialogList),
     DLG(items), XtRImmediate, nullptr},
    {(char *)"vyxDialogNumItems", (char *)"VyxDialogNumItems", XtRInt, sizeof(int), DLG(num_items),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxButtonItems", (char *)"VyxButtonItems", XtRPointer, sizeof(VyxButtonList),
     DLG(buttons), XtRImmediate, nullptr},
    {(char *)"vyxButtonNumItems", (char *)"VyxButtonNumItems", XtRInt, sizeof(int),
     DLG(num_buttons), XtRImmediate, (XtPointer)0},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), DLG(callbacks), XtRCallback,
     nullptr},
};

bool
is_dialog(Widget w)
{
  return w && XtIsSubclass(w, vyxDialogWidgetClass);
}

/// The caller's table copied row by row with every row's argument array.
VyxDialogList
copy_items(const VyxDialogItem *items, int n)
{
  if (!items || n <= 0)
    return nullptr;
  // The row copy is shallow: names, default values and whatever the Args point to still belong to
  // the caller. The argument array alone is duplicated, cut to max_item_args so that it fits the
  // fixed array in create_items. A row with 30 arguments keeps its first 21.
  auto *c = static_cast<VyxDialogItem *>(utl_calloc(size_t(n), sizeof(VyxDialogItem)));
  for (int i = 0; i < n; ++i) {
    c[i] = items[i];
    int na = std::clamp(items[i].num_args, 0, max_item_args);
    if (!items[i].widget_args)
      na = 0;
    c[i].num_args = na;
    c[i].widget_args = nullptr;
    if (na > 0) {
      c[i].widget_args = static_cast<ArgList>(utl_calloc(size_t(na), sizeof(Arg)));
      std::memcpy(c[i].widget_args, items[i].widget_args, size_t(na) * sizeof(Arg));
    }
  }
  return c;
}

void
free_items(VyxDialogPart &d)
{
  if (!d.items)
    return;
  for (int i = 0; i < d.num_items; ++i)
    xtk_free(d.items[i].widget_args);
  utl_free(d.items);
  d.items = nullptr;
}

/// Texts handed back by the dialogs built from one item table: one copy per item, replaced
/// by the next read of such a dialog. They are kept past the widgets, which per-call dialogs
/// destroy before their caller reads the record.
struct TextStore {
  // Serves as a key compared by address; keep_text does not read through it.
  const VyxDialogItem *table;
  int num_items;
  char **texts;
  TextStore *next;
};
TextStore *text_stores = nullptr;

// Returns a string owned by the store, not by the caller. It stays valid until the same item is
// read again from a dialog built from the same table, so two such dialogs replace each other's
// texts.
char *
keep_text(const VyxDialogItem *table, int item, const char *text)
{
  TextStore *s = text_stores;
  while (s && s->table != table)
    s = s->next;
  if (!s) {
    s = static_cast<TextStore *>(utl_calloc(1, sizeof(TextStore)));
    s->table = table;
    s->next = text_stores;
    text_stores = s;
  }
  // Slots grow to just hold the item asked for: item 3 in a new store makes four slots, the first
  // three NULL until they are read.
  if (item >= s->num_items) {
    auto **grown = static_cast<char **>(utl_calloc(size_t(item) + 1, sizeof(char *)));
    for (int i = 0; i < s->num_items; ++i)
      grown[i] = s->texts[i];
    xtk_free(s->texts);
    s->texts = grown;
    s->num_items = item + 1;
  }
  // The copy is made before the old text is freed, so text may itself be the string kept in this
  // slot.
  char *copy = xtk_strdup(text ? text : "");
  xtk_free(s->texts[item]);
  s->texts[item] = copy;
  return copy;
}

/// The class an item's row names, or NULL.
WidgetClass
item_class(const VyxDialogItem &item)
{
  return item.widget_class ? *item.widget_class : nullptr;
}

/// Sets a value item from the default or record value at p (by the table's class, exactly).
void
load_item(Widget w, WidgetClass wc, const char *p)
{
  if (wc == vyxTogBoxWidgetClass) {
    int v;
    // Values go through memcpy because p is a plain byte address, which need not be aligned for
    // the type.
    std::memcpy(&v, p, sizeof v);
    VyxTogBoxSet(w, v);
  } else if (wc == vyxFieldWidgetClass) {
    // For a text field p is the address of a char pointer, not of the characters. A NULL pointer
    // leaves the field's present text alone.
    char *s;
    std::memcpy(&s, p, sizeof s);
    if (s)
      VyxFieldSetText(w, s);
  } else if (wc == vyxIntFieldWidgetClass) {
    int v;
    std::memcpy(&v, p, sizeof v);
    VyxIntFieldSetValue(w, v);
  } else if (wc == vyxFloatFieldWidgetClass) {
    float v;
    std::memcpy(&v, p, sizeof v);
    VyxFloatFieldSetValue(w, &v);
  } else if (wc == vyxScrollboxWidgetClass) {
    int v;
    std::memcpy(&v, p, sizeof v);
    VyxScrollBoxSetSelected(w, v);
  }
}

void
create_items(Widget dialog)
{
  VyxDialogPart &d = dp(dialog);
  for (int i = 0; d.items && i < d.num_items; ++i) {
    VyxDialogItem &it = d.items[i];
    WidgetClass wc = item_class(it);
    // Four placement arguments plus the most that copy_items lets through, so the array cannot
    // overflow for a copied row.
    Arg args[4 + max_item_args];
    Cardinal n = 0;
    XtSetArg(args[n], "vyxFormX", it.x), ++n;
    XtSetArg(args[n], "vyxFormY", it.y), ++n;
    XtSetArg(args[n], "vyxFormWidth", it.width), ++n;
    XtSetArg(args[n], "vyxFormHeight", it.height), ++n;
    for (int k = 0; k < it.num_args; ++k)
      args[n++] = it.widget_args[k];
    // Just the four placement arguments are passed, since the row's own arguments were meant for a
    // class it does not name.
    if (!wc) {
      // A row without a class still takes its place as child i, so indices stay aligned.
      XtCreateManagedWidget(it.name ? it.name : "", vyxFormWidgetClass, d.form, args, 4);
      continue;
    }
    Widget w = XtCreateManagedWidget(it.name ? it.name : "", wc, d.form, args, n);
    // The default is loaded after creation through the same path as record values, so
    // default_value must point to data of the type load_item expects for the class.
    if (it.default_value)
      load_item(w, wc, it.default_value);
  }
}

void
make_form(Widget dialog, bool managed)
{
  VyxDialogPart &d = dp(dialog);
  Arg args[2];
  XtSetArg(args[0], "vyxSpace", d.space);
  XtSetArg(args[1], "vyxMargin", d.margin);
  // The unmanaged variant serves a table change, where the form is filled first and managed once
  // complete.
  d.form = managed ? XtCreateManagedWidget("form", vyxFormWidgetClass, dialog, args, 2)
                   : XtCreateWidget("form", vyxFormWidgetClass, dialog, args, 2);
}

/// The button children, in table order.
std::vector<Widget>
button_children(Widget dialog)
{
  VyxDialogPart &d = dp(dialog);
  CompositeWidget c = reinterpret_cast<CompositeWidget>(dialog);
  std::vector<Widget> out;
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget ch = c->composite.children[i];
    // The subclass test matters after a table change: the replaced form can still be a child while
    // Xt defers its destruction, and it must not be counted as a button.
    if (ch == d.form || XtIsSubclass(ch, vyxFormWidgetClass) || ch->core.being_destroyed)
      continue;
    out.push_back(ch);
  }
  return out;
}

int
widest_button(const std::vector<Widget> &buttons)
{
  int bw = 0;
  // The buttons' own widths, not what the last layout gave them.
  for (Widget b : buttons) {
    XtWidgetGeometry pref{};
    XtQueryGeometry(b, nullptr, &pref);
    // A button that states no preferred width counts with its current one.
    bw = std::max(bw, int(pref.request_mode & CWWidth ? pref.width : b->core.width));
  }
  return bw;
}

int
button_row_height(const VyxDialogPart &d)
{
  // The margin is added once, below the buttons, as the row starts directly under the form. A 24
  // pixel button with margin 5 takes 29 pixels.
  return d.button ? int(d.button->core.height) + d.margin : 0;
}

// Gives the form all the height above the button row, then spreads the buttons across the width.
// It uses the dialog's current size and does not change it, so it can be repeated after each
// resize.
void
layout(Widget dialog)
{
  VyxDialogPart &d = dp(dialog);
  const int W = dialog->core.width;
  int h = std::max(1, int(dialog->core.height) - button_row_height(d));
  if (d.form)
    XtConfigureWidget(d.form, 0, 0, Dimension(std::max(W, 1)), Dimension(h), 0);
  if (!d.button)
    return;
  std::vector<Widget> b = button_children(dialog);
  int n = int(b.size());
  if (n <= 0)
    return;
  int bh = std::max(1, int(d.button->core.height));
  int widest = widest_button(b);
  // Splits the width into 2n+1 equal parts, buttons alternating with gaps. With W 300 and two
  // buttons a is 60, so they stand at 60 and 180, each 60 wide, provided the widest wants less
  // than 60.
  int a = W / (2 * n + 1);
  if (widest < a) {
    for (int i = 0; i < n; ++i)
      XtConfigureWidget(b[i], Position(a * (2 * i + 1)), Position(h), Dimension(std::max(a, 1)),
                        Dimension(bh), 0);
    return;
  }
  // Too tight for equal gaps, so the buttons share what margins and spaces leave. With W 300, two
  // buttons, margin 5 and space 5, bw is (300 - 10 - 5) / 2 = 142, at x 5 and 152.
  int bw = (W - 2 * d.margin - (n - 1) * d.space) / n;
  for (int i = 0; i < n; ++i)
    XtConfigureWidget(b[i], Position(d.margin + i * (bw + d.space)), Position(h),
                      Dimension(std::max(bw, 1)), Dimension(bh), 0);
}

extern "C" {

static void
default_pressed(Widget button, XtPointer client, XtPointer)
{
  Widget dialog = XtParent(button);
  int value = int(reinterpret_cast<intptr_t>(client));
  // Callbacks run before the result is stored, so a value they set through VyxDialogBlockingReturn
  // is replaced by the button's own.
  if (XtHasCallbacks(dialog, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(dialog, XtNcallback, reinterpret_cast<XtPointer>(intptr_t(value)));
  dp(dialog).blocking_return = value;
}

// Runs the row's callback with the button index as call data. Unlike default_pressed it stores no
// result, so a table button ends the modal loop only if its callback calls
// VyxDialogBlockingReturn.
static void
table_pressed(Widget button, XtPointer client, XtPointer)
{
  Widget dialog = XtParent(button);
  VyxDialogPart &d = dp(dialog);
  int i = int(reinterpret_cast<intptr_t>(client));
  if (!d.button_list || i < 0 || i >= d.num_buttons || !d.button_list[i].callback)
    return;
  d.button_list[i].callback(button, d.button_list[i].client_data,
                            reinterpret_cast<XtPointer>(intptr_t(i)));
}

static void
dlg_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  VyxDialogPart &d = dp(nw);
  // The caller's address has to be saved before the next line overwrites items with the copy.
  d.source = d.items;
  d.items = copy_items(d.items, d.num_items);
  if (!d.items)
    d.num_items = 0;
  d.form = d.button = nullptr;
  d.blocking_return = 0;
  d.button_list = nullptr;
  d.list_len = 0;
  make_form(nw, true);
  if (d.buttons) {
    // A table given with no rows means no button row; the table itself is never read then.
    d.num_buttons = std::max(d.num_buttons, 0);
    if (d.num_buttons > 0)
      d.button_list =
          static_cast<VyxButtonItem *>(utl_calloc(size_t(d.num_buttons), sizeof(VyxButtonItem)));
    for (int i = 0; i < d.num_buttons; ++i) {
      Widget b = XtVaCreateManagedWidget(d.buttons[i].name ? d.buttons[i].name : "",
                                         vyxButtonWidgetClass, nw, nullptr);
      XtAddCallback(b, XtNcallback, table_pressed, reinterpret_cast<XtPointer>(intptr_t(i)));
      // The name is needed just to create the button, so no pointer to the caller's string is
      // kept.
      d.button_list[i].name = nullptr;
      d.button_list[i].callback = d.buttons[i].callback;
      d.button_list[i].client_data = d.buttons[i].client_data;
      if (i == 0)
        d.button = b;
    }
  } else {
    d.button = XtVaCreateManagedWidget("Accept", vyxButtonWidgetClass, nw, nullptr);
    Widget cancel = XtVaCreateManagedWidget("Cancel", vyxButtonWidgetClass, nw, nullptr);
    // Accept yields 1 and Cancel 0, the results VyxDialogOnceRun tells apart.
    XtAddCallback(d.button, XtNcallback, default_pressed, reinterpret_cast<XtPointer>(1));
    XtAddCallback(cancel, XtNcallback, default_pressed, reinterpret_cast<XtPointer>(0));
    d.num_buttons = 2;
  }
  // The caller's table is not kept.
  d.buttons = nullptr;
  // Comes after make_form, because the items are created as children of d.form.
  create_items(nw);
}

static void
dlg_destroy(Widget w)
{
  // Texts handed out by keep_text are left alone here, since a caller may still read them after
  // the widget is gone.
  VyxDialogPart &d = dp(w);
  free_items(d);
  xtk_free(d.button_list);
  d.button_list = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
dlg_resize(Widget w)
{
  layout(w);
}

// Replaces the items when a table is given or the count changes. The new widgets start from the
// table's defaults, so anything typed into the old ones is not carried over.
static Boolean
dlg_set_values(Widget cur, Widget, Widget nw, ArgList args, Cardinal *num_args)
{
  VyxDialogPart &o = dp(cur), &n = dp(nw);
  bool table_given = false;
  // Looks for the argument by name instead of comparing pointers, so giving the same table again
  // rebuilds the form from its present rows.
  for (Cardinal i = 0; i < *num_args; ++i)
    if (std::strcmp(args[i].name, "vyxDialogItems") == 0)
      table_given = true;
  // The button table is read only at creation.
  n.buttons = o.buttons;
  if (!table_given && n.num_items == o.num_items) {
    n.items = o.items;
    return False;
  }
  // Without a new table the count can only shrink, because the rows come from the widget's old
  // copy: with 6 rows, asking for 9 gives 6 and asking for 4 gives 4. A new table given without a
  // count is read with the current count, so it needs at least that many rows.
  int count = table_given ? n.num_items : std::min(n.num_items, o.num_items);
  // Copied before free_items runs, since the rows may come from the very array about to be freed.
  VyxDialogList fresh = copy_items(table_given ? n.items : o.items, count);
  if (table_given)
    n.source = n.items;
  // Puts the old table and its old count back together so that free_items walks the right number
  // of rows.
  n.items = o.items;
  n.num_items = o.num_items;
  free_items(n);
  n.items = fresh;
  n.num_items = fresh ? count : 0;
  Widget old_form = n.form;
  // Points n.form at the new form, which is why the old one was saved above; create_items then
  // fills the new form from child 0.
  make_form(nw, false);
  create_items(nw);
  XtManageChild(n.form);
  if (old_form)
    XtDestroyWidget(old_form);
  layout(nw);
  return False;
}

static XtGeometryResult
dlg_geometry_manager(Widget child, XtWidgetGeometry *request, XtWidgetGeometry *)
{
  // Before the dialog has a window its children take their first sizes; afterwards it places
  // them itself.
  if (!XtIsRealized(XtParent(child)))
    return xtk_grant_geometry(child, request);
  return XtGeometryNo;
}

static void
dlg_change_managed(Widget w)
{
  // Once realized, the dialog keeps its size; only the first layout is derived from the children.
  if (XtIsRealized(w))
    return;
  VyxDialogPart &d = dp(w);
  std::vector<Widget> b = button_children(w);
  int n = d.button ? int(b.size()) : 0;
  int fw = d.form ? d.form->core.width : 1, fh = d.form ? d.form->core.height : 1;
  int width = fw, height = fh;
  if (n > 0) {
    int bw = widest_button(b);
    // With a 200x120 form, two buttons wanting 70, 24 high, margin and space 5, the buttons need
    // 140 + 5 + 10 = 155, so the width stays 200 and the height becomes 120 + 29 = 149. layout
    // then hands the form its 120 back.
    width = std::max(fw, bw * n + (n - 1) * d.space + 2 * d.margin);
    height = fh + button_row_height(d);
  }
  // Overwrites any width or height given to the dialog at creation.
  w->core.width = Dimension(std::max(width, 1));
  w->core.height = Dimension(std::max(height, 1));
  layout(w);
}

} // extern "C"

// The inherited insert_child appends by default, which keeps buttons in table order for
// button_children.
VyxDialogClassRec dialog_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxDialog",
        /* widget_size */ sizeof(VyxDialogRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ dlg_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ dlg_destroy,
        /* resize */ dlg_resize,
        /* expose */ nullptr,
        /* set_values */ dlg_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ dlg_geometry_manager,
        /* change_managed */ dlg_change_managed,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
};

} // namespace

WidgetClass vyxDialogWidgetClass = reinterpret_cast<WidgetClass>(&dialog_class);

// Loads the record into the items by each row's offset, so the record's layout must match the
// offsets and classes in the table.
void
VyxDialogSetValues(Widget dialog, char *record)
{
  if (!is_dialog(dialog) || !record)
    return;
  VyxDialogPart &d = dp(dialog);
  for (int i = 0; i < d.num_items; ++i) {
    Widget w = VyxDialogGetItemWidget(dialog, i);
    if (w)
      load_item(w, item_class(d.items[i]), record + d.items[i].offset);
  }
}

// Writes each item's value into the record at its row's offset; rows of other classes leave their
// bytes untouched. A text row receives a pointer owned by the text store, which the caller must
// not free.
void
VyxDialogGetValues(Widget dialog, char *record)
{
  if (!is_dialog(dialog) || !record)
    return;
  VyxDialogPart &d = dp(dialog);
  for (int i = 0; i < d.num_items; ++i) {
    Widget w = VyxDialogGetItemWidget(dialog, i);
    WidgetClass wc = item_class(d.items[i]);
    char *p = record + d.items[i].offset;
    if (!w)
      continue;
    if (wc == vyxTogBoxWidgetClass) {
      int v = VyxTogBoxSelected(w);
      std::memcpy(p, &v, sizeof v);
    } else if (wc == vyxFieldWidgetClass) {
      // The field's buffer moves as the user types and goes with the widget: hand back a copy.
      char *kept = keep_text(d.source, i, VyxFieldGetText(w));
      std::memcpy(p, &kept, sizeof kept);
    } else if (wc == vyxIntFieldWidgetClass) {
      int v = VyxIntFieldGetValue(w);
      std::memcpy(p, &v, sizeof v);
    } else if (wc == vyxFloatFieldWidgetClass) {
      float v;
      // Starts from the record's value, so it survives if the getter writes nothing.
      std::memcpy(&v, p, sizeof v);
      VyxFloatFieldGetValue(w, &v);
      std::memcpy(p, &v, sizeof v);
    } else if (wc == vyxScrollboxWidgetClass) {
      // -1 goes into the record if the getter sets no selection.
      int v = -1;
      char *s = nullptr;
      VyxScrollBoxGetSelected(w, &v, &s);
      std::memcpy(p, &v, sizeof v);
    } else if (wc == vyxDialogWidgetClass) {
      // For a nested dialog the record holds a pointer to a second record, filled by the same
      // function; NULL skips it.
      char *nested;
      std::memcpy(&nested, p, sizeof nested);
      if (nested)
        VyxDialogGetValues(w, nested);
    }
  }
}

namespace {

bool
viewable(Display *dpy, Window win)
{
  // Only windows of this program's widgets are asked about: another may be gone already.
  Widget w = XtWindowToWidget(dpy, win);
  if (!w || w->core.being_destroyed || !XtIsRealized(w))
    return false;
  XWindowAttributes a;
  // XSetInputFocus on a window that is not viewable raises a BadMatch error, hence the map state
  // test.
  return XGetWindowAttributes(dpy, win, &a) && a.map_state == IsViewable;
}

} // namespace

VyxFocusSave
VyxDialogTakeFocus(Widget w)
{
  VyxFocusSave saved = {None, RevertToPointerRoot, nullptr};
  if (!w || !XtIsRealized(w))
    return saved;
  Display *dpy = XtDisplay(w);
  XSync(dpy, False);
  if (!viewable(dpy, XtWindow(w)))
    return saved;
  XGetInputFocus(dpy, &saved.window, &saved.revert_to);
  // Set only once focus is really being moved; a NULL display tells VyxDialogGiveBackFocus that
  // there is nothing to restore.
  saved.display = dpy;
  XSetInputFocus(dpy, XtWindow(w), RevertToPointerRoot, CurrentTime);
  return saved;
}

void
VyxDialogGiveBackFocus(VyxFocusSave saved)
{
  Display *dpy = saved.display;
  if (!dpy)
    return;
  XSync(dpy, False);
  // None and PointerRoot are not real windows and cannot be queried. They and a former window that
  // is no longer viewable all end in pointer-driven focus.
  if (saved.window != None && saved.window != PointerRoot && viewable(dpy, saved.window))
    XSetInputFocus(dpy, saved.window, saved.revert_to, CurrentTime);
  else
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
}

// Runs a nested event loop until some callback stores a result, and returns it; 0 also comes back
// for a widget that is not a dialog. The dialog must outlive the loop, because d refers into its
// record and is read after each dispatch.
int
VyxDialogBlocking(Widget dialog)
{
  if (!is_dialog(dialog))
    return 0;
  VyxDialogPart &d = dp(dialog);
  // Discards any earlier result; one stored before this call does not end the loop.
  d.blocking_return = -1;
  Widget parent = XtParent(dialog);
  if (parent && XtIsRealized(parent))
    XRaiseWindow(XtDisplay(parent), XtWindow(parent));
  // An exclusive grab that is not spring-loaded: user input for widgets outside the dialog is held
  // back until XtRemoveGrab.
  XtAddGrab(dialog, True, False);
  VyxFocusSave focus = VyxDialogTakeFocus(parent && XtIsRealized(parent) ? parent : dialog);
  XtAppContext app = XtWidgetToApplicationContext(dialog);
  while (d.blocking_return == -1) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(dialog);
  VyxDialogGiveBackFocus(focus);
  return d.blocking_return;
}

void
VyxDialogBlockingReturn(Widget dialog, int value)
{
  if (is_dialog(dialog))
    dp(dialog).blocking_return = value == -1 ? 1 : value;
}

Widget
VyxDialogGetItemWidget(Widget dialog, int n)
{
  if (!is_dialog(dialog))
    return nullptr;
  VyxDialogPart &d = dp(dialog);
  if (n < 0 || n >= d.num_items || !d.form)
    return nullptr;
  CompositeWidget f = reinterpret_cast<CompositeWidget>(d.form);
  if (Cardinal(n) >= f->composite.num_children)
    return nullptr;
  // Relies on create_items having made one child per row, rows without a class included.
  return f->composite.children[n];
}

// n counts buttons in table order; for the built-in pair 0 is Accept and 1 is Cancel.
void
VyxDialogButtonSensitivity(Widget dialog, int n, int flag)
{
  if (!is_dialog(dialog) || n < 0)
    return;
  std::vector<Widget> b = button_children(dialog);
  if (n < int(b.size()))
    XtSetSensitive(b[size_t(n)], flag ? True : False);
}

void
VyxDialogItemSensitivity(Widget dialog, int n, int flag)
{
  Widget w = VyxDialogGetItemWidget(dialog, n);
  if (w)
    XtSetSensitive(w, flag ? True : False);
}

// Destroy callback of the frame: clears both pointers so that the next VyxDialogOnceMake builds a
// new dialog instead of returning a dead one. The once record must therefore live at least as long
// as the frame.
void
VyxDialogOnceForget(Widget, XtPointer client, XtPointer)
{
  auto *once = static_cast<VyxDialogOnce *>(client);
  once->frame = nullptr;
  once->dialog = nullptr;
}

Widget
VyxDialogOnceMake(
    VyxDialogOnce *once, const char *name, VyxDialogItem *items, int num_items, int x, int y)
{
  // An existing dialog comes back as it is; the name, items and position passed this time are
  // ignored.
  if (once->dialog)
    return once->dialog;
  if (!toplevel)
    return nullptr;
  // The frame is created unmanaged, so nothing shows until VyxDialogOnceRun manages it.
  once->frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, x, XtNy, y, nullptr);
  once->dialog = XtVaCreateManagedWidget(name, vyxDialogWidgetClass, once->frame, "vyxDialogItems",
                                         items, "vyxDialogNumItems", num_items, "vyxSpace", 1,
                                         "vyxMargin", 10, nullptr);
  XtAddCallback(once->frame, XtNdestroyCallback, VyxDialogOnceForget, once);
  return once->dialog;
}

// Returns 1 and updates the record only when the dialog ends with 1. Any other result, or a
// missing dialog, gives 0 and leaves the record as it was.
int
VyxDialogOnceRun(VyxDialogOnce *once, char *record)
{
  if (!once->dialog || !record)
    return 0;
  VyxDialogSetValues(once->dialog, record);
  // Managed before the loop starts, because VyxDialogTakeFocus moves the focus only to a viewable
  // window.
  XtManageChild(once->frame);
  int result = VyxDialogBlocking(once->dialog);
  if (result == 1)
    VyxDialogGetValues(once->dialog, record);
  XtUnmanageChild(once->frame);
  return result == 1 ? 1 : 0;
}
