/*
 * Checks DecimalValue against a table of texts: leading blanks and one sign are accepted, reading
 * stops at the first other character, text without digits gives 0, and results beyond int32_t stay
 * at its ends.
 */
#include "shell/decimal_value.h"

#include <gtest/gtest.h>

#include <climits>

TEST(DecimalValueTest, ReadsTheLeadingSignedDigitsAndStopsAtTheInt32Ends) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"12abc", 12},
      {"-5", -5},
      {"+7", 7},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {" \t\r\n8x", 8},
      {"1 2", 1},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"99999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << '"' << c.text << '"';
}
