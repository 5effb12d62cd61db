// Scroll box and the boxes built on it: file boxes, list chooser, colour selector and the
// message list.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/list.h"
#include "Xtk/scroll_int.h"
#include "Xtk/scrollbar.h"

#include "Xtk/dialog.h"

#include "Xtk/scrollbox.h"
#include "Xtk/xtk_int.h"

namespace {

struct ScrollboxPart {
  int margin, space;
  char **list;
  int num_shown;
  int has_buttons;
  int has_entry;
  char *prompt;
  int color_select;
  char *rgb_file;
  int msg_list;
  XtTranslations aux_trans;
  XtCallbackList callbacks;
  int list_len;
  Pixel writing_color;
  Widget scrollbar, listbox, acc_button, can_button, promptw, field;
  int *rgb;
};

struct ScrollboxRec {
  CorePart core;
  CompositePart composite;
  ScrollboxPart sb;
};

struct ScrollboxClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
};

ScrollboxPart &
sp(Widget w)
{
  return reinterpret_cast<ScrollboxRec *>(w)->sb;
}

#define SBX(field) XtOffsetOf(ScrollboxRec, sb.field)

XtResource resources[] = {
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(ScrollboxRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxHasButtons", (char *)"VyxHasButtons", XtRBool, sizeof(int), SBX(has_buttons),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxHasEntry", (char *)"VyxHasEntry", XtRBool, sizeof(int), SBX(has_entry),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(ScrollboxRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     SBX(writing_color), XtRString, (XtPointer) "#ff7200"},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), SBX(margin), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxSpace", (char *)"VyxSpace", XtRInt, sizeof(int), SBX(space), XtRImmediate,
     (XtPointer)5},
    // A char** list: typed as a pointer so that a resource file line is never read as a list.
    {(char *)"vyxList", (char *)"VyxList", XtRPointer, sizeof(char **), SBX(list), XtRImmediate,
     nullptr},
    {(char *)"vyxNumShown", (char *)"VyxNumShown", XtRInt, sizeof(int), SBX(num_shown),
     XtRImmediate, (XtPointer)10},
    {(char *)"vyxPrompt", (char *)"VyxPrompt", XtRString, sizeof(char *), SBX(prompt), XtRImmediate,
     nullptr},
    {(char *)"vyxColorSelector", (char *)"VyxColorSelector", XtRBool, sizeof(int),
     SBX(color_select), XtRImmediate, (XtPointer)0},
    {(char *)"vyxColorFile", (char *)"VyxColorFile", XtRString, sizeof(char *), SBX(rgb_file),
     XtRString, (XtPointer) "/usr/lib/X11/rgb.txt"},
    {(char *)"vyxMsgList", (char *)"VyxMsgList", XtRBool, sizeof(int), SBX(msg_list), XtRImmediate,
     (XtPointer)0},
    {(char *)"vyxTranslations", (char *)"VyxTranslations", XtRPointer, sizeof(XtTranslations),
     SBX(aux_trans), XtRImmediate, nullptr},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), SBX(callbacks), XtRCallback,
     nullptr},
};

VyxScrollboxCallbackRec report_rec;

int
count_entries(char *const *list)
{
  int n = 0;
  while (list && list[n])
    ++n;
  return n;
}

/// A NULL-terminated copy of n strings in the program allocator.
char **
copy_list(const char *const *list, int n)
{
  auto **c = static_cast<char **>(utl_calloc(size_t(n) + 1, sizeof(char *)));
  for (int i = 0; i < n; ++i)
    c[i] = xtk_strdup(list[i]);
  return c;
}

void
free_list(char **list)
{
  if (!list)
    return;
  for (int i = 0; list[i]; ++i)
    utl_free(list[i]);
  utl_free(list);
}

char **
copy_names(const std::vector<std::string> &names)
{
  std::vector<const char *> p;
  for (auto &s : names)
    p.push_back(s.c_str());
  return copy_list(p.data(), int(p.size()));
}

int
list_shown(Widget w)
{
  int n = sp(w).num_shown;
  VyxListboxNumShown(sp(w).listbox, &n);
  return n;
}

void
set_slider(Widget w)
{
  ScrollboxPart &s = sp(w);
  if (s.list_len == 0) {
    VyxScrollbarSetSlider(s.scrollbar, 100, 0);
    return;
  }
  int shown = list_shown(w), first = 0;
  VyxListboxPosition(s.listbox, &first);
  int d = s.list_len - shown;
  int pos = d <= 0 ? 0 : std::min(100, first * 100 / d);
  VyxScrollbarSetSlider(s.scrollbar, std::min(100, shown * 100 / s.list_len), pos);
}

