// The crack propagation models and the parameters of the three extension laws.

// The crack records bring in the topology kernel, whose Region is not the X region.
#define Region XRegion
#include <X11/Intrinsic.h>
#undef Region

#include <cstddef>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_pattern.h"

namespace {

// Shows the choice of crack propagation models and the parameters of three extension laws, one
// dialog for each record type. Macros build the item tables, in which offsetof links an input cell
// to its field. Each function hands its table, its own DgbOnce and the caller's record to
// dgb_run_kept and returns that result. The laws appear only as title text; nothing here evaluates
// them.
int zero = 0;
// Must stay a float, since VALUE passes its address as a char pointer to float cells and the
// compiler can no longer check the type.
float one = 1.0f;

// The position in the list is the number stored in dir_model, so "Planar" is 3. Reordering the
// names would change the meaning of stored records.
const char *directions[] = {"Sigma_Max", "G_Max", "S_Min", "Planar", "Tian", nullptr};
const char *extensions[] = {"power of K1", "K1-K1c / K1max-K1c", "K_effective", nullptr};
Arg direction_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)directions}};
Arg extension_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)extensions}};

#define TITLE(c, r, w, text)                                                                       \
  {                                                                                                \
    c, r, w, 1, text, DGB_LABEL, 0, nullptr, dgb_title_args, 1                                     \
  }
#define LABEL(r, text)                                                                             \
  {                                                                                                \
    1, r, 1, 1, text, DGB_LABEL, 0, nullptr, dgb_label_args, 1                                     \
  }
// The record type is given by hand, and offsetof only proves that the field exists in it. It has
// to be the type that the matching function passes on.
#define VALUE(r, rec, f)                                                                           \
  {                                                                                                \
    2, r, 1, 1, "", DGB_FFIELD, int(offsetof(rec, f)), (char *)&one, dgb_field_args, 3             \
  }

VyxDialogItem model_items[] = {
    TITLE(1, 1, 4, "CRACK PROPAGATION MODELS"),
    LABEL(2, "direction"),
    {2, 2, 3, 1, "", DGB_BOX, int(offsetof(DgbCrkModel, dir_model)), (char *)&zero, direction_args,
     3},
    LABEL(3, "extension"),
    {2, 3, 3, 1, "", DGB_BOX, int(offsetof(DgbCrkModel, ext_model)), (char *)&zero, extension_args,
     3},
};

// With a = 0.5, b = 2, c = 1, KIc = 10, K1 = 20 and KImax = 30, the titled law gives 0.5 * (10 /
// 20)^2 = 0.125.
VyxDialogItem k1c_items[] = {
    TITLE(1, 1, 2, "CRACK EXTENSION MODEL:  (K1 - K1c) / (K1max - K1c)"),
    TITLE(1, 2, 2, "extension = a * ( (K1 - c * KIc) / (KImax - c * KIc) ) ^ b "),
    LABEL(3, "value of a"),
    VALUE(3, DgbCrkExtK1c, ext_a),
    LABEL(4, "value of b"),
    VALUE(4, DgbCrkExtK1c, pow_b),
    LABEL(5, "value of c"),
    VALUE(5, DgbCrkExtK1c, mul_c),
};

VyxDialogItem pow_items[] = {
    TITLE(1, 1, 2, "CRACK EXTENSION MODEL:  POWER OF KI"),
    TITLE(1, 2, 2, "extension = max_ext * (K1^b) / MAX(K1^b)"),
    LABEL(3, "maximum extension"),
    VALUE(3, DgbCrkExtPOW, max_da),
    LABEL(4, "value of b"),
    VALUE(4, DgbCrkExtPOW, pow_b),
};

VyxDialogItem keff_items[] = {
    TITLE(1, 1, 2, "CRACK EXTENSION MODEL:  K_Effective"),
    TITLE(1, 2, 2, "extension = max_ext * (K_eff^b) / MAX(K_eff^b)"),
    TITLE(1, 3, 2, "K_eff = sqrt(KI^2 + F2*KII^2 + F3*KIII^2)"),
    TITLE(1, 4, 2, "F2 = (KIc/KIIc)^2 and F3 = (KIc/KIIIc)^2"),
    LABEL(5, "maximum extension"),
    VALUE(5, DgbCrkExtKEff, max_da),
    LABEL(6, "value of b"),
    VALUE(6, DgbCrkExtKEff, pow_b),
    LABEL(7, "F2"),
    VALUE(7, DgbCrkExtKEff, F2),
    LABEL(8, "F3"),
    VALUE(8, DgbCrkExtKEff, F3),
};
#undef TITLE
#undef LABEL
#undef VALUE

// One object for each item table, as a kept dialog belongs to the table it was prepared from.
struct {
  DgbOnce model, k1c, pow, keff;
} kept = {};

} // namespace

int
DgbBlockingCrkModel(DgbCrkModel *model)
{
  return dgb_run_kept(kept.model, model_items, 5, 150, 250, model);
}

int
DgbBlockingCrkExtK1c(DgbCrkExtK1c *ext)
{
  // The 8 is two titles plus three label and value pairs; a further parameter adds two rows and
  // makes it 10.
  return dgb_run_kept(kept.k1c, k1c_items, 8, 250, 250, ext);
}

int
DgbBlockingCrkExtPOW(DgbCrkExtPOW *ext)
{
  return dgb_run_kept(kept.pow, pow_items, 6, 250, 250, ext);
}

int
DgbBlockingCrkExtKEff(DgbCrkExtKEff *ext)
{
  return dgb_run_kept(kept.keff, keff_items, 12, 250, 250, ext);
}
