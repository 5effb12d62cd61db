#ifndef DGB_TEST_DGB_PROMPTS_H
#define DGB_TEST_DGB_PROMPTS_H

// The file prompts of the dialog tests: both answer the name a test scripts (empty: cancel)
// and count what they were asked, so that a test can check that a button asked nothing.
#include <string>

namespace dgbp {

extern std::string answer;
extern int asked;

} // namespace dgbp

#endif
