// One whole calculation of the enumerator, from the type question to the
// credit line.
#pragma once

int run_calculation();

// Largest n the dialogue accepts: n+1 must stay within the int range.
constexpr long kLargestN = 2147483646L;
