// The options of the stress-intensity computation, of the J-integral and of the M-integral.

// The crack records bring in the topology kernel, whose Region is not the X region.
#define Region XRegion
#include <X11/Intrinsic.h>
#undef Region

#include <cstddef>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_pattern.h"

namespace {

// Edits the options of the stress intensity computation, the J-integral and the M-integral in
// three dialogs. The argument lists come first, then the item tables that combine them with record
// offsets and default values, and last the functions that run a table on the caller's record. The
// three share the defaults and some of the argument lists, so a change to one of those can show up
// in several dialogs. Each dialog has its own DgbOnce.
int zero = 0;
// An int, used for toggle boxes only. As a default for a float cell its bits would read as about
// 1.4e-45 instead of 1.
int one = 1;
int default_points = 24;
int default_rings = 2;
float default_radius = 0.01f;

// Toggle lists carry no length and end at the nullptr. Their order fixes the stored number: in
// plane_modes, for instance, "plane strain" is 0 and "plane stress" is 1.
const char *point_kinds[] = {"points on geometry edges", "points along mesh edges", nullptr};
const char *end_kinds[] = {"retain", "ignore", "smooth", nullptr};
const char *locations[] = {"mid-element", "geometry points", "mesh nodes", nullptr};
const char *plane_modes[] = {"plane strain", "plane stress", nullptr};
const char *plot_sif[] = {"plot SIF", nullptr};
const char *plot_smooth[] = {"plot smoothed SIF", nullptr};
const char *print_avg[] = {"print average SIFs", nullptr};
const char *save_hist[] = {"save SIF history", nullptr};

// Gives three arguments for a box where one entry is chosen, so items using it pass 3 as the
// argument count. A count of 4 would read past the end of the array.
#define CHOICE(list, orientation)                                                                  \
  {                                                                                                \
    {"vyxToggleType", 0}, {"vyxOrientation", orientation},                                         \
    {                                                                                              \
      "vyxList", (XtArgVal)list                                                                    \
    }                                                                                              \
  }
// Gives four arguments for a tick box, with the list in last place. Items using it must pass 4,
// because a count of 3 would drop vyxList and leave the box without its entry.
#define CHECK(list)                                                                                \
  {                                                                                                \
    {"vyxToggleType", 1}, {"vyxJustify", 0}, {"vyxOrientation", 2},                                \
    {                                                                                              \
      "vyxList", (XtArgVal)list                                                                    \
    }                                                                                              \
  }
Arg point_args[] = CHOICE(point_kinds, 2);
Arg end_args[] = CHOICE(end_kinds, 1);
Arg location_args[] = CHOICE(locations, 1);
Arg plane_args[] = CHOICE(plane_modes, 1);
Arg plot_args[] = CHECK(plot_sif);
Arg smooth_args[] = CHECK(plot_smooth);
Arg avg_args[] = CHECK(print_avg);
Arg save_args[] = CHECK(save_hist);
#undef CHOICE
#undef CHECK

#define TITLE(w, text)                                                                             \
  {                                                                                                \
    1, 1, w, 1, text, DGB_LABEL, 0, nullptr, dgb_title_args, 1                                     \
  }
#define LABEL(c, r, w, text)                                                                       \
  {                                                                                                \
    c, r, w, 1, text, DGB_LABEL, 0, nullptr, dgb_centred_label_args, 1                             \
  }
// Takes the address of def, so the default must be a named variable that outlives the table, not a
// literal. The cast hides its type: int variables go with DGB_BOX and DGB_IFIELD, float ones with
// DGB_FFIELD.
#define ITEM(c, r, w, h, cls, rec, f, def, args, n)                                                \
  {                                                                                                \
    c, r, w, h, "", cls, int(offsetof(rec, f)), (char *)&def, args, n                              \
  }

// The toggle for the kind of points spans rows 2 and 3, beside the label and the cell for the
// number of points.
VyxDialogItem sif_items[] = {
    TITLE(2, "STRESS INTENSITY FACTORS"),
    ITEM(1, 2, 1, 2, DGB_BOX, DgbCrkOpt, pt_opt, one, point_args, 3),
    LABEL(2, 2, 1, "number of points"),
    ITEM(2, 3, 1, 1, DGB_IFIELD, DgbCrkOpt, n_sdv, default_points, dgb_field_args, 3),
    ITEM(1, 4, 1, 1, DGB_BOX, DgbCrkOpt, plt, one, plot_args, 4),
    ITEM(2, 4, 1, 1, DGB_BOX, DgbCrkOpt, pltsmooth, zero, smooth_args, 4),
    ITEM(1, 5, 1, 1, DGB_BOX, DgbCrkOpt, avg_Ks, zero, avg_args, 4),
    ITEM(2, 5, 1, 1, DGB_BOX, DgbCrkOpt, save_sifs, one, save_args, 4),
    LABEL(1, 6, 1, "Sifs at ends:"),
    ITEM(2, 6, 2, 1, DGB_BOX, DgbCrkOpt, end_sifs_option, zero, end_args, 3),
};

// The defaults are mid-element locations, 24 points, a radius of 0.01 and, through one, plane
// stress.
VyxDialogItem jint_items[] = {
    TITLE(3, "J-Integral/QP-COD"),
    ITEM(1, 2, 3, 1, DGB_BOX, DgbCrkJIntOpt, loc_opt, zero, location_args, 3),
    LABEL(1, 3, 2, "number of points"),
    ITEM(3, 3, 1, 1, DGB_IFIELD, DgbCrkJIntOpt, n_sdv, default_points, dgb_field_args, 3),
    LABEL(1, 4, 2, "radius for ring-points"),
    ITEM(3, 4, 1, 1, DGB_FFIELD, DgbCrkJIntOpt, radius, default_radius, dgb_field_args, 3),
    ITEM(1, 5, 3, 1, DGB_BOX, DgbCrkJIntOpt, pln_mode, one, plane_args, 3),
    ITEM(1, 6, 3, 1, DGB_BOX, DgbCrkJIntOpt, plt, one, plot_args, 4),
};

VyxDialogItem mint_items[] = {
    TITLE(3, "M-Integral"),
    LABEL(1, 2, 2, "number of rings of elements"),
    ITEM(3, 2, 1, 1, DGB_IFIELD, DgbCrkMIntOpt, num_rings, default_rings, dgb_field_args, 3),
    ITEM(1, 3, 3, 1, DGB_BOX, DgbCrkMIntOpt, plt, one, plot_args, 4),
    LABEL(1, 4, 1, "Sifs at ends:"),
    ITEM(2, 4, 2, 1, DGB_BOX, DgbCrkMIntOpt, end_opt, zero, end_args, 3),
};
#undef TITLE
#undef LABEL
#undef ITEM

struct {
  DgbOnce sif, jint, mint;
} kept = {};

} // namespace

int
DgbBlockingCrkSIFOpt(DgbCrkOpt *opt)
{
  // The count is written by hand and must follow the table: here one title, two labels and seven
  // inputs make 10.
  return dgb_run_kept(kept.sif, sif_items, 10, 100, 50, opt);
}

int
DgbBlockingCrkJIntOpt(DgbCrkJIntOpt *opt)
{
  return dgb_run_kept(kept.jint, jint_items, 8, 100, 50, opt);
}

int
DgbBlockingCrkMIntOpt(DgbCrkMIntOpt *opt)
{
  return dgb_run_kept(kept.mint, mint_items, 6, 100, 50, opt);
}
