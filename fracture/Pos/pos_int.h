#ifndef POS_INT_H
#define POS_INT_H

// What the files of the response queries share.

/// Row of the descriptor tables for an analysis type; -1 for none of the four.
int pos_type_row(int anal_type);
/// The current analysis type when the analysis tables are valid, else -1.
int pos_valid_type();
/// pos_AvgNodeData after the vertex's node number is known; crack_face(elem) tells an element
/// on a crack face.
int pos_avg_node(int node, int (*crack_face)(int elem), float *nd_loc, float *val, int *codes);

#endif
