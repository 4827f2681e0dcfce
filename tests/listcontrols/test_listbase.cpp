// The large base the list tests share. ctest runs this test before the others, alone with
// its weight: written beside a busy suite, the base once held its first user for minutes.
#include "listbase.h"

#include "outside/library/documentlist.h"

#include <gtest/gtest.h>

TEST(ListBase, TheLargeBaseIsWritten) {
    EXPECT_EQ(listbase::articles()->Count(), 100000);
}
