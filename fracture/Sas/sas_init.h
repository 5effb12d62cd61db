#ifndef SAS_INIT_H
#define SAS_INIT_H

// Where the attribute layer meets the topology kernel and the attribute store: the kernel's
// two hooks, the reset of both stores, and the record sizes, item layouts and pointer
// conversions of every attribute type around the attribute section of the model file.

#include "Att/AttIo.h"
#include "Sas/sas_defs.h"

/// Empties the attribute store and the topology pools, registers the store's routines below,
/// fills the kernel's hooks and empties the ring of face geometry descriptors (the fracture
/// program also fills its geometry operation tables).
void sas_init(void);

/// The instance hook: the generic record of a new model, region, face, edge or vertex (the
/// fracture program marks its model changed first); null for every other kind.
Attr_ptr sas_b_instance(Desc_type type, char *desc);
/// The delete hook: releases a descriptor's record (null is ignored).
void sas_b_delete(Desc_type type, Attr_ptr attr);
/// Told of every geometry-level region, face, edge or vertex whose record the delete hook
/// releases, before its descriptor goes back to the pool: kind and descriptor.
typedef void (*SasGeoFreedHook)(Desc_type kind, void *entity);
/// Installs the hook (null: none); it stays across resets.
void sas_SetGeoFreedHook(SasGeoFreedHook hook);
/// In-memory record size of an attribute type; 1 for the kinds that get no record, 0 for
/// types without a fixed record and unknown values.
int sas_b_size(int type);
/// The item descriptor of a block of the type and size; null for a type outside 0 to 40.
/// The descriptor of type 40 is built per call and valid until the next one.
void sas_getdesc(int type, int size, const AttItemDesc **desc);
/// Store routines: addresses to marks before a block is written (out_rtn), marks to addresses
/// after it is written or read (in_rtn with DOING_OUTPUT or DOING_INPUT).
void in_rtn(int type, char *block, int io_type);
void out_rtn(int type, char *block);
/// Forgets the marks noted as naming nothing and starts the reading of a model file's
/// attribute section (call just before it is read).
void sas_mark_faults_reset(void);
/// Ends the reading: the marks converted since the reset that named no descriptor or block,
/// their number, and for the first its descriptor kind (-1 for an attribute block) and value
/// in *kind, *mark.
int sas_mark_faults(int *kind, long long *mark);

#endif
