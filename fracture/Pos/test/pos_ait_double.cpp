/*
 * Answers the analysis interface's queries from a model held in memory, so response code can run
 * without a real mesh. Building a model fills its tables, points an elcHandle at them and makes it
 * current; activating switches to a model already built and sets the analysis type and valid mark.
 * The query functions then read the current model through one file-wide pointer. Numbers start at
 * 1, and a number out of range takes a failure status or a default value instead of an index into
 * the tables. The model must outlive its use, because both the handle and the query results point
 * into its vectors.
 */
#include "pos_ait_double.h"

#include "Gbl/gbl_vldrcurr.h"

#include <algorithm>
#include <cstdint>

// The analysis model pointer is the interface's own (aitElc); the double points it at its mesh.

namespace {

// Borrowed, not owned. Build and activate set it together with aitElc, so that direct table reads
// and the query functions see the same model.
AitDoubleModel *cur = nullptr;

// The vectors carry an unused entry 0, so a size of 4 means elements 1 to 3 are accepted. It is
// also false before a model has been built, which is why the queries test it before indexing.
bool
elem_ok(int el)
{
  return cur && el >= 1 && el < static_cast<int>(cur->elems.size());
}

bool
node_ok(int nd)
{
  return cur && nd >= 1 && nd < static_cast<int>(cur->nodes.size());
}

} // namespace

// Each element needs at least one node, and its node numbers must lie in 1 to xyz.size(), since
// they index xyz unchecked. Building again into the same model replaces the vectors, so pointers
// handed out earlier become invalid and any per-element settings made by a test return to their
// defaults.
void
ait_double_build(AitDoubleModel &m,
                 const std::vector<Elc3DVect> &xyz,
                 const std::vector<std::pair<Mesh_type, std::vector<int>>> &elems,
                 const std::vector<int> &node_codes,
                 const std::vector<int> &elem_codes,
                 const std::function<float(const Elc3DVect &, int code, int elem)> &value)
{
  const int nn = static_cast<int>(xyz.size()), ne = static_cast<int>(elems.size());
  m.nodes.assign(nn + 1, elcNodeInfo{});
  m.node_vals.assign(nn + 1, {});
  m.node_resp.assign(nn + 1, elcNodeResp{});
  m.node_codes = node_codes;
  m.elem_codes = elem_codes;
  for (int i = 1; i <= nn; i++) {
    m.nodes[i] = {i, xyz[i - 1]};
    for (int c : node_codes)
      m.node_vals[i].push_back(value(xyz[i - 1], c, 0));
    // The pointer is taken after the row is complete, because push_back may move the floats.
    m.node_resp[i] = {i, 1, m.node_vals[i].data()};
  }
  m.elems.assign(ne + 1, elcElemInfo{});
  // Entry 0 reads as no element for code that looks at it by number.
  m.elems[0].elem_type = NO_ELEMENT;
  m.conn.assign(ne + 1, {});
  m.elem_vals.assign(ne + 1, {});
  m.elem_rows.assign(ne + 1, {});
  m.elem_resp.assign(ne + 1, elcElemResp{});
  for (int e = 1; e <= ne; e++) {
    m.conn[e] = elems[e - 1].second;
    elcElemInfo &info = m.elems[e];
    info.elem_num = e;
    info.elem_type = elems[e - 1].first;
    info.num_nodes = static_cast<int>(m.conn[e].size());
    info.connectivity = m.conn[e].data();
    // The box starts from the first node; starting from zeros would pull the origin into it.
    info.min = info.max = xyz[m.conn[e][0] - 1];
    for (int nd : m.conn[e]) {
      const Elc3DVect &p = xyz[nd - 1];
      info.min = {std::min(info.min.x, p.x), std::min(info.min.y, p.y), std::min(info.min.z, p.z)};
      info.max = {std::max(info.max.x, p.x), std::max(info.max.y, p.y), std::max(info.max.z, p.z)};
      // One row per element node. The element number goes to the field, so two elements may hold
      // different values at a node they share.
      std::vector<float> row;
      for (int c : elem_codes)
        row.push_back(value(p, c, e));
      m.elem_vals[e].push_back(row);
    }
    for (auto &row : m.elem_vals[e])
      m.elem_rows[e].push_back(row.data());
    m.elem_resp[e] = {e, info.num_nodes, 1, m.elem_rows[e].data()};
  }
  // Defaults that tests may overwrite after the build: no mate, main side, each element and node
  // its own child on layer 0, no shell properties, thickness 1, normal along z, one layer and no
  // rivet.
  m.mate.assign(ne + 1, 0);
  m.is_main.assign(ne + 1, 1);
  m.child_elem.assign(ne + 1, {});
  for (int e = 1; e <= ne; e++)
    m.child_elem[e] = {e};
  m.child_node.assign(nn + 1, {});
  for (int i = 1; i <= nn; i++)
    m.child_node[i] = {i};
  m.has_props.assign(ne + 1, 0);
  m.eccent_opt.assign(ne + 1, 0);
  m.thick.assign(ne + 1, 1.0f);
  m.rel_ecc.assign(ne + 1, 0.0f);
  m.normal.assign(ne + 1, Ait3DVect{0, 0, 1});
  m.nd_layers.assign(nn + 1, 1);
  m.rivet.assign(nn + 1, 0);

  elcHandle &h = m.elc;
  h = elcHandle{};
  // The counts leave out entry 0: three nodes give num_nodes 3 over an array of four.
  h.num_nodes = nn;
  h.node_info = m.nodes.data();
  h.node_resp = m.node_resp.data();
  h.num_fvs_per_node = static_cast<int>(node_codes.size());
  h.node_resp_code = m.node_codes.data();
  h.num_elems = ne;
  h.elem_info = m.elems.data();
  h.elem_resp = m.elem_resp.data();
  h.num_fvs_per_elem = static_cast<int>(elem_codes.size());
  h.elem_resp_code = m.elem_codes.data();
  cur = &m;
  aitElc = &h;
}

