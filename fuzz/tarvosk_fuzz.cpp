// Fuzz target: one calculation of the enumerator fed arbitrary bytes as its
// input, in a language chosen by the first byte.
#include "catalogue.h"
#include "dialogue.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fill_catalogue(1 + data[0] % kLanguages);
  begin_run(data + 1, size - 1);
  try {
    run_calculation();
  } catch (const StopRun&) {
  }
  end_run();
  return 0;
}
