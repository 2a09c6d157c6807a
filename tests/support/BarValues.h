#pragma once
// The values a report window's progress bar took while its report was prepared
// (in the order the bar signalled them), checked as a bar that follows the rows:
// from 0 up to 100, never back, through many values on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

inline void expectBarRoseRowByRow(const std::vector<int>& bar)
{
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.back(), 100);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    std::set<int> between;
    for (int v : bar)
        if (v > 0 && v < 100)
            between.insert(v);
    EXPECT_GT(between.size(), 50u) << "the bar moved row by row";
}

// The same for a bar that counts the rows: one step per row, back to 0 once past
// 100, so it stays within 0..100 and climbs between its wraps.
inline void expectBarCountedRowByRow(const std::vector<int>& bar)
{
    ASSERT_FALSE(bar.empty());
    std::set<int> between;
    for (size_t i = 0; i < bar.size(); ++i) {
        EXPECT_TRUE(bar[i] >= 0 && bar[i] <= 100) << bar[i];
        if (i > 0 && bar[i] < bar[i - 1])
            EXPECT_GE(bar[i - 1] - bar[i], 50) << "a counter only goes back when it wraps";
        if (bar[i] > 0 && bar[i] < 100)
            between.insert(bar[i]);
    }
    EXPECT_GT(between.size(), 50u) << "the bar moved row by row";
}
