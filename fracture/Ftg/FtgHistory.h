#ifndef FTGHISTORY_H
#define FTGHISTORY_H

// The stress-intensity history file: an optional header of "key: value" lines that sets the
// tool's units, transfers, growth law, retardation, loading and initial size, then pairs of
// crack length and K on every second line, up to a "%%" line or the end.

#include "Ftg/FtgLife.h"

#include <cstdio>

/// Reads fp (from its start) into data: file_data (made when absent, its arrays replaced) and
/// the header's settings. 1 when at least one pair was read, else 0; the header settings stay.
/// Sub-records are made from the program allocator when absent and belong to data.
int FtgReadHistory(FILE *fp, FtgData data);

#endif
