#ifndef AIT_H
#define AIT_H

// The analysis model and the queries of the analysis interface that post-processing reads.
// Node and element tables are indexed by number: entry 0 is left empty and the entries run
// 1 .. count. For now only the interface; it is defined when the analysis tables are built.

#include "Elc/mrp.h"
#include "Utl/lst.h"

#include "Red/red_defs.h"

struct Ait3DVect {
  float x, y, z;
};

/// The analysis model; its tol may be 0 and it has neither node hash nor kd-tree.
extern elcHandle *aitElc;

int AitElemEccentOpt(int elem);
/// Eccentricity of a layer element relative to its reference-layer sibling.
void AitElemRelativeEccent(int elem, float *eccent);
/// 1 and the element on layer sharing the element's parent mesh face; 0 when none.
int AitGetChildElemOnLayer(int elem, int layer, int *child);
/// 1 and the node on layer at the same mesh entity; 0 when none.
int AitGetChildNodeOnLayer(int node, int layer, int *child);
void AitGetCoord(int node, Ait3DVect *coord);
/// The coordinates offset by the node's shell-layer eccentricity along the element normal.
void AitGetDiscreteCoord(int node, Ait3DVect *coord);
/// The node's 0-based position in the element's connectivity, -1 when absent.
int AitGetElemNodeNum(int elem, int node);
/// Unit normal of the shell element at the node, flipped on the other side of a crack.
void AitGetElemNormal(int elem, int node, Ait3DVect *normal);
/// The geometry face that is the element's parent, or null.
Face *AitGetElemParentFace(int elem);
/// 1 and the element node's values and codes; 9 for an element number out of range; 3 when
/// no element-node values are stored.
int AitGetElemResponse(int elem, int elem_node, float **values, int **codes);
/// Fills list (entries int) with the reference-layer elements about the node.
void AitGetElemsAboutNode(int node, lstHandle list);
/// Fills list with the elements about the node on the node's own layer.
void AitGetElemsAboutNodeLy(int node, lstHandle list);
/// 1 when the element has shell properties.
int AitGetGeomProps(int elem, float *thick, float *eccent, int *mat, int *conn_opt, int *geom_type);
/// For an element whose mesh face has a crack mate or lies on a symmetric side: the main-side
/// element and index and the mate-side ones, 1. Else 0, with *indx the element's number for a
/// face without mate and 0 for an element that is no face.
int AitGetMateElements(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx);
int AitGetNdNumLayers(int node);
/// 1 and the node's values and codes; 8 for a node number out of range; 3 when no node values
/// are stored.
int AitGetNodeResponse(int node, float **values, int **codes);
/// Non-zero for spring and rivet nodes.
int AitNodeRivetOpt(int node);
/// Shell layers of a parent entity of the given kind (1 for a region).
void NumLayersOfParent(void *entity, int kind, int *count);

#endif
