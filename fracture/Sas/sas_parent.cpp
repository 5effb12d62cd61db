// Parent entities across the levels. Each level's functions read the up link of their entity
// (its kind where the level allows more than one) and hand over to the function of the level
// above for that kind; the SDM functions end every walk at GEO.

#include "Sas/sas_parent.h"

#include "Sas/sas_int.h"
#include "Utl/utl_echo.h"

namespace {

// The generic record of a descriptor, when it has one with a level record below it.
template <class G, class D>
G *
leveled_record(D *d)
{
  // A null descriptor is an ordinary way to get here: a level whose up link is unset passes null
  // on, and the walk ends with *entity as the caller left it.
  if (!d || !d->a_ptr)
    return nullptr;
  G *g = reinterpret_cast<G *>(d->a_ptr);
  return g->data ? g : nullptr;
}

// Reports and nothing more; the callers return right after it. Since no status comes back, a
// caller that must notice a failed walk presets the result, as front_curve_of does with type
// MODEL.
void
bad_up(const char *name)
{
  utl_echo_printf("\nERROR: upptr. not set correctly in %s\n", name);
}

// The one place that writes *entity, so type and the matching member of top change together. Kinds
// other than REGION, FACE and EDGE land in the vertex branch, so callers pass a kind that is fixed
// or already checked.
void
store(sasTopEntity *entity, Desc_type kind, char *d)
{
  entity->type = kind;
  switch (kind) {
  case REGION:
    entity->top.r = reinterpret_cast<Region *>(d);
    break;
  case FACE:
    entity->top.f = reinterpret_cast<Face *>(d);
    break;
  case EDGE:
    entity->top.e = reinterpret_cast<Edge *>(d);
    break;
  default:
    entity->top.v = reinterpret_cast<Vertex *>(d);
    break;
  }
}

// The walk from a linked entity of the given kind at the SDM, SRG or SDV level.
void
up_sdm(Desc_type kind, char *d, sasHierLevel parent, sasTopEntity *entity)
{
  // d is an untyped link and kind alone picks the cast, so kind has to have passed accepted()
  // first; an unchecked one could be followed as a vertex.
  switch (kind) {
  case REGION:
    sas_GetSdmRegionParentEntity(reinterpret_cast<Region *>(d), parent, entity);
    break;
  case FACE:
    sas_GetSdmFaceParentEntity(reinterpret_cast<Face *>(d), parent, entity);
    break;
  case EDGE:
    sas_GetSdmEdgeParentEntity(reinterpret_cast<Edge *>(d), parent, entity);
    break;
  default:
    sas_GetSdmVtParentEntity(reinterpret_cast<Vertex *>(d), parent, entity);
    break;
  }
}

void
up_srg(Desc_type kind, char *d, sasHierLevel parent, sasTopEntity *entity)
{
  // Entered from SDV vertices, whose link may name an edge or a vertex. The walk goes on with the
  // function of the linked kind, so an SDV vertex on an edge is treated as that edge from here on.
  switch (kind) {
  case REGION:
    sas_GetSrgRegionParentEntity(reinterpret_cast<Region *>(d), parent, entity);
    break;
  case FACE:
    sas_GetSrgFaceParentEntity(reinterpret_cast<Face *>(d), parent, entity);
    break;
  case EDGE:
    sas_GetSrgEdgeParentEntity(reinterpret_cast<Edge *>(d), parent, entity);
    break;
  default:
    sas_GetSrgVtParentEntity(reinterpret_cast<Vertex *>(d), parent, entity);
    break;
  }
}

void
up_sdv(Desc_type kind, char *d, sasHierLevel parent, sasTopEntity *entity)
{
  switch (kind) {
  case REGION:
    sas_GetSdvRegionParentEntity(reinterpret_cast<Region *>(d), parent, entity);
    break;
  case FACE:
    sas_GetSdvFaceParentEntity(reinterpret_cast<Face *>(d), parent, entity);
    break;
  case EDGE:
    sas_GetSdvEdgeParentEntity(reinterpret_cast<Edge *>(d), parent, entity);
    break;
  default:
    sas_GetSdvVtParentEntity(reinterpret_cast<Vertex *>(d), parent, entity);
    break;
  }
}

bool
accepted(Desc_type kind, unsigned kinds)
{
  // The kind comes out of a stored record, so its range is tested before a bit is made from it.
  // With the mask kF | kE, FACE passes and REGION fails, although both are in range.
  return kind >= MODEL && kind <= VERTEXUSE && (kinds & sas_kind_bit(kind));
}

constexpr unsigned kR = sas_kind_bit(REGION);
constexpr unsigned kF = sas_kind_bit(FACE);
constexpr unsigned kE = sas_kind_bit(EDGE);
constexpr unsigned kV = sas_kind_bit(VERTEX);

// An SDM entity with a typed up link: itself at SDM, else the GEO entity of the link.
template <class D, class G>
void
sdm_typed(D *d,
          Desc_type own,
          Sas_handler h,
          unsigned kinds,
          const char *name,
          sasHierLevel parent,
          sasTopEntity *entity)
{
  G *g = leveled_record<G>(d);
  if (!g)
    return;
  // Tested before the up link is read, so a request for SDM itself succeeds even when the link has
  // a bad kind.
  if (parent == SDM) {
    store(entity, own, reinterpret_cast<char *>(d));
    return;
  }
  const Desc_type kind = static_cast<Desc_type>(sas_n(h(GET_D_UPPTR, sas_a(g), 0, 0, 0)));
  if (!accepted(kind, kinds)) {
    bad_up(name);
    return;
  }
  // A null link writes nothing, so *entity does not end up with a new kind but no pointer.
  if (char *up = h(GET_D_G_PTR, sas_a(g), 0, 0, 0))
    store(entity, kind, up);
}

} // namespace

