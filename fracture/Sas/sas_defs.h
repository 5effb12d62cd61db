#ifndef SAS_DEFS_H
#define SAS_DEFS_H

// The attribute request protocol: every model, region, face, edge and vertex carries a
// generic record (a_ptr) with a level record below it, and all access to them goes through
// numbered requests sent to one handler per kind and level.
//
// Calling form of every handler: the request and four pointer-wide arguments, of which a
// request uses the first one to four (an unused argument may hold anything); records,
// descriptors and ints travel as values, floats and points by pointer. The result is pointer
// wide too: a record, a descriptor, a number or a flag, as the request says. First argument:
// generic handlers take the generic record (INSTANCE: the new descriptor); level handlers take
// the generic record for the requests of their level, their own level record for DELETE,
// CTXT_FREE and CTXT_FULL, nothing for INSTANCE; base handlers take a level record. A request
// a handler does not answer prints "Invalid message passed to class : <handler> " on standard
// output and aborts the process.

#include "Sas/sas_config.h"

#include <cstdint>

typedef intptr_t Sas_arg;
typedef char *(*Sas_handler)(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

/// Direction of a file conversion of records (CTXT_FULL's second argument).
enum Io_type : int32_t { DOING_INPUT = 0, DOING_OUTPUT = 1 };

// Generic handlers.
char *sas_model(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_vertexuse(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_edgeuse(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

// Geometry level.
char *sas_geo(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_geo_model(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_geo_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_geo_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_geo_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_geo_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

// Subdomain level.
char *sas_sdm(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdm_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdm_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdm_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdm_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

// Subregion level.
char *sas_srg(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_srg_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_srg_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_srg_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_srg_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

// Subdivision level.
char *sas_sdv(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdv_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdv_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdv_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_sdv_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

// Mesh level.
char *sas_msh(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_msh_model(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_msh_region(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_msh_face(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_msh_edge(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_msh_vertex(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_msh_vertexuse(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);
char *sas_msh_edgeuse(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

/// Handler of the face and edge geometry descriptors; the first argument is the descriptor
/// (INSTANCE: the geometry type).
char *sas_geomdesc(Sas_message msg, Sas_arg a1, Sas_arg a2, Sas_arg a3, Sas_arg a4);

#endif
