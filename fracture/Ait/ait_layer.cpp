// Shell layers of parents, layer connections, rivet patterns and the small layer queries.
#include "Ait/ait_int.h"

#include "Gas/gas_gp.h"
#include "Gas/gas_rivet.h"
#include "Red/red_adj.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"

#include <cmath>

namespace {

std::vector<Face *>
faces_around(const sasTopEntity &p)
{
  return ait_faces_around(p);
}

int
layers_of(Face *f)
{
  return gas_GetGPNumLayers(ait_face_gp(f));
}

// The governing face: most layers, then the larger connection value, then the first.
Face *
governing(const sasTopEntity &p)
{
  // A face governs itself, so the scan over neighbouring faces serves edges and vertices; the
  // result is null when nothing surrounds them.
  if (p.type == FACE)
    return p.top.f;
  Face *best = nullptr;
  int best_layers = 0, best_conn = 0;
  for (Face *f : faces_around(p)) {
    int nl = 0;
    const int conn = AitGetFaceConnOpt(f, &nl);
    // Strict comparisons keep the earlier face on a full tie. Faces with (layers, connection) of
    // (2,1), (3,0), (3,2), (3,2) are taken in turn until the third one stays: (3,0) wins on
    // layers, the first (3,2) on connection, and the last cannot replace its equal.
    if (!best || nl > best_layers || (nl == best_layers && conn > best_conn)) {
      best = f;
      best_layers = nl;
      best_conn = conn;
    }
  }
  return best;
}

// MODEL with a null pointer stands for "no parent" in this code. Callers test the type before they
// use the pointer, so every parent lookup starts from this value.
sasTopEntity
blank(void)
{
  sasTopEntity e{};
  e.type = MODEL;
  e.top.v = nullptr;
  return e;
}

} // namespace

// Faces around an edge or a vertex, found in whichever model level is current, so the caller has
// to select the level first. Any other entity type, or a null pointer, gives an empty list.
std::vector<Face *>
ait_faces_around(const sasTopEntity &p)
{
  std::vector<Face *> out;
  if (p.type == EDGE && p.top.e) {
    const int n = red_g_nfe_unique(p.top.e);
    if (n > 0) {
      out.resize(n);
      red_g_f_on_e(p.top.e, out.data(), n);
    }
  } else if (p.type == VERTEX && p.top.v) {
    int n = 0;
    red_g_nfv(p.top.v, &n);
    if (n > 0) {
      out.resize(n);
      red_g_fvlist(p.top.v, out.data(), n);
    }
  }
  // The list is sized by the count query before the fill, so slots that were left null are removed
  // here and callers can dereference each entry.
  std::erase(out, nullptr);
  return out;
}

sasTopEntity
ait_parent_of_vertex(Vertex *v)
{
  sasTopEntity e = blank();
  if (v)
    sas_GetMshVtParentEntity(v, GEO, &e);
  return e;
}

sasTopEntity
ait_parent_of_edge(Edge *ed)
{
  sasTopEntity e = blank();
  if (ed)
    sas_GetMshEdgeParentEntity(ed, GEO, &e);
  return e;
}

sasTopEntity
ait_parent_of_face(Face *f)
{
  sasTopEntity e = blank();
  if (f)
    sas_GetMshFaceParentEntity(f, GEO, &e);
  return e;
}

// Key of the geometry property attached to a geometry face. A null face or one without an
// attribute gives -1, which ait_face_layer turns into "no such layer".
int
ait_face_gp(Face *geo_face)
{
  if (!geo_face || !geo_face->a_ptr)
    return -1;
  return static_cast<int>(ait_n(sas_geo_face(GET_GPNUM, ait_a(geo_face->a_ptr), 0, 0, 0)));
}

// Layers count from 0, so a property with 3 layers accepts 0, 1 and 2. The range is checked before
// the property is read, and a 0 result from that check leaves *lp as the caller set it.
int
ait_face_layer(Face *geo_face, int layer, gasLP *lp)
{
  const int key = ait_face_gp(geo_face);
  if (key < 0 || layer < 0 || layer >= gas_GetGPNumLayers(key))
    return 0;
  return gas_GetGPs(key, layer, lp) ? 1 : 0;
}

