// A stand-in solver for the J-integral run: compares its argument vector, words joined by one
// blank, with CRK_TUL_EXPECT and ends with 2 when they differ, else with CRK_TUL_STATUS (0
// when unset).
#include <cstdlib>
#include <string>

int
main(int argc, char **argv)
{
  std::string words;
  for (int i = 0; i < argc; i++)
    words += (i ? " " : "") + std::string(argv[i]);
  const char *expect = std::getenv("CRK_TUL_EXPECT");
  if (expect && words != expect)
    return 2;
  const char *status = std::getenv("CRK_TUL_STATUS");
  return status ? std::atoi(status) : 0;
}