int
height_of(Widget w)
{
  return w ? w->core.height : 0;
}

void
natural_size(Widget w, int *width, int *height)
{
  ScrollboxPart &s = sp(w);
  int wd = s.listbox->core.width + s.scrollbar->core.width + 3 * s.margin;
  if (s.has_buttons)
    wd = std::max(wd,
                  2 * std::max(s.acc_button->core.width, s.can_button->core.width) + 3 * s.margin);
  else
    wd = std::max(wd, 2 * s.margin);
  int ht = s.listbox->core.height + 2 * s.margin;
  if (s.has_buttons)
    ht += s.acc_button->core.height + s.margin;
  if (s.field)
    ht += s.field->core.height + s.space;
  if (s.promptw)
    ht += s.promptw->core.height + s.space;
  *width = wd;
  *height = ht;
}

void
layout(Widget w)
{
  ScrollboxPart &s = sp(w);
  const int W = w->core.width, H = w->core.height;
  int top = H - s.margin; // upper edge of the lowest part placed so far
  if (s.has_buttons) {
    int bh = height_of(s.acc_button);
    int bw = std::max(1, (W - 2 * s.margin - s.space) / 2);
    top = H - bh - s.margin;
    XtConfigureWidget(s.acc_button, Position(s.margin), Position(top), Dimension(bw),
                      Dimension(std::max(bh, 1)), 0);
    XtConfigureWidget(s.can_button, Position(s.margin + bw + s.space), Position(top), Dimension(bw),
                      Dimension(std::max(bh, 1)), 0);
  }
  // With an entry but no buttons the field stands on the bottom margin.
  for (Widget part : {s.field, s.promptw}) {
    if (!part)
      continue;
    int ph = height_of(part);
    int gap = part == s.field && !s.has_buttons ? 0 : s.space;
    top -= gap + ph;
    XtConfigureWidget(part, Position(s.margin), Position(top),
                      Dimension(std::max(1, W - 2 * s.margin)), Dimension(std::max(ph, 1)), 0);
  }
  int list_h = (s.has_buttons || s.field) ? top - s.space - s.margin : H - 2 * s.margin;
  int sbw = s.scrollbar->core.width;
  XtConfigureWidget(s.listbox, Position(s.margin), Position(s.margin),
                    Dimension(std::max(1, W - sbw - s.space - 2 * s.margin)),
                    Dimension(std::max(1, list_h)), 0);
  XtConfigureWidget(s.scrollbar, Position(W - sbw - s.margin), Position(s.margin),
                    Dimension(std::max(sbw, 1)), Dimension(std::max(1, list_h)), 0);
}

void
add_translations(Widget w)
{
  ScrollboxPart &s = sp(w);
  if (!s.aux_trans)
    return;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    XtAugmentTranslations(c->composite.children[i], s.aux_trans);
}

void
report(Widget w, int position, char *item, int entry)
{
  ScrollboxPart &s = sp(w);
  report_rec.list_position = position;
  report_rec.list_item = item;
  report_rec.r = report_rec.g = report_rec.b = 0;
  if (s.color_select && s.rgb && entry >= 0 && entry < s.list_len) {
    report_rec.r = s.rgb[3 * entry];
    report_rec.g = s.rgb[3 * entry + 1];
    report_rec.b = s.rgb[3 * entry + 2];
  }
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, &report_rec);
}

/// Reads the colour database into the box's list and colour table.
void
read_colors(Widget w)
{
  ScrollboxPart &s = sp(w);
  std::vector<std::string> names;
  std::vector<int> rgb;
  const char *file = s.rgb_file ? s.rgb_file : "";
  if (!xtk_read_color_db(file, &names, &rgb)) {
    XtAppContext app = XtWidgetToApplicationContext(w);
    std::string msg = std::string("Cannot open file (") + file + ")";
    XtAppWarning(app, const_cast<char *>(msg.c_str()));
    XtAppWarning(app, const_cast<char *>("set the vyxColorFile resource"));
  }
  s.list = copy_names(names);
  s.list_len = int(names.size());
  s.rgb = static_cast<int *>(utl_calloc(rgb.size() + 1, sizeof(int)));
  std::copy(rgb.begin(), rgb.end(), s.rgb);
}

