#ifndef GAS_INIT_H
#define GAS_INIT_H

// The reset of every simulation table to its default entries.

/// Resets every simulation table to its default entries and points the simulation pages'
/// current material, group property, spring and stress-strain sheet at the first keys.
void gas_init(void);

#endif
