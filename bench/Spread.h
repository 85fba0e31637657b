// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The median and the 95th percentile of many timings of the same work: a
// user feels the slow ones, which a mean hides.

#include <algorithm>
#include <cmath>
#include <vector>

struct TSpread {
    double Median { 0 };
    double P95 { 0 };
};

inline TSpread SpreadOf(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t count = samples.size();
    const double median
        = count % 2 == 1 ? samples[count / 2] : (samples[count / 2 - 1] + samples[count / 2]) / 2;
    // The nearest rank: the smallest sample that 95 % of them do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(count)));
    return { median, samples[std::max<std::size_t>(rank, 1) - 1] };
}