// ---- Regions: every level links a region to the region above it ----

void
sas_GetSdmRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity)
{
  Region_attrib *g = leveled_record<Region_attrib>(r);
  if (!g)
    return;
  if (parent == SDM) {
    store(entity, REGION, reinterpret_cast<char *>(r));
    return;
  }
  // No kind is read on the region path: a region's link is followed as a region at each level, so
  // the type stored is REGION throughout.
  if (char *up = sas_sdm_region(GET_D_G_PTR, sas_a(g), 0, 0, 0))
    store(entity, REGION, up);
}

void
sas_GetSrgRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity)
{
  Region_attrib *g = leveled_record<Region_attrib>(r);
  if (!g)
    return;
  if (parent == SRG) {
    store(entity, REGION, reinterpret_cast<char *>(r));
    return;
  }
  sas_GetSdmRegionParentEntity(
      reinterpret_cast<Region *>(sas_srg_region(GET_S_D_PTR, sas_a(g), 0, 0, 0)), parent, entity);
}

void
sas_GetSdvRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity)
{
  Region_attrib *g = leveled_record<Region_attrib>(r);
  if (!g)
    return;
  if (parent == SDV) {
    store(entity, REGION, reinterpret_cast<char *>(r));
    return;
  }
  sas_GetSrgRegionParentEntity(
      reinterpret_cast<Region *>(sas_sdv_region(GET_V_S_PTR, sas_a(g), 0, 0, 0)), parent, entity);
}

void
sas_GetMshRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity)
{
  Region_attrib *g = leveled_record<Region_attrib>(r);
  if (!g)
    return;
  // There is no own-level test here, unlike in the SDM, SRG and SDV functions: the walk starts one
  // level up, at the SDV region.
  sas_GetSdvRegionParentEntity(
      reinterpret_cast<Region *>(sas_msh_region(GET_M_V_PTR, sas_a(g), 0, 0, 0)), parent, entity);
}

// ---- Faces ----

void
sas_GetSdmFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity)
{
  sdm_typed<Face, Face_attrib>(f, FACE, sas_sdm_face, kR | kF, "sas_GetSdmFaceParentEntity", parent,
                               entity);
}

void
sas_GetSrgFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity)
{
  Face_attrib *g = leveled_record<Face_attrib>(f);
  if (!g)
    return;
  if (parent == SRG) {
    store(entity, FACE, reinterpret_cast<char *>(f));
    return;
  }
  // The link of an SRG face is followed as a face without a kind test, and SDV faces do the same.
  // From an SDV face the type can thus change to REGION at the SDM step and no earlier.
  sas_GetSdmFaceParentEntity(reinterpret_cast<Face *>(sas_srg_face(GET_S_D_PTR, sas_a(g), 0, 0, 0)),
                             parent, entity);
}

void
sas_GetSdvFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity)
{
  Face_attrib *g = leveled_record<Face_attrib>(f);
  if (!g)
    return;
  if (parent == SDV) {
    store(entity, FACE, reinterpret_cast<char *>(f));
    return;
  }
  sas_GetSrgFaceParentEntity(reinterpret_cast<Face *>(sas_sdv_face(GET_V_S_PTR, sas_a(g), 0, 0, 0)),
                             parent, entity);
}

void
sas_GetMshFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity)
{
  Face_attrib *g = leveled_record<Face_attrib>(f);
  if (!g)
    return;
  const Desc_type kind =
      static_cast<Desc_type>(sas_n(sas_msh_face(GET_M_UPPTR, sas_a(g), 0, 0, 0)));
  if (!accepted(kind, kR | kF)) {
    bad_up("sas_GetMshFaceParentEntity");
    return;
  }
  // For example, a mesh face with upptr REGION and parent SRG goes through up_sdv to
  // sas_GetSdvRegionParentEntity and on to sas_GetSrgRegionParentEntity, which matches SRG and
  // stores its region with type REGION.
  up_sdv(kind, sas_msh_face(GET_M_V_PTR, sas_a(g), 0, 0, 0), parent, entity);
}

// ---- Edges ----

