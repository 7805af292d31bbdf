#include "IndexedText.h"

#include <gtest/gtest.h>

namespace qordale {
namespace {

// The index must describe exactly the bytes held, however the text was built.
void ExpectIndexMatches(const IndexedText& text) {
    LineIndex fresh;
    fresh.Extend(text.Bytes());
    ASSERT_EQ(text.Lines().LineCount(), fresh.LineCount());
    EXPECT_EQ(text.Lines().IndexedSize(), text.Bytes().size());
    for (std::size_t i = 0; i < fresh.LineCount(); ++i) {
        EXPECT_EQ(text.Lines().Line(i).begin, fresh.Line(i).begin) << "line " << i;
        EXPECT_EQ(text.Lines().Line(i).end, fresh.Line(i).end) << "line " << i;
    }
}

TEST(IndexedText, IndexFollowsSetAndAppend) {
    IndexedText text;
    EXPECT_TRUE(text.Empty());
    EXPECT_EQ(text.Lines().LineCount(), 1u);
    text.Set("one\r\ntwo\r\n");
    EXPECT_EQ(text.Lines().LineCount(), 3u);
    ExpectIndexMatches(text);
    // A CR LF split between two appends still ends one line.
    text.Append("three\r");
    text.Append("\nfour");
    text.Append("");
    EXPECT_EQ(text.Bytes(), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(text.Lines().LineCount(), 4u);
    ExpectIndexMatches(text);
    text.Set("again");
    EXPECT_EQ(text.Lines().LineCount(), 1u);
    ExpectIndexMatches(text);
    text.Clear();
    EXPECT_TRUE(text.Empty());
    ExpectIndexMatches(text);
}

}  // namespace
}  // namespace qordale