// The result tells whether the parent kind has a layer count at all, and stack_size gives up on 0.
// *count is written in every case, so it holds 1 even for an unsupported kind.
int
NumLayersOfParent(const sasTopEntity *parent, int *count)
{
  AitOnLevel on(GEO_MODEL);
  switch (parent->type) {
  case FACE:
    *count = layers_of(parent->top.f);
    return 1;
  case EDGE:
  case VERTEX: {
    // An edge or vertex without faces around it (a wire) is one layer.
    Face *g = governing(*parent);
    *count = g ? layers_of(g) : 1;
    return 1;
  }
  case REGION:
    *count = 1;
    return 1;
  default:
    *count = 1;
    return 0;
  }
}

namespace {

// One field of layer i of the governing face's property; `none` for a region, `other` with
// result 0 for other kinds.
template <class T, class Field>
int
layer_field(const sasTopEntity *parent, int layer, T *out, T none, T other, Field field)
{
  // Parents are geometry entities, so the faces around them have to be gathered with the geometry
  // level current.
  AitOnLevel on(GEO_MODEL);
  gasLP lp{};
  switch (parent->type) {
  case FACE:
  case EDGE:
  case VERTEX: {
    // Result 1 means that the parent kind is supported, not that the layer exists: a wire without
    // faces or a layer beyond the governing face's count also returns 1, with the value `none`.
    Face *g = governing(*parent);
    *out = g && ait_face_layer(g, layer, &lp) ? field(lp) : none;
    return 1;
  }
  case REGION:
    *out = none;
    return 1;
  default:
    *out = other;
    return 0;
  }
}

} // namespace

int
EccentOfParent(const sasTopEntity *parent, int layer, float *offset)
{
  return layer_field(parent, layer, offset, 0.0f, 0.0f, [](const gasLP &lp) { return lp.offset; });
}

// A region or an absent layer yields option 0, while an unsupported parent yields option 1
// together with result 0. The result therefore has to be read before the option.
int
AitGetParentConnOpt(const sasTopEntity *parent, int layer, int *option)
{
  return layer_field(parent, layer, option, 0, 1,
                     [](const gasLP &lp) { return lp.conn_low_layer; });
}

// One connected layer on one surrounding face is enough. This looks at all faces around an edge or
// vertex, whereas the layer count comes from the governing face alone.
int
AitCheckParentConnect(const sasTopEntity *parent)
{
  AitOnLevel on(GEO_MODEL);
  int nl = 0;
  if (parent->type == FACE)
    return AitGetFaceConnOpt(parent->top.f, &nl) != 0;
  if (parent->type == EDGE || parent->type == VERTEX)
    for (Face *f : faces_around(*parent))
      if (AitGetFaceConnOpt(f, &nl) != 0)
        return 1;
  return 0;
}

// Hands out the governing face and its property key. On a 0 result neither output has been
// written.
int
AitGetGpNumFaceMaxLy(const sasTopEntity *parent, int *gp_num, Face **face)
{
  if (parent->type != FACE && parent->type != EDGE && parent->type != VERTEX)
    return 0;
  AitOnLevel on(GEO_MODEL);
  Face *g = governing(*parent);
  if (!g)
    return 0;
  *gp_num = ait_face_gp(g);
  *face = g;
  return 1;
}

// Largest connection value over the layers of the face, starting from 0, so a face without layers
// reports 0. The layer count comes back as well because the governing-face choice compares both.
int
AitGetFaceConnOpt(Face *geo_face, int *num_layers)
{
  const int nl = layers_of(geo_face);
  *num_layers = nl;
  int best = 0;
  for (int i = 0; i < nl; i++) {
    gasLP lp{};
    if (ait_face_layer(geo_face, i, &lp) && lp.conn_low_layer > best)
      best = lp.conn_low_layer;
  }
  return best;
}

