// The operations a geometry descriptor of the modeler holds in its own fields, installed by its
// geo_type when it is made or read back.

#include "Sas/sas_config.h"

// The operations of each kind of geometry come with the modeler's geometry operations; until a
// kind has them its descriptors hold none, and nothing in the modeler calls one yet.
void
sas_fdesc_install(Fgeomdesc_attr *)
{}

void
sas_edesc_install(Egeomdesc_attr *)
{}
