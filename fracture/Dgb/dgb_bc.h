#ifndef DGB_BC_H
#define DGB_BC_H

// Boundary-condition dialogs over caller-owned records: new conditions, the per-layer edit and
// view dialogs of edges, faces and vertices, the model's condition, the condition-set name and
// the window listing every condition. A char* read back points into the dialog's own copy,
// valid until the next call of the same dialog (also after its widgets are gone).

/// Six components: 0-2 translation x, y, z; 3-5 rotation about x, y, z.
/// disp_trac: 0 prescribed displacement (rotation), 1 traction (moment); unif: uniform value.
#define DGB_BC_PAIRS                                                                               \
  int disp_trac0;                                                                                  \
  float unif0;                                                                                     \
  int disp_trac1;                                                                                  \
  float unif1;                                                                                     \
  int disp_trac2;                                                                                  \
  float unif2;                                                                                     \
  int disp_trac3;                                                                                  \
  float unif3;                                                                                     \
  int disp_trac4;                                                                                  \
  float unif4;                                                                                     \
  int disp_trac5;                                                                                  \
  float unif5;

typedef struct {
  char *name;
  int num_layers;
  int layer_num;    ///< 1-based number of the shown layer
  int global_local; ///< 0 global Cartesian, 1 entity-local, 2 user-defined system
  int cs_num;       ///< key of the user system, -1 for none
  int bc_setid;     ///< key of the condition set (0 the default set)
  int mrp_num;      ///< key of a result mesh, -1 for none
  DGB_BC_PAIRS
} dgbBCedge;

typedef struct {
  char *name;
  int num_layers;
  int layer_num;
  int global_local;
  int cs_num;
  int bc_setid;
  int mrp_num;
  DGB_BC_PAIRS
} dgbBCface;

typedef struct {
  char *name;
  int bc_setid;
  int num_layers;
  int layer_num;
  int global_local;
  int cs_num;
  DGB_BC_PAIRS
} dgbBCvt;

#undef DGB_BC_PAIRS

typedef struct {
  char *name;
  int bc_setid;
  int model_bc;              ///< 0 none, 1 rotation, 2 linear acceleration
  float x_rot, y_rot, z_rot; ///< rotation vector omega
  float x_acc, y_acc, z_acc; ///< linear acceleration (gravity)
  int mrp_num;               ///< key of a result mesh, -1 for none
} dgbBCmodel;

typedef struct {
  char *name;
} dgbBCSet, DgbBCSet;

/// Stores the record into the layer it shows, makes layer (0-based) current and loads it into
/// the record (layer_num = layer + 1).
typedef void (*DgbBCEdgeUpdate)(dgbBCedge *record, int layer);
typedef void (*DgbBCFaceUpdate)(dgbBCface *record, int layer);
typedef void (*DgbBCVertUpdate)(dgbBCvt *record, int layer);
/// Kept by the model dialogs and never called: the model's condition has no layers.
typedef void (*DgbBCModelUpdate)(dgbBCmodel *record);

/// New condition: 1 Accept with name (and num_layers) written, 0 Cancel.
int DgbBlockingNewEdgeBC(dgbBCedge *bc);
int DgbBlockingNewFaceBC(dgbBCface *bc);
int DgbBlockingNewVertBC(dgbBCvt *bc);
int DgbBlockingNewModelBC(dgbBCmodel *bc);

/// Edit dialog opened on layer (0-based) of num_layers; "Prev Layer"/"Next Layer" store the
/// shown values through update and show the layer reached. 1 Accept (record written), 0 Cancel
/// (record untouched; layers stepped away from stay stored).
int DgbBlockingEdgeBC(dgbBCedge *bc, int layer, int num_layers, DgbBCEdgeUpdate update);
int DgbBlockingFaceBC(dgbBCface *bc, int layer, int num_layers, DgbBCFaceUpdate update);
int DgbBlockingVertBC(dgbBCvt *bc, int layer, int num_layers, DgbBCVertUpdate update);
int DgbBlockingModelBC(dgbBCmodel *bc, DgbBCModelUpdate update);

/// View dialogs: the values cannot be edited; stepping calls update with the values loaded,
/// so that it only loads the layer reached. Always 0, the record untouched.
int DgbBlockingShowEdgeBC(dgbBCedge *bc, int layer, int num_layers, DgbBCEdgeUpdate update);
int DgbBlockingShowFaceBC(dgbBCface *bc, int layer, int num_layers, DgbBCFaceUpdate update);
int DgbBlockingShowVertBC(dgbBCvt *bc, int layer, int num_layers, DgbBCVertUpdate update);
int DgbBlockingShowModelBC(dgbBCmodel *bc, DgbBCModelUpdate update);

/// Name of a condition set: 1 Accept (name written), 0 Cancel.
int DgbBlockingBCSet(dgbBCSet *set);

/// Shows the window "SHOW BOUNDARY CONDITIONS" with the names of every condition of the four
/// kinds and returns at once; a double click on a name shows that condition.
void DgbBCshow(void);

#endif
