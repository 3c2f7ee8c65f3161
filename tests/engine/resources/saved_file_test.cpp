#include "engine/resources/saved_file.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "support/files.hpp"

using engine::ConfigFile;
using engine::SavedFile;
namespace fs = std::filesystem;

namespace {

class SavedFileTest : public ::testing::Test {
 protected:
  // Every name in the folder but the file's own, "stats.cfg".
  static std::vector<std::string> others(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "stats.cfg") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static ConfigFile counter(int64_t n) {
    ConfigFile cfg;
    cfg.set_value("s", "n", n);
    return cfg;
  }

  test_support::TempDir temp;
  const fs::path dir = temp.path();
  const fs::path path = dir / "stats.cfg";
  const SavedFile file{path};
};

}  // namespace

TEST_F(SavedFileTest, SaveAndLoadGiveBackTheContentAndLeaveOnlyTheFile) {
  const SavedFile nested{dir / "sub" / "stats.cfg"};  // the folder is made on save
  ASSERT_TRUE(nested.save(counter(7)));
  EXPECT_EQ(nested.load().to_text(), counter(7).to_text());
  EXPECT_EQ(test_support::read_file(nested.path()), "[s]\nn = 7\n");
  EXPECT_TRUE(others(dir / "sub").empty());

  // No file yet, or no path at all: empty, silently.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(file.load().sections().empty());
  EXPECT_TRUE(SavedFile({}).load().sections().empty());
  EXPECT_FALSE(SavedFile({}).save(counter(1)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SavedFileTest, AFileThatCannotBeReadIsMovedAsideWithOneLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"bad line", "[s]\nn = 412\nnot a setting\n", "(line 3: expected '=' after a key)"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "(line 1: expected a key)"},
      {"over the size cap", "[s]\n" + std::string(ConfigFile::MAX_FILE_BYTES, '#'),
       "(larger than 1048576 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    test_support::write_file(path, c.text);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(file.load().sections().empty());
    const std::string said = testing::internal::GetCapturedStderr();

    const std::vector<std::string> aside = others(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].starts_with("stats.cfg.bad-")) << aside[0];
    EXPECT_EQ(test_support::read_file(dir / aside[0]), c.text);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(said, "dodgeroom: cannot read " + path.string() + " " + c.reason + "; moved it to " +
                        (dir / aside[0]).string() + " and starting afresh\n");

    ASSERT_TRUE(file.save(counter(1)));
    EXPECT_EQ(file.load().get_integer("s", "n", 0), 1);
    EXPECT_EQ(test_support::read_file(dir / aside[0]), c.text);
  }
}

TEST_F(SavedFileTest, ASaveFindingADamagedFileKeepsItAsideToo) {
  test_support::write_file(path, "[s]\nn = \n");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(file.save([](ConfigFile& on_disk) {
    EXPECT_TRUE(on_disk.sections().empty());
    on_disk = counter(2);
  }));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("moved it to"), std::string::npos);
  ASSERT_EQ(others(dir).size(), 1u);
  EXPECT_EQ(test_support::read_file(dir / others(dir)[0]), "[s]\nn = \n");
  EXPECT_EQ(file.load().get_integer("s", "n", 0), 2);

  // Kept files never overwrite each other, even within one second.
  for (int i = 0; i < 3; ++i) {
    test_support::write_file(path, "garbage");
    testing::internal::CaptureStderr();
    file.load();
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(others(dir).size(), 4u);
}

TEST_F(SavedFileTest, WhatCannotBeWrittenFailsAndStaysAsItWas) {
  // The folder is a regular file, so nothing can be created inside it.
  test_support::write_file(dir / "not_a_dir", "plain");
  EXPECT_FALSE(SavedFile(dir / "not_a_dir" / "stats.cfg").save(counter(1)));
  EXPECT_EQ(test_support::read_file(dir / "not_a_dir"), "plain");

  // A folder standing where the file should be is neither read, moved nor replaced.
  fs::create_directories(path);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(file.load().sections().empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dodgeroom: " + path.string() + " is not a file; it is neither read nor saved\n");
  EXPECT_FALSE(file.save(counter(1)));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(others(dir), std::vector<std::string>{"not_a_dir"});

  // A save replaces the whole of an existing file and keeps its permissions.
  fs::remove(path);
  test_support::write_file(path, std::string(4096, '#'));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(file.save(counter(1)));
  EXPECT_EQ(test_support::read_file(path), "[s]\nn = 1\n");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SavedFileTest, ASaveRemovesTheTemporaryFilesOfKilledSavesOnly) {
  for (const char* name : {"stats.cfg.tmp-a1B2c3", "stats.cfg.tmp-ZZZZZZ"})
    test_support::write_file(dir / name, "[s]\nn = ");
  for (const char* name : {"stats.cfg.tmp-notes", "stats.cfg.backup", "other.cfg.tmp-a1B2c3",
                           "stats.cfg.tmp-a1B2c3d"})
    test_support::write_file(dir / name, "keep");
  ASSERT_TRUE(file.save(counter(1)));
  EXPECT_EQ(others(dir), (std::vector<std::string>{"other.cfg.tmp-a1B2c3", "stats.cfg.backup",
                                                   "stats.cfg.tmp-a1B2c3d",
                                                   "stats.cfg.tmp-notes"}));
}

TEST_F(SavedFileTest, ASaveThroughASymbolicLinkWritesToItsTarget) {
  const fs::path elsewhere = temp.make_dir("synced") / "real.cfg";
  fs::create_symlink("synced/real.cfg", path);  // relative to the link's folder
  ASSERT_TRUE(file.save(counter(3)));           // a dangling link: the target is made
  ASSERT_TRUE(file.save([](ConfigFile& on_disk) {
    on_disk.set_value("s", "n", on_disk.get_integer("s", "n", 0) + 1);
  }));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(test_support::read_file(elsewhere), "[s]\nn = 4\n");
  EXPECT_EQ(file.load().get_integer("s", "n", 0), 4);
  EXPECT_EQ(others(elsewhere.parent_path()), std::vector<std::string>{"real.cfg"});

  // Bytes of another format take the same way.
  const std::string recording("\0\x01recorded\xff", 11);
  ASSERT_TRUE(file.save_bytes(recording));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(test_support::read_file(elsewhere), recording);
  EXPECT_EQ(others(elsewhere.parent_path()), std::vector<std::string>{"real.cfg"});
}

TEST_F(SavedFileTest, ASaveGivesUpWhileAnotherHoldsTheFileTooLong) {
  ASSERT_TRUE(file.save(counter(1)));
  const int held = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const SavedFile impatient{path, std::chrono::milliseconds(30)};
  EXPECT_FALSE(impatient.save(counter(2)));
  close(held);
  EXPECT_TRUE(impatient.save(counter(3)));
  EXPECT_EQ(file.load().get_integer("s", "n", 0), 3);
  EXPECT_TRUE(others(dir).empty());
}

TEST_F(SavedFileTest, SavesOfManyProcessesAtOnceEachAddTheirOwnChange) {
  constexpr int PROCESSES = 8;
  constexpr int SAVES = 10;
  std::vector<pid_t> children;
  for (int i = 0; i < PROCESSES; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int s = 0; s < SAVES; ++s)
        ok = file.save([](ConfigFile& on_disk) {
          on_disk.set_value("s", "n", on_disk.get_integer("s", "n", 0) + 1);
        }) && ok;
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(file.load().get_integer("s", "n", 0), PROCESSES * SAVES);
  EXPECT_TRUE(others(dir).empty());
}
