// Replays the committed corpus of every fuzz target, the inputs that once broke a reader
// among them, so that a reader that breaks again fails the ordinary test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fuzz/fuzz_target.hpp"
#include "support/files.hpp"

// FUZZ_TARGET defines these functions in their own sources with no header, so each signature here
// must match the macro's for the link to succeed.
void fuzz_records(const uint8_t* data, size_t size);
void fuzz_progress(const uint8_t* data, size_t size);
void fuzz_contact_settings(const uint8_t* data, size_t size);
void fuzz_replay(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

struct Target {
  const char* name;  // its corpus folder and its source, NAME_fuzz.cpp
  void (*run)(const uint8_t*, size_t);
};

// A new target needs a declaration above, a row here, a source and a corpus folder. The last test
// fails if the row, source or folder is absent.
const Target TARGETS[] = {
    {"records", fuzz_records},
    {"progress", fuzz_progress},
    {"contact_settings", fuzz_contact_settings},
    {"replay", fuzz_replay},
};

const fs::path CORPUS = fs::path(FUZZ_SOURCE_DIR) / "corpus";

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

}  // namespace

TEST_P(FuzzCorpus, EveryInputPassesItsTarget) {
  const fs::path folder = CORPUS / GetParam().name;
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // A broken FUZZ_CHECK aborts the whole program, so the file's name must be set before the run
    // for the message to show it. The pointer belongs to entry and holds for this pass of the
    // loop.
    fuzz::current_input = entry.path().c_str();
    const std::string bytes = test_support::read_file(entry.path());
    GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++inputs;
  }
  // An empty folder would otherwise pass without testing anything.
  EXPECT_GT(inputs, 0);
}

// Names each case after its target, so a name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzCorpus, ::testing::ValuesIn(TARGETS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FuzzCorpusSet, EachTargetHasItsCorpusAndEachCorpusItsTarget) {
  std::set<std::string> named, sources, corpora;
  for (const Target& t : TARGETS) named.insert(t.name);
  for (const auto& entry : fs::directory_iterator(FUZZ_SOURCE_DIR)) {
    const std::string file = entry.path().filename().string();
    // Nine is the length of "_fuzz.cpp": "records_fuzz.cpp" has 16 characters and leaves the 7 of
    // "records".
    if (file.ends_with("_fuzz.cpp")) sources.insert(file.substr(0, file.size() - 9));
  }
  for (const auto& entry : fs::directory_iterator(CORPUS))
    corpora.insert(entry.path().filename().string());
  EXPECT_EQ(sources, named);
  EXPECT_EQ(corpora, named);
}
