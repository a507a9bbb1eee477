// The filter's word list file: plain lines, comments and line ends, and a damaged file that
// leaves a usable list and a trace line instead of trouble.
#include "files/word_list.h"

#include "files_fixture.h"

namespace {

class WordListTest : public FilesTest {
protected:
  // Looks for a substring, so a test can pin the telling phrase without fixing the whole trace
  // line.
  bool TracedPart(std::string_view part) const {
    for (const std::string& line : platform_.traces)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

std::vector<std::string> Words(const WordList& list) {
  std::vector<std::string> words;
  for (size_t i = 0; i < list.Count(); ++i) words.emplace_back(list.Word(i));
  return words;
}

TEST_F(WordListTest, ReadsOneLowerCaseEntryPerLine) {
  // Seven lines give four entries: the comment, the empty line and the blanks-only line vanish,
  // "\r" is stripped, "sod off" keeps its inner space, and "newt" counts without a closing
  // newline.
  WriteText("words", "# comment\nfrog\r\nToad\n\n   \nsod off\nnewt");
  WordList list;
  ASSERT_TRUE(list.Load("words"));
  EXPECT_EQ(Words(list), (std::vector<std::string>{"frog", "toad", "sod off", "newt"}));
}

TEST_F(WordListTest, DamagedLinesAreSkippedWithATraceLine) {
  struct Case {
    std::string line;
    const char* trace;
  };
  // 32 letters is one more than the limit of 31.
  const Case cases[] = {
      {std::string(32, 'a'), "longer than 31"},
      {std::string("bad\x01word"), "not plain text"},
      {std::string("caf\xE9"), "not plain text"},
  };
  for (const Case& c : cases) {
    // Without this, a trace left by an earlier case could satisfy a later one.
    platform_.traces.clear();
    WordList list;
    // Good words on both sides show that parsing goes on after the damaged line.
    list.Parse("one\n" + c.line + "\ntwo\n");
    EXPECT_EQ(Words(list), (std::vector<std::string>{"one", "two"})) << c.trace;
    EXPECT_TRUE(TracedPart(c.trace)) << c.trace;
  }
}

TEST_F(WordListTest, AListBeyondItsRoomKeepsTheFirstWords) {
  std::string text;
  for (size_t i = 0; i < WordList::kMaxWords + 5; ++i) text += "w" + std::to_string(i) + "\n";
  WordList list;
  list.Parse(text);
  EXPECT_EQ(list.Count(), WordList::kMaxWords);
  EXPECT_EQ(list.Word(0), "w0");
  EXPECT_TRUE(TracedPart("the rest is ignored"));
}

TEST_F(WordListTest, AMissingFileGivesAnEmptyList) {
  WordList list;
  // The earlier word proves that a failed load empties the list instead of keeping old entries.
  list.Parse("old\n");
  EXPECT_FALSE(list.Load("Data/Data05"));
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_TRUE(TracedPart("could not be read"));
}

}  // namespace
