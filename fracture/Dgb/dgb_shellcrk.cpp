// The propagation values of a shell crack, with a recalculation of the kink angle while the
// dialog stays open.

// The crack records bring in the topology kernel, whose Region is not the X region.
#define Region XRegion
#include <X11/Intrinsic.h>
#undef Region

#include <cstddef>
#include <cstdint>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_modal.h"

namespace {

float zero = 0.0f;
float default_exponent = 2.0f;
float default_increment = 1.0f;

// Makes two items for one row: the text in column 1 and a float field in column 2, tied to member
// f by its offset in dgbShellCrkProp.
#define PAIR(r, text, f, def)                                                                      \
  {1, r, 1, 1, text, DGB_LABEL, 0, nullptr, dgb_label_args, 1},                                    \
  {                                                                                                \
    2, r, 1, 1, "", DGB_FFIELD, int(offsetof(dgbShellCrkProp, f)), (char *)&def, dgb_field_args, 3 \
  }
VyxDialogItem items[] = {
    {1, 1, 2, 1, "SHELL CRACK PROPOGATION COMMANDS", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    PAIR(3, "Stress Intensity Factor  KI", sif_KI, zero),
    PAIR(4, "KII", sif_KII, zero),
    PAIR(5, "k1", sif_k1, zero),
    PAIR(6, "k2", sif_k2, zero),
    PAIR(7, "T Stress", T, zero),
    PAIR(8, "rc", rc, zero),
    PAIR(9, "KIc1", KIc1, zero),
    PAIR(10, "KIc2", KIc2, zero),
    PAIR(11, "toughness ellipsoid exponent", nexp, default_exponent),
    PAIR(12, "Propogation Angle (Sig_Max)", prop_angle, zero),
    PAIR(13, "Crack Growth Increment", crack_inc, default_increment),
    {1, 14, 2, 1, "", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
};
#undef PAIR
// DgbBlockingShellCrk passes the count as a literal 24: the title, eleven PAIR rows of two items
// and the closing label, 1 + 22 + 1.
static_assert(sizeof items / sizeof items[0] == 24);

// The button callback receives just its button number, so the record and the update function of
// the running call are kept here.
struct {
  DgbOnce once;
  dgbShellCrkProp *cur;
  DgbShellCrkUpdate update;
} shell = {{nullptr, nullptr}, nullptr, nullptr};

// Button 0 ends the dialog with 1 and button 2 ends it with 0. Button 1 leaves it open.
void
pressed(Widget, XtPointer client, XtPointer)
{
  Widget dialog = shell.once.dialog;
  const int which = int(reinterpret_cast<intptr_t>(client));
  if (which == 0) {
    VyxDialogBlockingReturn(dialog, 1);
  } else if (which == 2) {
    VyxDialogBlockingReturn(dialog, 0);
  } else if (shell.cur) {
    // The record is the exchange area: the typed values go in first, update works on them, and the
    // result is shown again.
    VyxDialogGetValues(dialog, reinterpret_cast<char *>(shell.cur));
    if (shell.update)
      shell.update(shell.cur);
    VyxDialogSetValues(dialog, reinterpret_cast<char *>(shell.cur));
  }
}

VyxButtonItem buttons[] = {
    {"Accept", pressed, (char *)intptr_t(0)},
    {"Recalculate Angle", pressed, (char *)intptr_t(1)},
    {"Cancel", pressed, (char *)intptr_t(2)},
};

} // namespace

int
DgbBlockingShellCrk(dgbShellCrkProp *prop, DgbShellCrkUpdate update)
{
  if (!prop || !dgb_modal_once(shell.once, "DB", items, 24, buttons, 3, 100, 50))
    return 0;
  // Set before the run, because pressed reads both while dgb_run waits.
  shell.cur = prop;
  shell.update = update;
  const int result = dgb_run(shell.once, reinterpret_cast<char *>(prop));
  // Cleared so that no pointer to the caller's record outlives the call.
  shell.cur = nullptr;
  shell.update = nullptr;
  return result;
}
