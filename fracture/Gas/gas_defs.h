#ifndef GAS_DEFS_H
#define GAS_DEFS_H

// Types shared by every simulation table.

/// Result of the tests and look-ups of the tables.
enum gasBoolean : int { gasFalse = 0, gasTrue = 1 };

/// Name of a table entry: a NUL-terminated text of at most 31 characters.
typedef char gasString32[32];

/// Key of the crack table (a crack tag); -1 means no crack.
typedef int gasTag;

/// Crack class numbers, stored in the crack table and with the model file.
enum gasCrkType : int {
  gasShellCrack = 0,
  gasThreeDCrack = 1,
  gasSurfCrack = 2,
  gasInternCrack = 3,
  gasSymCrack = 4,
};

#endif
