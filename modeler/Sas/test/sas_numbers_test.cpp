// The request numbers that shared sources send agree between the fracture program's and the
// modeler's configuration headers, each read by a unit compiled against one of them.

#include "sas_common_numbers.h"

#include <gtest/gtest.h>

#include <iterator>

extern const int sas_common_fracture[];
extern const int sas_common_modeler[];

namespace {

#define SAS_NAME(name) #name,
constexpr const char *kNames[] = {SAS_COMMON_REQUESTS(SAS_NAME)};

TEST(SasNumbers, SharedRequestsHaveTheSameNumberInBothConfigurations)
{
  for (size_t i = 0; i < std::size(kNames); i++)
    EXPECT_EQ(sas_common_fracture[i], sas_common_modeler[i]) << kNames[i];
}

TEST(SasNumbers, TheModelerKeepsItsOwnNumbersAboveTheCommonOnes)
{
  // The ranges the two configurations share, first and last request of each.
  EXPECT_EQ(sas_common_modeler[0], 0);
  EXPECT_EQ(sas_common_modeler[11], 11);
  EXPECT_EQ(sas_common_modeler[std::size(kNames) - 1], 1507);
}

} // namespace
