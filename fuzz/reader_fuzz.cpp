// Fuzz target: the answer reader on arbitrary lines, for every answer kind.
// The first byte chooses the kind (and whether 0 is refused); the rest is the
// input, followed by one line "1", which every kind accepts. Every answer
// returned must be of its kind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "answer_reader.h"
#include "console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  if (size == 0) return 0;
  const int kinds[] = {kAnswerYesNo, kAnswerType, kAnswerParity, kAnswerNatural, kAnswerSigned, kAnswerLanguage};
  const int kind = kinds[data[0] % 6];
  const int nonzero = (data[0] / 6) % 2;
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  const long fuzz_bytes = static_cast<long>(input.size());
  input += "\n1\n";
  std::FILE* in = fmemopen(input.data(), input.size(), "r");
  reader.input = in;
  output_to_stream(sink);
  while (std::ftell(in) <= fuzz_bytes) {
    reader.nonzero_required = kind == kAnswerNatural ? nonzero : 0;
    read_answer(kind, "? ");
    const int c = reader.choice;
    bool valid = true;
    switch (kind) {
      case kAnswerYesNo:
        valid = c == 0 || c == 1;
        break;
      case kAnswerType:
        valid = c == 1 || c == 2;
        break;
      case kAnswerParity:
        valid = c >= 0 && c <= 2;
        break;
      case kAnswerLanguage:
        valid = c >= 1 && c <= 7;
        break;
      case kAnswerNatural:
        valid = NTL::sign(reader.input_value) >= 0 && !(nonzero && NTL::IsZero(reader.input_value));
        break;
      default:
        break;
    }
    if (!valid) std::abort();
    reader.choice = -1;
  }
  reader.nonzero_required = 0;
  reader.input = nullptr;
  std::fclose(in);
  return 0;
}
