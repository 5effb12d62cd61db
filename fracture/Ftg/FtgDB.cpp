// The parameter dialogs of the fatigue tool: transfer functions, the constants of the Paris,
// Sinh and lookup-table laws, the load ratio, the initial flaw size and the thickness.
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"

#include <cstddef>
#include <cstdio>

#include "Utl/utl_mm.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

namespace {

Arg title_args[1] = {{"vyxJustify", 2}};
Arg label_args[1] = {{"vyxJustify", 1}};
Arg value_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 15}};

// Expands to one dialog item, whereas FTG_PARAM below expands to two, a label and its input field.
// Array sizes, and the counts passed to run(), must follow this: two titles and two parameters
// make 2 + 2 * 2 = 6 items.
#define FTG_TITLE(row, text)                                                                       \
  {                                                                                                \
    1, row, 2, 1, text, &vyxLabelWidgetClass, 0, nullptr, title_args, 1                            \
  }
// off is the byte offset of the edited member within the record given to run(). The widget class
// has to suit that member's type, because the table itself carries only the offset.
#define FTG_PARAM(row, text, cls, off)                                                             \
  {1, row, 1, 1, text, &vyxLabelWidgetClass, 0, nullptr, label_args, 1},                           \
  {                                                                                                \
    2, row, 1, 1, "", &cls, int(off), nullptr, value_args, 3                                       \
  }

// These offsets count from the start of an FtgTransferDataRec, so this table may only be run on
// such a record.
VyxDialogItem sif_trans_dialog[6] = {
    FTG_TITLE(1, "SIF History Transfer Function:"),
    FTG_TITLE(2, "effective K = factor * K + offset"),
    FTG_PARAM(3, "Factor", vyxFloatFieldWidgetClass, offsetof(FtgTransferDataRec, factor)),
    FTG_PARAM(4, "Offset", vyxFloatFieldWidgetClass, offsetof(FtgTransferDataRec, offset)),
};

// The name field is tied to the pointer mat_ptr and not to the material array, so FtgParisDB has
// to set that pointer before the dialog loads its values.
VyxDialogItem paris_dialog[9] = {
    FTG_TITLE(1, "Paris Model Parameters:"),
    FTG_PARAM(2, "intercept, C", vyxFloatFieldWidgetClass, offsetof(FtgParisDataRec, C)),
    FTG_PARAM(3, "slope, n", vyxFloatFieldWidgetClass, offsetof(FtgParisDataRec, n)),
    FTG_PARAM(4,
              "yield stress (for retardation)",
              vyxFloatFieldWidgetClass,
              offsetof(FtgParisDataRec, ys)),
    FTG_PARAM(5, "material name", vyxFieldWidgetClass, offsetof(FtgParisDataRec, mat_ptr)),
};

// Two titles and seven parameters make 16 items. In the formula shown, the sinh term vanishes
// where log(DK) = -C, so D is the value of log(da/dN) at that point.
VyxDialogItem sinh_dialog[16] = {
    FTG_TITLE(1, "Sinh Model Parameters:"),
    FTG_TITLE(2, "log(da/dN) = A*sinh(B*(log(DK)+C))+D"),
    FTG_PARAM(3, "A", vyxFloatFieldWidgetClass, offsetof(FtgSinhDataRec, A)),
    FTG_PARAM(4, "B", vyxFloatFieldWidgetClass, offsetof(FtgSinhDataRec, B)),
    FTG_PARAM(5, "C", vyxFloatFieldWidgetClass, offsetof(FtgSinhDataRec, C)),
    FTG_PARAM(6, "D", vyxFloatFieldWidgetClass, offsetof(FtgSinhDataRec, D)),
    FTG_PARAM(7, "Kc", vyxFloatFieldWidgetClass, offsetof(FtgSinhDataRec, Kc)),
    FTG_PARAM(8,
              "yield stress (for retardation)",
              vyxFloatFieldWidgetClass,
              offsetof(FtgSinhDataRec, ys)),
    FTG_PARAM(9, "material name", vyxFieldWidgetClass, offsetof(FtgSinhDataRec, mat_ptr)),
};

VyxDialogItem LookUp_dialog[7] = {
    FTG_TITLE(1, "LookUp Model Parameters:"),
    FTG_PARAM(2, "num data points", vyxIntFieldWidgetClass, offsetof(FtgLookUpDataRec, n_pts)),
    FTG_PARAM(3, "da_dN", vyxFloatFieldWidgetClass, offsetof(FtgLookUpDataRec, da_dN)),
    FTG_PARAM(4, "dK", vyxFloatFieldWidgetClass, offsetof(FtgLookUpDataRec, dK)),
};

// The offsets here are taken in the tool record itself, so run() gets the whole FtgData, as it
// does for the flaw size and the thickness.
VyxDialogItem const_amp_dialog[3] = {
    FTG_TITLE(1, "Constant Amplitude Loads:"),
    FTG_PARAM(2, "load ratio, R", vyxFloatFieldWidgetClass, offsetof(FtgDataRec, const_R)),
};

VyxDialogItem lin_trans_dialog[6] = {
    FTG_TITLE(1, "Load Transfer Function:"),
    FTG_TITLE(2, "effective load = factor * load + offset"),
    FTG_PARAM(3, "Factor", vyxFloatFieldWidgetClass, offsetof(FtgTransferDataRec, factor)),
    FTG_PARAM(4, "Offset", vyxFloatFieldWidgetClass, offsetof(FtgTransferDataRec, offset)),
};