int
AitGetFaceLayerConnOpt(Face *geo_face, int layer)
{
  gasLP lp{};
  return ait_face_layer(geo_face, layer, &lp) ? lp.conn_low_layer : 0;
}

// Computes the rivet grid of one layer from three reference points of the face. The array must
// hold num_rivet_rows times rivets_each_row points, since the room argument is not consulted, and
// the face needs a valid attribute because that is read before any check.
int
AitFillFaceRivetLoc(Face *geo_face, int layer, int /*room*/, GeoPoint *points)
{
  gasLP lp{};
  gasRivet_ort ort{};
  const int key =
      static_cast<int>(ait_n(sas_geo_face(GET_RIVET_ORTNUM, ait_a(geo_face->a_ptr), 0, 0, 0)));
  if (!ait_face_layer(geo_face, layer, &lp) || !gas_GetRivet_orts(key, &ort))
    return 0;
  const float *r = ort.rivet_ref;
  auto unit = [](float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    // Two coinciding reference points give a zero direction instead of a division by zero.
    return l > 0 ? GeoPoint{x / l, y / l, z / l} : GeoPoint{0, 0, 0};
  };
  // The middle reference point, r[3] to r[5], is the corner of the grid: u runs from it towards
  // the first point and v towards the third. The two directions are used as they come and are not
  // made perpendicular.
  const GeoPoint u = unit(r[0] - r[3], r[1] - r[4], r[2] - r[5]);
  const GeoPoint v = unit(r[6] - r[3], r[7] - r[4], r[8] - r[5]);
  const GeoPoint o = {r[3] + lp.dist_perpen * u.x + lp.dist_paral * v.x,
                      r[4] + lp.dist_perpen * u.y + lp.dist_paral * v.y,
                      r[5] + lp.dist_perpen * u.z + lp.dist_paral * v.z};
  const int geo_type =
      static_cast<int>(ait_n(sas_face(GET_F_GEOTYPE, ait_a(geo_face->a_ptr), 0, 0, 0)));
  // Row by row from the row nearest P1, each row along u.
  int k = 0;
  for (int j = 0; j < lp.num_rivet_rows; j++)
    for (int i = 0; i < lp.rivets_each_row; i++, k++) {
      // Column spacing advances along u and row spacing along v. With 3 rivets a row, a column
      // spacing of 10 and a row spacing of 20, the point j = 1, i = 2 lies 20 along u and 20 along
      // v from o and is stored at index 5.
      const float a = i * lp.space_column, b = j * lp.space_row;
      GeoPoint p = {o.x + a * u.x + b * v.x, o.y + a * u.y + b * v.y, o.z + a * u.z + b * v.z};
      // The grid lies in the plane of u and v, so on these two face kinds each point is moved to
      // its closest point on the surface. If that search fails, the flat position is kept.
      if (geo_type == 2) {
        auto *desc = reinterpret_cast<Fgeomdesc_attr *>(
            sas_face(GET_F_GEOMDESC, ait_a(geo_face->a_ptr), 0, 0, 0));
        GeoPoint c{};
        GeoSurfPar par{};
        if (desc && desc->data &&
            spl_clst_pt_qua(reinterpret_cast<Spl_qua *>(desc->data), &p, &c, &par))
          p = c;
      } else if (geo_type == 3) {
        // A triangular patch: its closest point through the face's own geometry operations.
        GeoSurfPar par{};
        float tol = 1e30f;
        if (sgClstParToPt(geo_face, &p, &par, &tol))
          sgPtAtPar(geo_face, &par, &p);
      }
      points[k] = p;
    }
  return 1;
}

int
AitGetFaceRivetLoc(Face *geo_face, int layer, int room, GeoPoint *points)
{
  return AitFillFaceRivetLoc(geo_face, layer, room, points);
}