void
sas_GetSdmEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity)
{
  sdm_typed<Edge, Edge_attrib>(e, EDGE, sas_sdm_edge, kR | kF | kE, "sas_GetSdmEdgeParentEntity",
                               parent, entity);
}

void
sas_GetSrgEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity)
{
  Edge_attrib *g = leveled_record<Edge_attrib>(e);
  if (!g)
    return;
  if (parent == SRG) {
    store(entity, EDGE, reinterpret_cast<char *>(e));
    return;
  }
  const Desc_type kind =
      static_cast<Desc_type>(sas_n(sas_srg_edge(GET_S_UPPTR, sas_a(g), 0, 0, 0)));
  // REGION is refused here, although SDM and mesh edges accept it: an SRG edge links to a face or
  // an edge.
  if (!accepted(kind, kF | kE)) {
    bad_up("sas_GetSrgEdgeParentEntity");
    return;
  }
  up_sdm(kind, sas_srg_edge(GET_S_D_PTR, sas_a(g), 0, 0, 0), parent, entity);
}

void
sas_GetSdvEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity)
{
  Edge_attrib *g = leveled_record<Edge_attrib>(e);
  if (!g)
    return;
  if (parent == SDV) {
    store(entity, EDGE, reinterpret_cast<char *>(e));
    return;
  }
  sas_GetSrgEdgeParentEntity(reinterpret_cast<Edge *>(sas_sdv_edge(GET_V_S_PTR, sas_a(g), 0, 0, 0)),
                             parent, entity);
}

void
sas_GetMshEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity)
{
  Edge_attrib *g = leveled_record<Edge_attrib>(e);
  if (!g)
    return;
  const Desc_type kind =
      static_cast<Desc_type>(sas_n(sas_msh_edge(GET_M_UPPTR, sas_a(g), 0, 0, 0)));
  // front_curve_of relies on the kinds met along this walk: a mesh edge linked to a face or region
  // cannot come back as EDGE, because no step leads from those kinds to an edge.
  if (!accepted(kind, kR | kF | kE)) {
    bad_up("sas_GetMshEdgeParentEntity");
    return;
  }
  up_sdv(kind, sas_msh_edge(GET_M_V_PTR, sas_a(g), 0, 0, 0), parent, entity);
}

// ---- Vertices ----

void
sas_GetSdmVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity)
{
  sdm_typed<Vertex, Vertex_attrib>(v, VERTEX, sas_sdm_vertex, kR | kF | kE | kV,
                                   "sas_GetSdmVtParentEntity", parent, entity);
}

void
sas_GetSrgVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity)
{
  Vertex_attrib *g = leveled_record<Vertex_attrib>(v);
  if (!g)
    return;
  if (parent == SRG) {
    store(entity, VERTEX, reinterpret_cast<char *>(v));
    return;
  }
  const Desc_type kind =
      static_cast<Desc_type>(sas_n(sas_srg_vertex(GET_S_UPPTR, sas_a(g), 0, 0, 0)));
  if (!accepted(kind, kR | kF | kE | kV)) {
    bad_up("sas_GetSrgVtParentEntity");
    return;
  }
  up_sdm(kind, sas_srg_vertex(GET_S_D_PTR, sas_a(g), 0, 0, 0), parent, entity);
}

void
sas_GetSdvVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity)
{
  Vertex_attrib *g = leveled_record<Vertex_attrib>(v);
  if (!g)
    return;
  if (parent == SDV) {
    store(entity, VERTEX, reinterpret_cast<char *>(v));
    return;
  }
  const Desc_type kind =
      static_cast<Desc_type>(sas_n(sas_sdv_vertex(GET_V_UPPTR, sas_a(g), 0, 0, 0)));
  if (!accepted(kind, kE | kV)) {
    bad_up("sas_GetSdvVtParentEntity");
    return;
  }
  // Kind and pointer are two answers from one record. The pointer is fetched after the kind has
  // been accepted, so a link of a bad kind is not followed.
  up_srg(kind, sas_sdv_vertex(GET_V_S_PTR, sas_a(g), 0, 0, 0), parent, entity);
}

void
sas_GetMshVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity)
{
  Vertex_attrib *g = leveled_record<Vertex_attrib>(v);
  if (!g)
    return;
  const Desc_type kind =
      static_cast<Desc_type>(sas_n(sas_msh_vertex(GET_M_UPPTR, sas_a(g), 0, 0, 0)));
  // EDGE is not accepted, matching the mask that sas_msh_vertex uses for SET_M_UPPTR and for file
  // marks; the masks have to change together.
  if (!accepted(kind, kR | kF | kV)) {
    bad_up("sas_GetMshVtParentEntity");
    return;
  }
  // For example, a mesh vertex on an SDV vertex whose own link is an SRG edge, asked for SRG,
  // comes back with type EDGE: up_sdv leads to up_srg, and the own-level test of
  // sas_GetSrgEdgeParentEntity stores that edge.
  up_sdv(kind, sas_msh_vertex(GET_M_V_PTR, sas_a(g), 0, 0, 0), parent, entity);
}
