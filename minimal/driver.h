// One whole calculation of the minimal-length finder.
#pragma once

int run_minimal_length_calculation();

// Largest length tried: n+1 must stay within the int range.
constexpr long kLargestLength = 2147483646L;