VyxDialogItem init_flaw_dialog[3] = {
    FTG_TITLE(1, "Initial Flaw Size:"),
    FTG_PARAM(2, "Initial Size", vyxFloatFieldWidgetClass, offsetof(FtgDataRec, init_flaw_size)),
};

VyxDialogItem thickness_dialog[2] = {
    FTG_PARAM(1, "Thickness", vyxFloatFieldWidgetClass, offsetof(FtgDataRec, thickness)),
};

#undef FTG_TITLE
#undef FTG_PARAM

// One handle per dialog, null until run() first needs it and then kept, so the widgets are reused.
FtgConfigData sif_trans_db, paris_db, sinh_db, LookUp_db, const_amp_db, lin_trans_db, init_flaw_db,
    thickness_db;

// Shows the dialog (built on first use, or again after the display was closed) loaded from
// record at the pointer and runs it; on Accept the record is read back and 1 returned.
int
run(FtgConfigData &handle, VyxDialogItem *items, int num_items, char *record)
{
  if (!record || !toplevel)
    return 0;
  if (!handle)
    handle = static_cast<FtgConfigData>(utl_malloc(sizeof(FtgConfigDataRec)));
  // The handle can outlive its widgets; a null frame means they have to be built again.
  if (!handle->frame) {
    if (!ftg_make_frame(&handle->frame, &handle->db, 0, 0))
      return 0;
    handle->db = XtVaCreateManagedWidget("", vyxDialogWidgetClass, handle->frame, "vyxDialogItems",
                                         items, "vyxDialogNumItems", num_items, "vyxSpace", 5,
                                         "vyxMargin", 5, nullptr);
  }
  // Loaded on every run, so text typed into an earlier, cancelled run does not reappear.
  VyxDialogSetValues(handle->db, record);
  ftg_place_at_pointer(handle->frame);
  XtManageChild(handle->frame);
  const int result = VyxDialogBlocking(handle->db);
  // The frame and the dialog are tested again because the display may have been closed during the
  // wait, leaving no widgets to hide or read.
  if (handle->frame)
    XtUnmanageChild(handle->frame);
  // Without an Accept the record keeps the values it had.
  if (result != 1 || !handle->db)
    return 0;
  VyxDialogGetValues(handle->db, record);
  return 1;
}

// The item tables address members by byte offset, so records are handed to run() as plain bytes.
char *
bytes(void *p)
{
  return static_cast<char *>(p);
}

// The name field's text replaces the record's material, cut to what it holds.
void
take_name(char **mat_ptr, char (&material)[40], int accepted)
{
  // A name of 50 characters keeps its first 39, which leaves the last of the 40 bytes for the
  // terminator. The pointer is cleared whether or not the dialog was accepted, so it is set only
  // while a dialog runs.
  if (accepted && *mat_ptr)
    std::snprintf(material, sizeof material, "%.39s", *mat_ptr);
  *mat_ptr = nullptr;
}

} // namespace

int
FtgSIFTransDB(FtgData d)
{
  return d && d->hist_trans_data ? run(sif_trans_db, sif_trans_dialog, 6, bytes(d->hist_trans_data))
                                 : 0;
}

int
FtgParisDB(FtgData d)
{
  if (!d || !d->paris_data)
    return 0;
  FtgParisData p = d->paris_data;
  // Gives the name field the current material to show; take_name() copies the accepted text back
  // and clears the pointer again.
  p->mat_ptr = p->material;
  const int r = run(paris_db, paris_dialog, 9, bytes(p));
  take_name(&p->mat_ptr, p->material, r);
  return r;
}

// Works like FtgParisDB, including the loan of mat_ptr to the name field for the length of the
// dialog.
int
FtgSinhDB(FtgData d)
{
  if (!d || !d->sinh_data)
    return 0;
  FtgSinhData s = d->sinh_data;
  s->mat_ptr = s->material;
  const int r = run(sinh_db, sinh_dialog, 16, bytes(s));
  take_name(&s->mat_ptr, s->material, r);
  return r;
}

int
FtgLookUpDB(FtgData d)
{
  if (!d || !d->lookup_data)
    return 0;
  FtgLookUpData l = d->lookup_data;
  const int r = run(LookUp_db, LookUp_dialog, 7, bytes(l));
  // The lookup dialog has no name field, so a fixed material name is stored, and only when an
  // accepted table has a non-zero point count.
  if (r && l->n_pts != 0)
    std::snprintf(l->material, sizeof l->material, "Lookup Table Data");
  return r;
}

int
FtgConstAmpDB(FtgData d)
{
  return d ? run(const_amp_db, const_amp_dialog, 3, bytes(d)) : 0;
}

// The load transfer has the same record type as the SIF transfer but its own table and handle, so
// each dialog keeps its own title and widgets.
int
FtgLinTransDB(FtgData d)
{
  return d && d->trans_data ? run(lin_trans_db, lin_trans_dialog, 6, bytes(d->trans_data)) : 0;
}

// Stores the size only; FtgConfigFlawHandler sets flaw_flag after a return of 1, and that flag
// makes FtgLifeCompute use the size.
int
FtgInitialFlawDB(FtgData d)
{
  return d ? run(init_flaw_db, init_flaw_dialog, 3, bytes(d)) : 0;
}

int
FtgThicknessDB(FtgData d)
{
  return d ? run(thickness_db, thickness_dialog, 2, bytes(d)) : 0;
}
