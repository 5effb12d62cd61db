#ifndef SAS_PARENT_H
#define SAS_PARENT_H

// Parent entities across the levels: from a region, face, edge or vertex of the SDM, SRG, SDV
// or MSH level, the entity of a higher level that contains it, found by following the up links
// of the level records one level at a time.

#include "Red/red_defs.h"

/// The requested level, with the values of Hchy_level (GEO 0 to MSH 4).
typedef unsigned int sasHierLevel;

/// A parent entity: `type` (REGION, FACE, EDGE or VERTEX) says which member of `top` is valid.
typedef struct _sas_top_entity {
  union {
    Vertex *v;
    Edge *e;
    Face *f;
    Region *r;
  } top;
  Desc_type type;
} sasTopEntity;

// Each function stores in *entity the entity of level `parent` that contains the given one (the
// entity itself when `parent` is its own level). The walk stops at the level named or at GEO,
// so a level below the entity's own (or MSH from an MSH entity) gives the GEO entity. An up
// link of a kind the level cannot hold prints "\nERROR: upptr. not set correctly in <name>\n"
// by the echo rule and leaves *entity as it was.

void sas_GetSdmRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSrgRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSdvRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity);
void sas_GetMshRegionParentEntity(Region *r, sasHierLevel parent, sasTopEntity *entity);

void sas_GetSdmFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSrgFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSdvFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity);
void sas_GetMshFaceParentEntity(Face *f, sasHierLevel parent, sasTopEntity *entity);

void sas_GetSdmEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSrgEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSdvEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity);
void sas_GetMshEdgeParentEntity(Edge *e, sasHierLevel parent, sasTopEntity *entity);

void sas_GetSdmVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSrgVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity);
void sas_GetSdvVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity);
void sas_GetMshVtParentEntity(Vertex *v, sasHierLevel parent, sasTopEntity *entity);

#endif