extern "C" {

static void
scrolled(Widget, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  ScrollboxPart &s = sp(w);
  auto *r = static_cast<VyxScrollbarCallbackRec *>(call);
  int pos = 0;
  int d = s.list_len - list_shown(w);
  switch (r->mouse_region) {
  case 1:
    VyxListboxScrollUp(s.listbox, &pos);
    break;
  case 2:
    VyxListboxPageUp(s.listbox, &pos);
    break;
  case 4:
    VyxListboxPageDown(s.listbox, &pos);
    break;
  case 5:
    VyxListboxScrollDown(s.listbox, &pos);
    break;
  case 3:
    VyxListboxSetPosition(s.listbox, d > 0 ? r->scroll_position * d / 100 : 0);
    return;
  default:
    return;
  }
  VyxScrollbarSetPos(s.scrollbar, d <= 0 ? 0 : std::min(100, pos * 100 / d));
}

static void
double_clicked(Widget, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  int i = int(reinterpret_cast<intptr_t>(call));
  if (i < 0 || i >= sp(w).list_len)
    return;
  report(w, i, sp(w).list[i], i);
}

static void
single_clicked(Widget, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  int i = int(reinterpret_cast<intptr_t>(call));
  if (i >= 0 && i < sp(w).list_len && sp(w).field)
    VyxFieldSetText(sp(w).field, sp(w).list[i]);
}

static void
accept_pressed(Widget, XtPointer client, XtPointer)
{
  Widget w = static_cast<Widget>(client);
  ScrollboxPart &s = sp(w);
  if (s.field) {
    report(w, 0, VyxFieldGetText(s.field), -1);
    return;
  }
  int item = -1;
  char *text = nullptr;
  VyxScrollBoxGetSelected(w, &item, &text);
  report(w, item, text, item);
}

static void
cancel_pressed(Widget, XtPointer client, XtPointer)
{
  report(static_cast<Widget>(client), -1, nullptr, -1);
}

static void
sbx_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  ScrollboxPart &s = sp(nw);
  s.rgb = nullptr;
  s.acc_button = s.can_button = s.promptw = s.field = nullptr;
  if (s.color_select) {
    read_colors(nw);
    s.listbox = XtVaCreateManagedWidget("listbox", vyxListboxWidgetClass, nw, "vyxList", s.list,
                                        "vyxFacetWidth", 2, "vyxColorSelector", 1, "vyxColorList",
                                        s.rgb, nullptr);
  } else {
    s.list_len = count_entries(s.list);
    s.list = copy_list(s.list, s.list_len);
    if (s.msg_list)
      s.listbox = XtVaCreateManagedWidget("listbox", vyxListboxWidgetClass, nw, "vyxList", s.list,
                                          "vyxNumShown", 4, "vyxStrLength", 80, "vyxActiveSelect",
                                          0, "vyxFacetWidth", 0, "vyxColorSelector", 0, nullptr);
    else
      s.listbox = XtVaCreateManagedWidget("listbox", vyxListboxWidgetClass, nw, "vyxList", s.list,
                                          "vyxNumShown", s.num_shown, "vyxFacetWidth", 2,
                                          "vyxColorSelector", 0, nullptr);
  }
  if (!s.msg_list) {
    XtAddCallback(s.listbox, XtNcallback, double_clicked, nw);
    if (s.has_entry)
      XtAddCallback(s.listbox, (char *)"ptrCallback", single_clicked, nw);
  }
  s.scrollbar = XtVaCreateManagedWidget("scrollbar", vyxScrollbarWidgetClass, nw, "vyxFacetWidth",
                                        2, nullptr);
  XtAddCallback(s.scrollbar, XtNcallback, scrolled, nw);
  if (s.has_buttons) {
    s.acc_button =
        XtVaCreateManagedWidget("Accept", vyxButtonWidgetClass, nw, "vyxFacetWidth", 2, nullptr);
    s.can_button =
        XtVaCreateManagedWidget("Cancel", vyxButtonWidgetClass, nw, "vyxFacetWidth", 2, nullptr);
    XtAddCallback(s.acc_button, XtNcallback, accept_pressed, nw);
    XtAddCallback(s.can_button, XtNcallback, cancel_pressed, nw);
  }
  if (s.has_entry) {
    s.field = XtVaCreateManagedWidget("", vyxFieldWidgetClass, nw, "vyxEditable", 1,
                                      "vyxFacetWidth", 2, nullptr);
    if (s.prompt)
      s.promptw = XtVaCreateManagedWidget(s.prompt, vyxLabelWidgetClass, nw, "vyxText", s.prompt,
                                          "vyxJustify", 0, nullptr);
  }
  // The prompt text was the caller's; the label holds its own copy.
  s.prompt = nullptr;
  s.rgb_file = nullptr;
  if (nw->core.width == 0 || nw->core.height == 0) {
    int w, h;
    natural_size(nw, &w, &h);
    nw->core.width = Dimension(std::max(w, 1));
    nw->core.height = Dimension(std::max(h, 1));
  }
  layout(nw);
  set_slider(nw);
  add_translations(nw);
}

