#ifndef ATT_INT_H
#define ATT_INT_H

// Shared by the files of the attribute-block module only.

#include "Att/AttIo.h"

#include <cstddef>

/// One white-space delimited word of the stream of AttSetInfile into buf (cap bytes with the
/// NUL); the word must be followed by white space, which is skipped up to the next word.
int att_read_word(char *buf, size_t cap);
/// A decimal word between lo and hi.
int att_read_integer(long long lo, long long hi, long long *out);

/// ASCII reading of a record stored with stored_size bytes of binary image (a block of an
/// older, shorter layout): reads, in descriptor order, the records of the items whose image
/// lies inside the stored size; the others keep their bytes. Reads the stream of AttSetInfile.
/// 0 when a value fails or an item is cut by the stored size.
int att_ascii_in_stored(char *data, const AttItemDesc *desc, int stored_size);

#endif
