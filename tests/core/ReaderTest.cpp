#include <gtest/gtest.h>
TEST(Reader, Placeholder) { SUCCEED(); }
