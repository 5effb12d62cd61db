#ifndef DGB_SPRING_H
#define DGB_SPRING_H

// Spring properties (a rigid link or a generalized spring) and the two-column data tables of
// the springs' curves. 1 Accept (record written), 0 Cancel. A char* read back points into the
// dialog's own copy, valid until the next call of the same dialog.

typedef struct {
  char *name;
  int elem_type;       ///< 0 rigid link, 1 generalized spring
  float rg_scale;      ///< the rigid link's element scale factor
  int spring_type[6];  ///< per local x, y, z translation and rotation: 0 elastic i, 1 elastic
                       ///< all, 2 elastic none, 3 plastic i, 4 plastic all
  char *table_name[6]; ///< data table of each degree of freedom
} dgbSpring;

enum { DGB_SPD_ROWS = 12 };

typedef struct {
  char *name;
  int num_vals;               ///< 0 to 12
  float stress[DGB_SPD_ROWS]; ///< stress or force of row i + 1
  float strain[DGB_SPD_ROWS]; ///< strain or displacement of row i + 1
} dgbSpdSheet;

/// Name and element type; choosing a type opens its sub-dialog at once, whose Accept writes
/// its fields into the record even when the spring dialog is then cancelled.
int DgbBlockingSpring(dgbSpring *spring);
/// rg_scale only.
int DgbBlockingRG_Link(dgbSpring *spring);
/// spring_type and table_name only.
int DgbBlockingGEN_Spring(dgbSpring *spring);
/// Name and the pairs of the rows whose two cells both hold a number, closed up in row order.
int DgbBlockingSpdSheet(dgbSpdSheet *sheet);

#endif