static void
sbx_destroy(Widget w)
{
  ScrollboxPart &s = sp(w);
  free_list(s.list);
  s.list = nullptr;
  xtk_free(s.rgb);
  s.rgb = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
sbx_resize(Widget w)
{
  layout(w);
  set_slider(w);
}

static Boolean
sbx_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  ScrollboxPart &o = sp(cur), &n = sp(nw);
  if (n.list != o.list) {
    // The old copy belongs to the box; the new pointer is the caller's list.
    int len = count_entries(n.list);
    char **copy = copy_list(n.list, len);
    n.list = copy;
    n.list_len = len;
    XtVaSetValues(n.listbox, "vyxList", copy, nullptr);
    free_list(o.list);
    o.list = nullptr;
    set_slider(nw);
  }
  if (n.aux_trans != o.aux_trans)
    add_translations(nw);
  if (n.writing_color != o.writing_color)
    XtVaSetValues(n.listbox, "vyxWritingColor", n.writing_color, nullptr);
  return False;
}

static XtGeometryResult
sbx_geometry_manager(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

static XtGeometryResult
sbx_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  int pw, ph;
  natural_size(w, &pw, &ph);
  return xtk_answer_preferred(w, pw, ph, request, answer);
}

} // extern "C"

ScrollboxClassRec scrollbox_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxScrollbox",
        /* widget_size */ sizeof(ScrollboxRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ sbx_initialize,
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
        /* destroy */ sbx_destroy,
        /* resize */ sbx_resize,
        /* expose */ nullptr,
        /* set_values */ sbx_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ sbx_query_geometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ sbx_geometry_manager,
        /* change_managed */ XtInheritChangeManaged,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
};

bool
is_scrollbox(Widget w)
{
  return w && XtIsSubclass(w, reinterpret_cast<WidgetClass>(&scrollbox_class));
}

/// The working directory's listing as a NULL-terminated copy; an unreadable directory is
/// reported on the echo output and lists nothing.
char **
directory_listing(const char *extensions)
{
  std::vector<std::string> names;
  if (!xtk_list_directory(".", extensions, &names))
    utl_echo_printf("Access permission denied.\n");
  return copy_names(names);
}

Widget
file_box(Widget parent,
         XtCallbackProc callback,
         XtPointer client_data,
         const char *extensions,
         bool entry,
         const char *defname)
{
  char **names = directory_listing(extensions);
  Widget w;
  if (entry)
    w = XtVaCreateManagedWidget("filescroll", vyxScrollboxWidgetClass, parent, "vyxList", names,
                                "vyxHasButtons", True, "vyxHasEntry", True, "vyxPrompt",
                                "Filename:", nullptr);
  else
    w = XtVaCreateManagedWidget("filescroll", vyxScrollboxWidgetClass, parent, "vyxList", names,
                                "vyxHasButtons", True, nullptr);
  free_list(names);
  if (entry)
    VyxFieldSetText(sp(w).field, defname ? defname : "default");
  if (callback)
    XtAddCallback(w, XtNcallback, callback, client_data);
  return w;
}

/// State of one modal file box kind: the name it returned last (program allocator).
struct ModalName {
  char *name;
  int done;
};
ModalName input_box, output_box;

extern "C" void
modal_chosen(Widget, XtPointer client, XtPointer call)
{
  auto *m = static_cast<ModalName *>(client);
  auto *r = static_cast<VyxScrollboxCallbackRec *>(call);
  xtk_free(m->name);
  m->name = nullptr;
  if (r && r->list_position >= 0 && r->list_item && *r->list_item)
    m->name = xtk_strdup(r->list_item);
  m->done = 1;
}

