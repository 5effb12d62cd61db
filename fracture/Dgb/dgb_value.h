#ifndef DGB_VALUE_H
#define DGB_VALUE_H

// Value dialogs over caller-owned records: each shows the record, waits until the user closes
// the dialog and returns 1 with the record updated (Accept) or 0 with it unchanged (Cancel).
// A char* field read back points into the dialog's own copy of that text, valid until the next
// call of the same dialog (also after its widgets are gone); callers copy what they keep.

typedef struct {
  int int_value;
  char *int_name; ///< text shown beside the value
} dgbIntValue;

typedef struct {
  float float_value;
  char *float_name;
} dgbFloatValue;

typedef struct {
  char *name;        ///< the edited name
  char *dialog_name; ///< prompt shown above it
} dgbName;

typedef struct {
  char *title;
  char **items; ///< NULL-terminated entries
  int pick;     ///< 0-based position of the chosen entry, written on a choice
} dgbList;

typedef struct {
  float x, y, z;
} DgbCoordinates;

typedef struct {
  int face_type; ///< 0 planar, 1 B-spline, 2 Bezier
  int n_corners;
} dgbPatch;

typedef struct {
  int sdv_opt;     ///< 0 by number, 1 by length
  float len_sdv;   ///< length of one subdivision
  int n_sdv;       ///< number of subdivisions
  int ratio_first; ///< relative length of the first segment
  int ratio_last;  ///< relative length of the last segment
  int bias;        ///< 0 growing from the first end to the last, 1 towards the centre
} DgbSubDiv;

typedef struct {
  float lower, upper;
} DgbScaleLimits;

typedef struct {
  int save_file; ///< 0 no, 1 yes
  int ascii;     ///< 0 binary model file, 1 ASCII model file
} dgbEndVeldr;

typedef struct {
  char *file_name;
  int save_data; ///< bit i: column i of the crack information is saved
} DgbCrkFile;

int DgbBlockingIntValue(dgbIntValue *value);
int DgbBlockingFloatValue(dgbFloatValue *value);
int DgbBlockingName(dgbName *name);
/// 1 when an entry was chosen (pick set), 0 on Cancel (pick unchanged).
int DgbBlockingList(dgbList *list);
int DgbBlockingCoordinates(DgbCoordinates *coords);
int DgbBlockingPatch(dgbPatch *patch);
int DgbBlockingSubDiv(DgbSubDiv *subdiv);
int DgbBlockingScaleLimits(DgbScaleLimits *limits);
int DgbBlockingEndVeldr(dgbEndVeldr *end);
int DgbBlockingCrkFile(DgbCrkFile *crk);

#endif
