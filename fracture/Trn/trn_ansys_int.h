#ifndef TRN_ANSYS_INT_H
#define TRN_ANSYS_INT_H

// Shared by the files of the ANSYS translators only.

/// Groups of the translated ANSYS element types; TRN_TYPE_NONE for a type not translated.
enum TrnTypeGroup : int {
  TRN_TYPE_NONE = 0,
  TRN_TYPE_LINEAR_SOLID = 1,
  TRN_TYPE_QUADRATIC_SOLID = 2,
  TRN_TYPE_QUADRATIC_TET = 3,
  TRN_TYPE_SHELL = 4,
};
/// The group of ANSYS element type elem_type.
int trn_ansys_type_group(int elem_type);
/// Corner count of the linear form of shape code code (0 for a code without one) and, in
/// *order, the positions of its corners in the orientation of flavour (1, else the other).
int trn_linear_corners(int code, int flavor, const int **order);
/// Nodes an element of shape code code keeps (3 and 4 for the shells), 0 for other codes.
int trn_shape_nodes(int code);
/// Copies line to out (room for twice its length and one) with a blank put before every '-'
/// that stands right after a digit at the third character or later: values of a listing
/// printed against the one before them ("1.0-2.0") come apart.
void trn_separate_negatives(const char *line, char *out);

#endif
