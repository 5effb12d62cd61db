#ifndef UTL_TEST_BYTE_IMAGE_H
#define UTL_TEST_BYTE_IMAGE_H

// Byte images of files for the readers' tests: the whole contents of a stream, a temporary
// stream holding given bytes, and a builder of little-endian records by hand.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace testbytes {

/// Everything written to fp so far; fp is left rewound.
inline std::string
bytes_of(FILE *fp)
{
  fflush(fp);
  std::string s;
  rewind(fp);
  for (int c; (c = fgetc(fp)) != EOF;)
    s.push_back(static_cast<char>(c));
  rewind(fp);
  return s;
}

/// A rewound temporary stream holding the bytes (closed by the caller).
inline FILE *
file_of(const std::string &bytes)
{
  FILE *fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  return fp;
}

/// Little-endian image builder: 32-bit integers, floats and length-prefixed texts.
struct Bin {
  std::string s;
  Bin &i(int v)
  {
    for (int k = 0; k < 4; k++)
      s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  Bin &f(float v)
  {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return i(static_cast<int>(u));
  }
  Bin &text(const std::string &t)
  {
    i(static_cast<int>(t.size()));
    s += t;
    return *this;
  }
};

} // namespace testbytes

#endif
