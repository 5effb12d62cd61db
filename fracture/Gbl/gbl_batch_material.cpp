// The material file of the batch modes and the model import: one isotropic linear elastic
// material as words, its header and then property records of a keyword, a count and values.
#include "Gbl/gbl_batch_int.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_vldr_batch.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// Largest value count of one property record.
constexpr int kMaxValues = 1000;

bool
word(FILE *fp, std::string *out)
{
  // The width 255 leaves one byte of buf for the terminator. A longer word is cut there, and its
  // rest comes back as the next word.
  char buf[256];
  if (std::fscanf(fp, "%255s", buf) != 1)
    return false;
  *out = buf;
  return true;
}

} // namespace

int
gbl_parse_material(FILE *fp, GblMaterialRecord *mat)
{
  *mat = GblMaterialRecord{};
  std::string head;
  if (!word(fp, &head) || std::fscanf(fp, "%d", &mat->number) != 1 || !word(fp, &mat->name) ||
      !word(fp, &mat->type)) {
    std::printf("The material file has no header (a word, the material number, its name and "
                "its type)\n");
    std::fflush(stdout);
    return 0;
  }
  if (mat->type != "ISOLE") {
    std::printf("Only ISOLE material supported now\n");
    std::fflush(stdout);
    return 0;
  }
  for (;;) {
    std::string key;
    int count = 0;
    // Ends at the end of the file, and just as quietly at a keyword with no number after it. A
    // header alone therefore parses, with the property fields left as the reset made them.
    if (!word(fp, &key) || std::fscanf(fp, "%d", &count) != 1)
      break;
    if (count < 0 || count > kMaxValues) {
      std::printf("Material record %s: %d values, not from 0 to %d\n", key.c_str(), count,
                  kMaxValues);
      std::fflush(stdout);
      return 0;
    }
    // An unlisted keyword gives a null field. Its values are still read, so the next word taken is
    // again a keyword: after "ABC 2 1 5" the loop stands at the next record.
    float *field = key == "TEMP"   ? &mat->temperature
                   : key == "EX"   ? &mat->modulus
                   : key == "NUXY" ? &mat->poisson
                   : key == "DENS" ? &mat->density
                                   : nullptr;
    for (int k = 0; k < count; k++) {
      float v = 0;
      if (std::fscanf(fp, "%f", &v) != 1) {
        std::printf("Material record %s: value %d is no number\n", key.c_str(), k + 1);
        std::fflush(stdout);
        return 0;
      }
      // Only the first value counts: "EX 2 210000 205000" stores 210000. A repeated keyword
      // overwrites the earlier value.
      if (k == 0 && field)
        *field = v;
    }
  }
  return 1;
}

int
gbl_read_material(const char *mat)
{
  FILE *fp = mat ? std::fopen(mat, "r") : nullptr;
  if (!fp) {
    std::printf("Error opening material file: %s\n", mat ? mat : "");
    std::fflush(stdout);
    return 0;
  }
  GblMaterialRecord rec;
  const int ok = gbl_parse_material(fp, &rec);
  // Closed before the result is looked at, so that a refused file does not stay open.
  std::fclose(fp);
  if (!ok)
    return 0;
  if (gbl_sim_SetMP(0, rec.name.c_str(), &rec.temperature, &rec.modulus, &rec.poisson,
                    &rec.density) != 1) {
    std::printf("The material of %s could not be made the current material\n", mat);
    std::fflush(stdout);
    return 0;
  }
  return 1;
}