void
run_modal(Widget grab, const int *done)
{
  XtAddGrab(grab, True, False);
  VyxFocusSave focus = VyxDialogTakeFocus(grab);
  XtAppContext app = XtWidgetToApplicationContext(grab);
  while (!*done) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(grab);
  VyxDialogGiveBackFocus(focus);
}

char *
modal_file_box(ModalName &m,
               Widget parent,
               const char *extensions,
               bool entry,
               const char *defname,
               int x,
               int y)
{
  xtk_free(m.name);
  m.name = nullptr;
  m.done = 0;
  Widget frame = XtVaCreateWidget("frame", vyxFrameWidgetClass, parent, XtNx, x, XtNy, y, nullptr);
  Widget box = file_box(frame, modal_chosen, &m, extensions, entry, defname);
  XtManageChild(frame);
  run_modal(box, &m.done);
  XtDestroyWidget(frame);
  return m.name;
}

struct Blocking {
  VyxScrollboxCallbackRec rec;
  int done;
} blocking;

extern "C" void
blocking_reported(Widget, XtPointer, XtPointer call)
{
  blocking.rec = *static_cast<VyxScrollboxCallbackRec *>(call);
  blocking.done = 1;
}

} // namespace

WidgetClass vyxScrollboxWidgetClass = reinterpret_cast<WidgetClass>(&scrollbox_class);

Widget
VyxFileSelect(Widget parent, XtCallbackProc callback, XtPointer client_data, const char *extensions)
{
  return file_box(parent, callback, client_data, extensions, false, nullptr);
}

void
VyxFileList(Widget scroll, const char *extensions)
{
  if (!is_scrollbox(scroll))
    return;
  char **names = directory_listing(extensions);
  XtVaSetValues(scroll, "vyxList", names, nullptr);
  free_list(names);
}

Widget
VyxFileOutput(Widget parent,
              XtCallbackProc callback,
              XtPointer client_data,
              const char *extensions,
              const char *defname)
{
  return file_box(parent, callback, client_data, extensions, true, defname);
}

char *
VyxFileBoxInput(Widget parent, const char *extensions, int x, int y)
{
  return modal_file_box(input_box, parent, extensions, false, nullptr, x, y);
}

char *
VyxFileBoxOutput(Widget parent, const char *extensions, const char *defname, int x, int y)
{
  return modal_file_box(output_box, parent, extensions, true, defname, x, y);
}

VyxScrollboxCallback
VyxBlockingScrollbox(Widget scroll)
{
  if (!is_scrollbox(scroll))
    return nullptr;
  blocking.done = 0;
  XtAddCallback(scroll, XtNcallback, blocking_reported, nullptr);
  run_modal(scroll, &blocking.done);
  XtRemoveCallback(scroll, XtNcallback, blocking_reported, nullptr);
  return blocking.rec.list_item ? &blocking.rec : nullptr;
}

Widget
VyxListSelect(Widget parent, XtCallbackProc callback, XtPointer client_data, char **list)
{
  Widget w = XtVaCreateManagedWidget("listscroll", vyxScrollboxWidgetClass, parent, "vyxList", list,
                                     "vyxHasButtons", True, nullptr);
  if (callback)
    XtAddCallback(w, XtNcallback, callback, client_data);
  return w;
}

Widget
VyxScrollboxMsg(Widget parent, XtCallbackProc callback, XtPointer client_data)
{
  static const char *first[] = {"Begin using VELDRIX", nullptr};
  Widget w =
      XtVaCreateManagedWidget("listscroll", vyxScrollboxWidgetClass, parent, "vyxMsgList", True,
                              "vyxList", first, "vyxHasButtons", False, "vyxHasEntry", False,
                              "vyxNumShown", 5, "vyxMargin", 0, "vyxSpace", 0, nullptr);
  if (callback)
    XtAddCallback(w, XtNcallback, callback, client_data);
  return w;
}

void
VyxScrollBoxGetSelected(Widget scroll, int *item, char **string)
{
  if (!is_scrollbox(scroll))
    return;
  ScrollboxPart &s = sp(scroll);
  int i = -1;
  VyxListboxGetSelected(s.listbox, &i);
  *item = i;
  *string = i >= 0 && i < s.list_len ? s.list[i] : nullptr;
}

void
VyxScrollBoxSetSelected(Widget scroll, int item)
{
  if (is_scrollbox(scroll))
    XtVaSetValues(sp(scroll).listbox, "vyxSelected", item, nullptr);
}
