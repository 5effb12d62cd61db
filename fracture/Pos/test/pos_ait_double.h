#ifndef POS_AIT_DOUBLE_H
#define POS_AIT_DOUBLE_H

// A small analysis model standing in for the analysis interface in the response-query tests:
// tables numbered from 1, values given by a field of position and code, crack pairs, shell
// layers and element properties as the tests set them.

#include "Ait/ait.h"

#include <functional>
#include <vector>

struct AitDoubleModel {
  std::vector<elcNodeInfo> nodes; ///< entry 0 unused
  std::vector<elcElemInfo> elems; ///< entry 0 unused
  std::vector<std::vector<int>> conn;
  std::vector<int> node_codes, elem_codes;
  std::vector<std::vector<float>> node_vals;              ///< by node
  std::vector<std::vector<std::vector<float>>> elem_vals; ///< by element, element node
  std::vector<elcNodeResp> node_resp;
  std::vector<elcElemResp> elem_resp;
  std::vector<std::vector<float *>> elem_rows;
  elcHandle elc{};
  // Per element (index = number): crack mate (0 none) and whether it is the main side; child on
  // each layer (0 none); shell properties; normal.
  std::vector<int> mate, is_main;
  std::vector<std::vector<int>> child_elem, child_node;
  std::vector<int> has_props, eccent_opt, nd_layers, rivet;
  std::vector<float> thick, rel_ecc;
  std::vector<Ait3DVect> normal;
};

/// Builds the model from nodes (x, y, z), elements (type and node numbers), the codes stored
/// and a field value(position, code, element number or 0 at a node) for the values; it becomes
/// aitElc.
void ait_double_build(AitDoubleModel &m,
                      const std::vector<Elc3DVect> &xyz,
                      const std::vector<std::pair<Mesh_type, std::vector<int>>> &elems,
                      const std::vector<int> &node_codes,
                      const std::vector<int> &elem_codes,
                      const std::function<float(const Elc3DVect &, int code, int elem)> &value);
/// Sets the analysis type and marks the tables valid (type -1: none and not valid).
void ait_double_activate(AitDoubleModel &m, int anal_type);

#endif
