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
