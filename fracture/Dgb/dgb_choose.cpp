// Choosing one of several picked faces or regions: each candidate in turn is highlighted in the
// modelling window while the chooser waits under a non-exclusive grab, so that the window goes
// on redrawing.
#include "Gsw/gsw_tdg.h"

#include <cstdint>
#include <cstdio>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_choose.h"
#include "Dgb/dgb_pattern.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Hilight.h"
#include "Utl/utl_mm.h"
#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

namespace {

// One kind of chooser: its texts and highlight routine are fixed, the rest is the state of the
// current call. The widgets outlive the call and are reused by the next one.
struct Chooser {
  const char *title, *index_label, *count_label, *index_format, *count_format;
  void (*hilite)(char *candidate);
  // Filled by run when the dialog is built, as the titles come from the members above.
  VyxDialogItem items[3];
  // The call's private copy of the record.
  int num;
  char **candidates;
  int index;
  // The segment holding the current highlight, null when nothing is highlighted.
  TdgSegment seg;
  // Set by the button callbacks while run waits on it, hence volatile.
  volatile int flag; // 0 open, 1 Accept, -1 Cancel
  Widget frame, dialog, index_widget, count_widget;
};

void
hilite_face(char *f)
{
  gsw_hilite_faceid(reinterpret_cast<Face *>(f));
}

// The level is asked for at each highlight, so the region is drawn for the level current at that
// moment.
void
hilite_region(char *r)
{
  auto level = Hchy_level(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0));
  gsw_hilite_region(level, reinterpret_cast<Region *>(r));
}

Arg title_args[] = {{"vyxJustify", 2}};
Arg label_args[] = {{"vyxJustify", 1}};

Chooser face_chooser = {"FACE ID", "face id", "num face", "face %d ", " of %d faces", hilite_face,
                        {},        0,         nullptr,    0,          nullptr,        0,
                        nullptr,   nullptr,   nullptr,    nullptr};
Chooser region_chooser = {"REGION ID",
                          "region id",
                          "num regions",
                          "region %d ",
                          " of %d regions",
                          hilite_region,
                          {},
                          0,
                          nullptr,
                          0,
                          nullptr,
                          0,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr};

// Switches the highlight off and frees its segment. Clearing seg makes a second call harmless,
// which matters as both the buttons and run call it.
void
drop_highlight(Chooser &c)
{
  if (!c.seg || !ctx)
    return;
  TdgOffSegment(ctx, c.seg);
  TdgFreeSegment(ctx, c.seg);
  c.seg = nullptr;
}

// Replaces the old highlight by that of candidate index. What hilite draws between opening and
// closing the segment is collected there, so drop_highlight can remove it as a whole.
void
highlight(Chooser &c)
{
  drop_highlight(c);
  if (!ctx || c.index < 1 || c.index > c.num)
    return;
  c.seg = TdgOpenSegment(ctx, nullptr);
  if (!c.seg)
    return;
  c.hilite(c.candidates[c.index - 1]);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, c.seg);
  TdgXFlush(ctx);
}

void
relabel(Chooser &c)
{
  char text[48];
  snprintf(text, sizeof text, c.index_format, c.index);
  VyxLabelSetText(c.index_widget, text);
}

// The callbacks learn only the button, so its parent dialog tells which chooser is meant; whatever
// is not the region dialog counts as the face dialog.
Chooser &
chooser_of(Widget dialog)
{
  return dialog == region_chooser.dialog ? region_chooser : face_chooser;
}

void
chooser_buttons(Widget button, XtPointer client, XtPointer)
{
  Chooser &c = chooser_of(XtParent(button));
  switch (int(reinterpret_cast<intptr_t>(client))) {
  case 0:
    drop_highlight(c);
    c.flag = 1;
    return;
  case 1:
    // Next and Prev wrap around: with 3 candidates, Next on 3 shows 1 and Prev on 1 shows 3.
    c.index = c.index >= c.num ? 1 : c.index + 1;
    break;
  case 2:
    c.index = c.index <= 1 ? c.num : c.index - 1;
    break;
  case 3:
    drop_highlight(c);
    c.flag = -1;
    return;
  default:
    return;
  }
  relabel(c);
  highlight(c);
}

VyxButtonItem buttons[] = {{"Accept", chooser_buttons, (char *)0},
                           {"Next", chooser_buttons, (char *)1},
                           {"Prev", chooser_buttons, (char *)2},
                           {"Cancel", chooser_buttons, (char *)3}};

// Runs when the frame is destroyed; the null dialog makes the next run build a new one.
void
forget(Widget, XtPointer client, XtPointer)
{
  auto *c = static_cast<Chooser *>(client);
  c->frame = c->dialog = c->index_widget = c->count_widget = nullptr;
}

// Shared body of both choosers: copies the candidates, builds the dialog if there is none, shows
// the first candidate and waits for Accept or Cancel.
int
run(Chooser &c, int num, char **candidates, int *id)
{
  if (!id || num < 1 || !candidates)
    return 0;
  c.num = num;
  // A starting number outside the range falls back to the first candidate: 7 of 3 starts at 1.
  c.index = *id >= 1 && *id <= num ? *id : 1;
  c.candidates = static_cast<char **>(utl_calloc(size_t(num), sizeof(char *)));
  for (int i = 0; i < num; ++i)
    c.candidates[i] = candidates[i];
  if (!c.dialog) {
    c.items[0] = {2, 1, 4, 1, c.title, &vyxLabelWidgetClass, 0, nullptr, title_args, 1};
    c.items[1] = {1, 2, 2, 1, c.index_label, &vyxLabelWidgetClass, 0, nullptr, label_args, 1};
    c.items[2] = {3, 2, 2, 1, c.count_label, &vyxLabelWidgetClass, 0, nullptr, label_args, 1};
    c.dialog = dgb_make_dialog(&c.frame, "DB", c.items, 3, buttons, 4, 250, 250);
    if (!c.dialog) {
      utl_free(c.candidates);
      c.candidates = nullptr;
      return 0;
    }
    XtAddCallback(c.frame, XtNdestroyCallback, forget, &c);
    c.index_widget = VyxDialogGetItemWidget(c.dialog, 1);
    c.count_widget = VyxDialogGetItemWidget(c.dialog, 2);
  }
  char text[48];
  snprintf(text, sizeof text, c.count_format, c.num);
  VyxLabelSetText(c.count_widget, text);
  relabel(c);
  highlight(c);
  XtManageChild(c.frame);
  // Must be cleared before waiting, or the answer of the previous call would end this one at once.
  c.flag = 0;
  dgb_wait_flag(c.dialog, &c.flag, false);
  XtUnmanageChild(c.frame);
  drop_highlight(c);
  utl_free(c.candidates);
  c.candidates = nullptr;
  // Only Accept writes to the caller's number; any other outcome leaves it as it was.
  if (c.flag != 1)
    return 0;
  *id = c.index;
  return 1;
}

} // namespace

int
DgbFaceShow(dgbFaceID *faces)
{
  return faces ? run(face_chooser, faces->num_face, faces->faces, &faces->face_id) : 0;
}

int
DgbRegShow(DgbRegID *regions)
{
  return regions ? run(region_chooser, regions->num_reg, regions->regions, &regions->reg_id) : 0;
}
