// Runs every transcript of a directory against the real program binary.
#include "transcript.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> transcripts() { return case_files(TRANSCRIPT_DIR); }

class TranscriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TranscriptTest, OutputAndStatusMatch) {
  const Fragments fragments = load_fragments({FRAGMENT_FILES});
  const Transcript t = load_transcript(GetParam(), fragments);
  // A status still at -1 means the case file had no status line, so there is nothing to compare
  // the exit status against.
  ASSERT_GE(t.status, 0) << "the case gives no status";
  const RunResult run = run_program(PROGRAM_PATH, t.input);
  EXPECT_EQ(first_difference(t.expected, run.output), "");
  EXPECT_EQ(run.status, t.status);
}

std::string case_name(const ::testing::TestParamInfo<std::string>& info) {
  // Keeps the part after the last slash and drops its final five characters, so dir/ab-c.abcd
  // becomes ab-c, then ab_c below.
  std::string name = info.param.substr(info.param.find_last_of('/') + 1);
  name = name.substr(0, name.size() - 5);
  for (char& c : name) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// Lets an empty case directory pass instead of failing for an uninstantiated suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TranscriptTest);
INSTANTIATE_TEST_SUITE_P(Cases, TranscriptTest, ::testing::ValuesIn(transcripts()), case_name);

}  // namespace
