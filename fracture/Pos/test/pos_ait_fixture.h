#ifndef POS_AIT_FIXTURE_H
#define POS_AIT_FIXTURE_H

// Small meshed models for the response-query tests: plane faces built on all five levels and
// numbered by the analysis interface, with the values of a field of position, code and element
// number stored in its response rows.

#include "Ait/ait.h"
#include "Sas/sas_fraccode.h"

#include <functional>
#include <vector>

/// A field: value of a code at a position, for an element node (elem its element) or a node
/// (elem 0).
using PosField = std::function<float(const Elc3DVect &, int code, int elem)>;

/// Adds plane faces, each given by its corners (x, y, z each); their geometry faces.
std::vector<Face *> pos_fixture_faces(const std::vector<std::vector<float>> &corners);
/// Gives a geometry face layers: offset, connection to the layer below, thickness.
void pos_fixture_layers(Face *geo, const std::vector<std::vector<float>> &layers);
/// Makes the mesh faces below two geometry faces crack mates, the first the main side.
void pos_fixture_mate(Face *geo_main, Face *geo_other);
/// The same, and the geometry faces themselves crack mates on those sides: a crack pair.
void pos_fixture_crack_pair(Face *geo_main, Face *geo_other);
/// Codes a geometry face and the mesh face below it as a crack face of the side, without mate
/// (sSymm: the single side of a crack on a symmetry plane).
void pos_fixture_crack_side(Face *geo, DSentity side);
/// Rebuilds the tables with storage for the analysis type and fills every node row and every
/// element-node row from the field at the node's position.
void pos_fixture_fill(int anal_type, const PosField &field);
/// The element of the layer whose corners have this centroid; 0 when none has.
int pos_fixture_elem(float x, float y, float z, int layer);
/// The first node at the position; 0 when none is there.
int pos_fixture_node(float x, float y, float z);
/// Overwrites slot k of every element-node row of an element.
void pos_fixture_set_elem_slot(int elem, int k, float value);
/// The value stored in slot k of an element node's row.
float pos_fixture_elem_value(int elem, int elem_node, int k);

#endif