// Tells whether a mesh vertex sits on one of the layer's rivets. It builds the whole grid for each
// call, so the cost grows with the number of rivets.
int
AitSearchFaceRivet(Face *geo_face, Vertex *msh_vertex, int /*gp_num*/, int layer)
{
  gasLP lp{};
  if (!ait_face_layer(geo_face, layer, &lp))
    return 0;
  // The count has to match what the fill routine writes, since this vector is its only storage. An
  // empty pattern ends here.
  const int n = lp.rivets_each_row * lp.num_rivet_rows;
  if (n <= 0)
    return 0;
  std::vector<GeoPoint> pts(n);
  if (!AitFillFaceRivetLoc(geo_face, layer, n, pts.data()))
    return 0;
  GeoPoint at{};
  sas_vertex(GET_XYZ, ait_a(msh_vertex->a_ptr), ait_a(&at), 0, 0);
  // The tolerance applies to each axis separately: offsets of 0.009 in x, y and z match although
  // the distance is about 0.0156.
  for (const GeoPoint &p : pts)
    if (std::fabs(p.x - at.x) < 0.01f && std::fabs(p.y - at.y) < 0.01f &&
        std::fabs(p.z - at.z) < 0.01f)
      return 1;
  return 0;
}

// Looks for the first candidate face with a rivet at the vertex on this layer and returns that
// face's property key. *gp_num is written on a match only.
int
AitMatchRivetLoc(const sasTopEntity *parent, int layer, Vertex *msh_vertex, int *gp_num)
{
  AitOnLevel on(GEO_MODEL);
  std::vector<Face *> cands;
  if (parent->type == FACE)
    cands.push_back(parent->top.f);
  else if (parent->type == EDGE || parent->type == VERTEX)
    cands = faces_around(*parent);
  for (Face *f : cands) {
    gasLP lp{};
    if (!ait_face_layer(f, layer, &lp))
      break;
    // Layers without a connection to a lower one, or without any rivet pattern, cannot supply a
    // match, so the costlier grid search is avoided.
    if (lp.conn_low_layer < 1 || (lp.rivets_each_row == 0 && lp.num_rivet_rows == 0))
      continue;
    gasRivet_ort ort{};
    const int key =
        static_cast<int>(ait_n(sas_geo_face(GET_RIVET_ORTNUM, ait_a(f->a_ptr), 0, 0, 0)));
    if (!gas_GetRivet_orts(key, &ort) || ort.rivet_ort == 0)
      continue;
    const int gp = ait_face_gp(f);
    if (AitSearchFaceRivet(f, msh_vertex, gp, layer)) {
      *gp_num = gp;
      return 1;
    }
  }
  return 0;
}

// This and the other plain table readers below index without a range check. Numbers start at 1,
// and the tables must have been built.
int
AitElemLayer(aitElem elem)
{
  return ait.elems[elem].layer_num;
}

int
AitNodeLayer(aitNode node)
{
  return ait.nodes[node].layer_num;
}

int
AitGetNdNumLayers(aitNode node)
{
  return ait.nodes[node].num_layers;
}

int
AitGetNumNodesAboutNd(aitNode node)
{
  return ait.nodes[node].num_layers;
}

// Relies on the numbers of a stack being consecutive and on `node` being its first one: a
// three-layer stack starting at 5 gives 5, 6, 7. The caller provides room for num_layers entries.
int
AitGetAllNodesAboutNd(aitNode node, aitNode *nodes)
{
  for (int i = 0; i < ait.nodes[node].num_layers; i++)
    nodes[i] = node + i;
  return 1;
}

int
AitElemEccentOpt(aitElem elem)
{
  return ait.elems[elem].el_eccent_opt;
}

int
AitNodeRivetOpt(aitNode node)
{
  return ait.nodes[node].rivet_opt;
}

// rivet_node is filled for rivet options 2 and 3, so read the option through AitNodeRivetOpt
// before using this number.
int
AitGetSpringConnNode(aitNode node, aitNode *other)
{
  *other = ait.nodes[node].rivet_node;
  return 1;
}

float
AitNodeEccent(const aitNodeMapping *table, aitNode node)
{
  return table[node].eccent;
}

