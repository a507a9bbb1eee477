// The name cache: newest first, renames of the first entry, nothing for unknown ids.
#include "world/name_cache.h"

#include <gtest/gtest.h>

TEST(NameCacheTest, TheLaterNameOfAnIdIsFound) {
  NameCache names;
  names.AddName(7, "Aldric");
  names.AddName(7, "Aldric the Bold");
  names.AddName(8, "Bryn");
  EXPECT_STREQ(names.FindName(7), "Aldric the Bold");
  EXPECT_STREQ(names.FindName(8), "Bryn");
}

TEST(NameCacheTest, ARenameOfAnIdNeverNamedDoesNothing) {
  NameCache names;
  names.RenameName(9, "Ghost");
  EXPECT_EQ(names.FindName(9), nullptr);
  names.AddName(9, "Cara");
  names.RenameName(9, "Cara Stone");
  EXPECT_STREQ(names.FindName(9), "Cara Stone");
}

TEST(NameCacheTest, AMobileReenteringTheViewFindsItsCachedName) {
  NameCache names;
  EXPECT_EQ(names.FindName(12), nullptr);  // first sight: the name must be asked for
  names.AddName(12, std::string_view("Dun\0ne", 6).substr(0, 3));
  EXPECT_STREQ(names.FindName(12), "Dun");  // second sight: no request
}
