#ifndef GAS_GEOLEVEL_H
#define GAS_GEOLEVEL_H

// The installation of the topology kernel's geometry level as the look-up of groups and cohesive
// surfaces.

/// Installs the topology kernel's geometry level as the look-up through which groups and
/// cohesive surfaces name their entities in the model file (gas_SetGeoLevel).
void gas_InstallGeoLevel(void);

#endif