int
AitElemConnOpt(aitElem elem)
{
  float t = 0, e = 0;
  aitMat mat = 0;
  int conn = 0, geo = 0;
  return AitGetGeomProps(elem, &t, &e, &mat, &conn, &geo) == 1 ? conn : 0;
}

// Offset of the element from layer 0 of the same mesh face. An element at eccentricity 1.5 over a
// base at 0.5 gives 1.0. Layer 0 is its own reference and needs no lookup.
int
AitElemRelativeEccent(aitElem elem, float *value)
{
  const aitElemMapping &el = ait.elems[elem];
  if (el.layer_num == 0) {
    *value = 0.0f;
    return 1;
  }
  aitElem base = 0;
  if (!AitGetChildElemOnLayer(elem, 0, &base))
    return 0;
  *value = el.eccent - ait.elems[base].eccent;
  return 1;
}

// Finds the element of the same mesh face on another layer. A region has no layers and answers
// with itself.
int
AitGetChildElemOnLayer(aitElem elem, int layer, aitElem *child)
{
  const aitElemMapping &el = ait.elems[elem];
  if (el.type == REGION) {
    *child = elem;
    return 1;
  }
  // Elements of one mesh face are consecutive from the number stored on it.
  Face *f = static_cast<Face *>(el.top);
  aitElem k = ait_n(sas_msh_face(GET_BEMELEM_NUM, ait_a(f->a_ptr), 0, 0, 0));
  // The bounds stop a stored number of 0 or one past the table, and the comparison of `top` ends
  // the run at the first element of another face.
  for (; k >= 1 && k <= ait.num_elems && ait.elems[k].top == f; k++)
    if (ait.elems[k].layer_num == layer) {
      *child = k;
      return 1;
    }
  // Slower second try over the whole table, for a face whose stored number does not lead to its
  // own elements.
  for (k = 1; k <= ait.num_elems; k++)
    if (ait.elems[k].top == f && ait.elems[k].layer_num == layer) {
      *child = k;
      return 1;
    }
  return 0;
}

// Uses the index by mesh entity rather than number arithmetic, so `node` may be any member of the
// stack. A layer above the stack returns 0 and leaves *child alone.
int
AitGetChildNodeOnLayer(aitNode node, int layer, aitNode *child)
{
  const aitNodeMapping &n = ait.nodes[node];
  if (n.type != VERTEX && n.type != EDGE)
    return 0;
  for (aitNode k : ait_nodes_on(n.top))
    if (ait.nodes[k].layer_num == layer) {
      *child = k;
      return 1;
    }
  return 0;
}

// The node numbers come from the index over ait.nodes while the eccentricities come from `table`,
// so both must share one numbering. Of several layers within 0.0001, the lowest node number is
// taken.
int
AitGetChildNodeOnEccent(const aitNodeMapping *table, aitNode node, float eccent, aitNode *child)
{
  for (aitNode k : ait_nodes_on(table[node].top))
    if (std::fabs(table[k].eccent - eccent) < 0.0001f) {
      *child = k;
      return 1;
    }
  return 0;
}

int
NodeParent(const aitNodeMapping *entry, sasTopEntity *parent)
{
  if (entry->type == VERTEX)
    *parent = ait_parent_of_vertex(static_cast<Vertex *>(entry->top));
  else if (entry->type == EDGE)
    *parent = ait_parent_of_edge(static_cast<Edge *>(entry->top));
  else
    return 0;
  return 1;
}

// Result 1 says that the entry is a face element; its parent may still be the blank entity.
// AitGetElemParentFace therefore checks the parent type again.
int
ElemParent(const aitElemMapping *entry, sasTopEntity *parent)
{
  if (entry->type != FACE)
    return 0;
  *parent = ait_parent_of_face(static_cast<Face *>(entry->top));
  return 1;
}

Face *
AitGetElemParentFace(aitElem elem)
{
  sasTopEntity p{};
  if (!ElemParent(&ait.elems[elem], &p) || p.type != FACE)
    return nullptr;
  return p.top.f;
}
