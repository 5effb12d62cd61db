#ifndef ATTIO_H
#define ATTIO_H

// The descriptors of attribute records and the conversion of one record to and from its binary
// and ASCII file forms.

#include <cstdio>

/// Record descriptors and the conversion of one record to and from its two file forms.
///
/// A descriptor is an array of items ending with an item of type 0. It describes a record as
/// it lies in memory: `offset` is the in-memory offset (offsetof) of the item, `record_count`
/// how many records of the item follow one another, `record_size` the in-memory distance
/// between them (for a string item: the room of the field, NUL included, also when the count
/// is 1; 0 means the room is unknown and the string can be written but not read).
///
/// Widths per value, in memory and in the files (the files keep a 32-bit layout):
///
///   code  item                      memory          file (binary)   ASCII
///   1     int                       4               4               "%d"
///   2     long                      sizeof(long)    4               "%ld"
///   3     short                     2               2               "%d"
///   4     char                      1               1               "%d", its numeric value
///   5     float                     4               4               "%14.8e", read "%f"
///   6     double                    8               8               "%24.18le", read "%lf"
///   7     string                    room            room            length, then each char
///   8     pointer held as integer   sizeof(void*)   4               "%d"
///   9     skipped pointer field     sizeof(void*)   4, zero         nothing
///   10-13 float[3], double[3], float[2], double[2], as their elements
///
/// The binary image of a record takes its items in ascending in-memory offset (the order of
/// the record's fields, whatever the order of the descriptor), each at the next file offset
/// aligned as a 32-bit build aligns it (chars and strings 1, shorts 2, everything else 4); its
/// file size is the end of the last item rounded to the largest of those alignments. The
/// descriptor must list every field of the record once: a field it leaves out has no place in
/// the file. Items of several records must lie back to back (record_size equal to the item's
/// memory width) to have a binary image; the ASCII form also takes strided items.
///
/// Values that a 4-byte file field cannot hold: a long fails the conversion; a pointer item
/// (a mark or an id at file time) outside the 32-bit range is an address held live in memory,
/// meaningless in a file, and is written as 0. A string stored in a file must fit its field
/// with its NUL: a longer one fails the conversion in ASCII, in both directions.

typedef int AttType; ///< item type code (the table above; 0 ends a descriptor)
typedef int AttOff;  ///< in-memory byte offset of an item

struct AttItemDesc {
  AttType type;
  AttOff offset;
  int record_count;
  int record_size;
};

enum : int {
  ATT_ITEM_END = 0,
  ATT_ITEM_INT = 1,
  ATT_ITEM_LONG = 2,
  ATT_ITEM_SHORT = 3,
  ATT_ITEM_CHAR = 4,
  ATT_ITEM_FLOAT = 5,
  ATT_ITEM_DOUBLE = 6,
  ATT_ITEM_STRING = 7,
  ATT_ITEM_PTRINT = 8,
  ATT_ITEM_SKIP = 9,
  ATT_ITEM_FLOATV3 = 10,
  ATT_ITEM_DOUBLEV3 = 11,
  ATT_ITEM_FLOATV2 = 12,
  ATT_ITEM_DOUBLEV2 = 13
};

/// A lone value of each type at offset 0 (the string's room is unknown: write only).
extern const AttItemDesc AttInt_desc[2];
extern const AttItemDesc AttLong_desc[2];
extern const AttItemDesc AttShort_desc[2];
extern const AttItemDesc AttChar_desc[2];
extern const AttItemDesc AttFloat_desc[2];
extern const AttItemDesc AttDouble_desc[2];
extern const AttItemDesc AttString_desc[2];
extern const AttItemDesc AttFloatV3_desc[2];
extern const AttItemDesc AttFloatV2_desc[2];
extern const AttItemDesc AttDoubleV3_desc[2];
extern const AttItemDesc AttDoubleV2_desc[2];

/// The streams of the ASCII conversion; the caller keeps them open.
void AttSetOutfile(FILE *fd);
void AttSetInfile(FILE *fd);

/// Writes (reads) one record item by item, one value a line; 1 when every value converted.
/// Every written value is followed by "\n"; reading skips the white space after each value,
/// which must be there (a value cut by the end of the file is refused).
int AttASCIIOut(const char *data, const AttItemDesc *desc);
int AttASCIIIn(char *data, const AttItemDesc *desc);
/// With on set, every value read stands alone on its line (blanks round it allowed), so that a
/// deleted or added value fails the read instead of shifting the values after it; only the
/// first value after the call may still follow empty lines. 0 goes back to white space
/// between values.
void AttSetLineValues(int on);
/// The conversion in the direction the last AttASCIIOut or AttASCIIIn set. A null descriptor
/// converts nothing and answers 0; an item code of 14 or more is skipped and makes it 0.
int AttRecOp(char *data, const AttItemDesc *desc);

/// One value each, in the current direction and streams; 0 on success, 1 on failure.
int AttCvtIntToASCII(char *value);
int AttCvtLongToASCII(char *value);
int AttCvtShortToASCII(char *value);
int AttCvtCharToASCII(char *value);
int AttCvtFloatToASCII(char *value);
int AttCvtDoubleToASCII(char *value);
/// room: bytes of the field, NUL included (0: unknown, then only writing works).
int AttCvtStringToASCII(char *value, int room);
int AttCvtPtrIntToASCII(char *value);

/// Bytes the described record takes in memory (the end of its last item); -1 when an item
/// code is unknown.
int AttDescMemSize(const AttItemDesc *desc);
/// Bytes of the record's binary image; -1 when the descriptor has none (see above).
int AttDescFileSize(const AttItemDesc *desc);

/// Writes the binary image of a record into image_size bytes (at least AttDescFileSize); the
/// bytes past the image are zero. 1 on success, 0 when a value cannot be stored.
int
AttEncodeRecord(const char *data, const AttItemDesc *desc, unsigned char *image, int image_size);
/// Reads the items whose image lies inside the image_size bytes of a stored record into data;
/// items past its end keep their bytes (a record of an older, shorter layout), bytes past the
/// image are ignored. 0 when an item is cut by the end of the stored record.
int
AttDecodeRecord(const unsigned char *image, int image_size, char *data, const AttItemDesc *desc);

#endif
