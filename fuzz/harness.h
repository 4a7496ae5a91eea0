// Support for the whole-calculation fuzz targets. The calculation reads the
// fuzz bytes as standard input, followed by one line "1", which every
// question accepts. The linker routes the reader, the search steps and the
// sizing of the vectors through the wrappers of harness.cpp, which end the
// run (by throwing StopRun) once the fuzz bytes are used up, after a budget
// of search steps, or at a length beyond a bound, so that no input can make
// a run long.
#pragma once

#include <cstddef>
#include <cstdint>

struct StopRun {};

// Sets the input up for one run; the caller then runs the calculation and
// catches StopRun.
void begin_run(const uint8_t* data, std::size_t size);
void end_run();
