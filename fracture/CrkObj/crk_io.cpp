// The crack records' codec on the model file: integers and floats in binary or ASCII, with the
// first failure reported once and every count checked against what the file can still hold.
#include "CrkObj/crk_int.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Prints just for the first failure. Once the flag is set, the put and get calls return at once
// without touching the file. The constant false result lets callers write `ok || fail(...)`.
bool
fail(CrkIo *io, const char *macro)
{
  if (!io->failed)
    std::printf("%s macro failed in %s().\n", macro, io->routine);
  io->failed = true;
  return false;
}

// Stores the least significant byte first whatever the host's byte order: 0x01020304 goes out as
// 04 03 02 01, which get_word puts together again.
bool
put_word(CrkIo *io, uint32_t w)
{
  const unsigned char b[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                              static_cast<unsigned char>(w >> 16),
                              static_cast<unsigned char>(w >> 24)};
  return std::fwrite(b, 1, 4, io->fp) == 4 || fail(io, "ioWRITE");
}

bool
get_word(CrkIo *io, uint32_t *w)
{
  // The top byte is widened to unsigned before its shift by 24, since as a signed int a value of
  // 128 or more would reach the sign bit.
  unsigned char b[4];
  if (std::fread(b, 1, 4, io->fp) != 4)
    return fail(io, "ioREAD");
  *w = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

} // namespace

CrkIo
crk_io_open(FILE *fp, int ascii, const char *routine, bool reading)
{
  // A null fp starts the record as failed, so later codec calls return false without printing. The
  // end of -1 means that the size is unknown.
  CrkIo io{fp, ascii != 0, routine, fp == nullptr, -1};
  if (reading && fp) {
    const long here = std::ftell(fp);
    if (here >= 0 && std::fseek(fp, 0, SEEK_END) == 0) {
      const long end = std::ftell(fp);
      // The end is kept only after the read position has been restored.
      if (std::fseek(fp, here, SEEK_SET) == 0 && end >= here)
        io.end = end;
    }
  }
  return io;
}

bool
crk_put_int(CrkIo *io, int value)
{
  if (io->failed)
    return false;
  if (io->ascii)
    return std::fprintf(io->fp, "%d\n", value) > 0 || fail(io, "ioFPRINTF1");
  return put_word(io, static_cast<uint32_t>(value));
}

bool
crk_put_float(CrkIo *io, float value)
{
  if (io->failed)
    return false;
  // Nine significant digits are enough for a float to read back to the same value.
  if (io->ascii)
    return std::fprintf(io->fp, "%14.8e\n", value) > 0 || fail(io, "ioFPRINTF1");
  uint32_t w;
  std::memcpy(&w, &value, 4);
  return put_word(io, w);
}

bool
crk_get_int(CrkIo *io, int *value)
{
  if (io->failed)
    return false;
  if (io->ascii) {
    // Parsing into a local leaves the caller's value untouched when the scan fails.
    int v;
    if (std::fscanf(io->fp, "%d", &v) != 1)
      return fail(io, "ioFSCANF1");
    *value = v;
    return true;
  }
  uint32_t w;
  if (!get_word(io, &w))
    return false;
  *value = static_cast<int32_t>(w);
  return true;
}

bool
crk_get_float(CrkIo *io, float *value)
{
  if (io->failed)
    return false;
  if (io->ascii) {
    float v;
    if (std::fscanf(io->fp, "%f", &v) != 1)
      return fail(io, "ioFSCANF1");
    *value = v;
    return true;
  }
  uint32_t w;
  if (!get_word(io, &w))
    return false;
  std::memcpy(value, &w, 4);
  return true;
}

bool
crk_io_refuse(CrkIo *io, const char *what)
{
  if (!io->failed)
    std::printf("%s(): %s\n", io->routine, what);
  io->failed = true;
  return false;
}

// Reads nothing; it tests a count before the caller relies on it. With 100 bytes left and 12 per
// item, 100 / 12 gives 8, so 8 passes and 9 is refused.
bool
crk_io_count_fits(CrkIo *io, int count, int bytes_each, const char *what)
{
  if (io->failed)
    return false;
  if (count < 0)
    return crk_io_refuse(io, what);
  const long here = io->end >= 0 ? std::ftell(io->fp) : -1;
  // With no known size the count is only capped, at INT_MAX / 64 = 33554431.
  if (here < 0)
    return count <= INT_MAX / 64 || crk_io_refuse(io, what);
  const long left = io->end > here ? io->end - here : 0;
  // In ASCII every value takes at least a digit and its line break.
  const long each = io->ascii ? 2 : bytes_each;
  // Dividing what is left avoids the overflow that count * each could cause, and the test on each
  // avoids a division by zero.
  if (each > 0 && count > left / each)
    return crk_io_refuse(io, what);
  return true;
}
