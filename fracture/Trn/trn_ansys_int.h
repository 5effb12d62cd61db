#ifndef TRN_ANSYS_INT_H
#define TRN_ANSYS_INT_H

// Shared by the files of the ANSYS model import only.

/// Corner count of the linear form of shape code code (0 for a code without one) and, in
/// *order, the positions of its corners in the orientation of flavour (1, else the other).
int trn_linear_corners(int code, int flavor, const int **order);
/// Nodes an element of shape code code keeps (3 and 4 for the shells), 0 for other codes.
int trn_shape_nodes(int code);

#endif