// A model that was only built has its valid mark left as it was, so this call is needed to set it.
// It refills no tables.
void
ait_double_activate(AitDoubleModel &m, int anal_type)
{
  cur = &m;
  aitElc = &m.elc;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&anal_type), 0);
  gbl_vldrcurr(anal_type < 0 ? CLR_AIT_VALID : SET_AIT_VALID, 0, 0);
}

int
AitElemEccentOpt(aitElem elem)
{
  return elem_ok(elem) ? cur->eccent_opt[elem] : 0;
}

// A bad number still returns 1, with an eccentricity of 0.
int
AitElemRelativeEccent(aitElem elem, float *eccent)
{
  *eccent = elem_ok(elem) ? cur->rel_ecc[elem] : 0.0f;
  return 1;
}

// A layer past the stored ones or a stored 0 returns 0 and leaves *child untouched. With the
// defaults, layer 0 gives the element itself and layer 1 fails.
int
AitGetChildElemOnLayer(aitElem elem, int layer, aitElem *child)
{
  if (!elem_ok(elem) || layer < 0 || layer >= static_cast<int>(cur->child_elem[elem].size()) ||
      cur->child_elem[elem][layer] == 0)
    return 0;
  *child = cur->child_elem[elem][layer];
  return 1;
}

int
AitGetChildNodeOnLayer(aitNode node, int layer, aitNode *child)
{
  if (!node_ok(node) || layer < 0 || layer >= static_cast<int>(cur->child_node[node].size()) ||
      cur->child_node[node][layer] == 0)
    return 0;
  *child = cur->child_node[node][layer];
  return 1;
}

// A bad node number yields a default vector with status 1, so the status does not reveal it.
AitStatus
AitGetCoord(aitNode node, Ait3DVect *coord)
{
  const Elc3DVect p = node_ok(node) ? cur->nodes[node].coords : Elc3DVect{};
  *coord = {p.x, p.y, p.z};
  return 1;
}

