#ifndef GAS_INIT_H
#define GAS_INIT_H

// The reset of every simulation table to its default entries.

/// Resets every simulation table to its default entries and points the simulation pages'
/// current material, group property, spring and stress-strain sheet at the first keys.
void gas_init(void);

/// What the tables ask of the command layer, which installs it when it is linked: after a reset
/// the simulation pages' current entries are pointed at the first keys, and the group table
/// drops its stale members before it is written. Without the command layer neither happens.
struct GasCommandHooks {
  int (*set_current_materials)(void);
  int (*set_current_group_properties)(void);
  int (*set_current_springs_and_sheets)(void);
  void (*rebuild_groups)(void);
};

/// Installs the hooks (NULL: none); the record must outlive every use.
void gas_set_command_hooks(const GasCommandHooks *hooks);

/// The installed hooks; NULL without them.
const GasCommandHooks *gas_command_hooks(void);

#endif
