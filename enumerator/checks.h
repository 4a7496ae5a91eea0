// Checks before the search of the enumerator.
#pragma once

// 1: the search is to run; 2: the calculation is over.
int precheck();
