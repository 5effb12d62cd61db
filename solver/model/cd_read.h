// Reader of the model command file.
#pragma once

#include <cstdio>

/// Reads every record of the stream into the model, to its end, and returns 1. Errors in the
/// records are reported and counted; the stream stays open and owned by the caller.
int read_tul_file(FILE *stream);