AitStatus
AitGetDiscreteCoord(aitNode node, Ait3DVect *coord)
{
  return AitGetCoord(node, coord);
}

// Position counted from 0: for connectivity 4, 7, 9 node 7 gives 1. Both a bad element and a node
// outside it give -1.
int
AitGetElemNodeNum(aitElem elem, aitNode node)
{
  if (!elem_ok(elem))
    return -1;
  const auto &c = cur->conn[elem];
  const auto it = std::find(c.begin(), c.end(), node);
  return it == c.end() ? -1 : static_cast<int>(it - c.begin());
}

AitStatus
AitGetElemNormal(aitElem elem, aitNode, Ait3DVect *normal)
{
  *normal = elem_ok(elem) ? cur->normal[elem] : Ait3DVect{};
  return 1;
}

Face *
AitGetElemParentFace(aitElem)
{
  return nullptr;
}

// Returns 9 for a bad element, 3 when no element codes are stored or elem_node is out of range,
// and 1 on success. The results point into the model, so writing through *values changes it.
int
AitGetElemResponse(aitElem elem, int elem_node, float **values, int **codes)
{
  if (!elem_ok(elem))
    return 9;
  if (cur->elem_codes.empty() || elem_node < 0 || elem_node >= cur->elems[elem].num_nodes)
    return 3;
  *values = cur->elem_rows[elem][elem_node];
  *codes = cur->elem_codes.data();
  return 1;
}

// Scans all elements and appends matches in rising number order, without clearing what the list
// already holds.
void
AitGetElemsAboutNode(aitNode node, lstHandle list)
{
  for (int e = 1; e < static_cast<int>(cur->elems.size()); e++)
    if (AitGetElemNodeNum(e, node) >= 0)
      lstINSERT(list, reinterpret_cast<lstPtr>(&e), lstEND(list));
}

void
AitGetElemsAboutNodeLy(aitNode node, lstHandle list)
{
  AitGetElemsAboutNode(node, list);
}

AitStatus
AitGetGeomProps(
    aitElem elem, float *thick, float *eccent, aitMat *mat, int *conn_opt, int *geom_type)
{
  if (!elem_ok(elem) || !cur->has_props[elem])
    return 0;
  *thick = cur->thick[elem];
  *eccent = 0.0f;
  *mat = 1;
  *conn_opt = 0;
  *geom_type = 0;
  return 1;
}

// Puts the main side into *elem whichever side was asked. If 5 is the other side of 8, calling
// with 5 returns 8 in *elem and 5 in *mate. This needs mate and is_main set for both elements.
// Without a mate only *indx is written.
int
AitGetMateElements(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx)
{
  const int e = elem->elem_num;
  if (!elem_ok(e) || cur->mate[e] == 0) {
    *indx = elem_ok(e) ? e : 0;
    return 0;
  }
  const int main = cur->is_main[e] ? e : cur->mate[e];
  const int other = cur->is_main[e] ? cur->mate[e] : e;
  *elem = cur->elems[main];
  *indx = main;
  *mate = cur->elems[other];
  *mate_indx = other;
  return 1;
}

int
AitGetNdNumLayers(aitNode node)
{
  return node_ok(node) ? cur->nd_layers[node] : 0;
}

// Returns 8 for a bad node and 3 when no node codes are stored.
int
AitGetNodeResponse(aitNode node, float **values, int **codes)
{
  if (!node_ok(node))
    return 8;
  if (cur->node_codes.empty())
    return 3;
  *values = cur->node_vals[node].data();
  *codes = cur->node_codes.data();
  return 1;
}

int
AitNodeRivetOpt(aitNode node)
{
  return node_ok(node) ? cur->rivet[node] : 0;
}

int
NumLayersOfParent(const sasTopEntity *, int *count)
{
  *count = 1;
  return 1;
}
