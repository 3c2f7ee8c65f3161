/*
 * Exercises loading and saving of a settings file on a real file system: damaged files, links,
 * leftovers, a full disk, locks and competing processes. A save is given either a whole ConfigFile
 * or a function that changes what is on disk at that moment. The tests look at the result, at the
 * exact message on stderr and at the names left in the folder, since a save must leave no
 * temporary file behind and must keep unreadable content under a "stats.cfg.bad-" name. Links are
 * followed only to content of the expected kind.
 */
#include "engine/resources/saved_file.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "support/files.hpp"

using engine::ConfigFile;
using engine::SavedFile;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own with no file in it yet. The members build on one another in
// the order of their declaration, folder, then path, then file, so that order must stay.
class SavedFileTest : public ::testing::Test {
 protected:
  // Every name in the folder but the file's own, "stats.cfg".
  static std::vector<std::string> others(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "stats.cfg") names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted to compare with fixed
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The smallest config that can be told apart: counter(7) is written as "[s]\nn = 7\n", so one
  // number shows which save won.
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
  // Having no path is a failed save, told by the result alone; the capture below must be empty.
  EXPECT_FALSE(SavedFile({}).save(counter(1)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SavedFileTest, AFileThatCannotBeReadIsMovedAsideWithOneLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  // In the first case a valid n = 412 comes before the bad line, yet the load must give nothing at
  // all. The second has its length, 10, spelled out because it ends in two NUL bytes. The third
  // would read well as a section and a comment, so only its size, 4 bytes past the cap, can be the
  // reason.
  const Case cases[] = {
      {"bad line", "[s]\nn = 412\nnot a setting\n", "(line 3: expected '=' after a key)"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "(line 1: expected a key)"},
      {"over the size cap", "[s]\n" + std::string(ConfigFile::MAX_FILE_BYTES, '#'),
       "(larger than 1048576 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file kept by the previous case; otherwise two would be found below where one is
    // expected.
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
    // Compared whole, so a second line or any extra output fails the test.
    EXPECT_EQ(said, "dodgeroom: cannot read " + path.string() + " " + c.reason + "; moved it to " +
                        (dir / aside[0]).string() + " and starting afresh\n");

    // The name is free again, so a save works at once, and the copy kept aside must not change.
    ASSERT_TRUE(file.save(counter(1)));
    EXPECT_EQ(file.load().get_integer("s", "n", 0), 1);
    EXPECT_EQ(test_support::read_file(dir / aside[0]), c.text);
  }
}

TEST_F(SavedFileTest, ASaveFindingADamagedFileKeepsItAsideToo) {
  test_support::write_file(path, "[s]\nn = \n");
  testing::internal::CaptureStderr();
  // The function is handed what the save read from disk. Here that is an empty config, because the
  // damaged file has already been given up.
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
  // One from the save above and three from the loop.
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
  // The folder must survive the save too, and the listing below shows that no copy or temporary
  // file appeared beside it.
  EXPECT_FALSE(file.save(counter(1)));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(others(dir), std::vector<std::string>{"not_a_dir"});

  // A save replaces the whole of an existing file and keeps its permissions.
  fs::remove(path);
  // Far longer than the new text, so any bytes left over from the old content would show. It is
  // all one comment, so it reads as a valid, empty config and is not moved aside.
  test_support::write_file(path, std::string(4096, '#'));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(file.save(counter(1)));
  EXPECT_EQ(test_support::read_file(path), "[s]\nn = 1\n");
  // Read and write for the owner alone: a newly made file put in place of the old one must take
  // over its mode.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SavedFileTest, ASaveRemovesTheTemporaryFilesOfKilledSavesOnly) {
  for (const char* name : {"stats.cfg.tmp-a1B2c3", "stats.cfg.tmp-ZZZZZZ"})
    test_support::write_file(dir / name, "[s]\nn = ");
  // Near misses that must stay. A leftover is recognised by the file's own name, ".tmp-" and
  // exactly six characters: "notes" has five, "a1B2c3d" has seven, and the others have another
  // name or another suffix.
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
  // Reads 3 through the link and writes 4, so both directions follow it to the same target.
  ASSERT_TRUE(file.save([](ConfigFile& on_disk) {
    on_disk.set_value("s", "n", on_disk.get_integer("s", "n", 0) + 1);
  }));
  // Replacing the file by renaming over the link would turn it into a regular file and leave the
  // target stale.
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(test_support::read_file(elsewhere), "[s]\nn = 4\n");
  EXPECT_EQ(file.load().get_integer("s", "n", 0), 4);
  // The target's folder is checked as well, since that is where a leftover of these saves could
  // stay unnoticed.
  EXPECT_EQ(others(elsewhere.parent_path()), std::vector<std::string>{"real.cfg"});

  // An empty target is taken too.
  test_support::write_file(elsewhere, "");
  ASSERT_TRUE(file.save(counter(5)));
  EXPECT_EQ(test_support::read_file(elsewhere), "[s]\nn = 5\n");

  // Bytes of another format take the same way, over a file of their own kind.
  const auto is_recording = [](std::string_view bytes) { return bytes.starts_with("REC"); };
  // The third argument decides from the target's bytes whether the link may be followed. "REC old"
  // is not valid config text, so the save below depends on this check.
  const SavedFile recording{path, SavedFile::LOCK_WAIT, is_recording};
  test_support::write_file(elsewhere, "REC old");
  // The last byte, 0xFF, can never occur in UTF-8, so the bytes must go out as they are.
  ASSERT_TRUE(recording.save_bytes("REC new\xff"));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(test_support::read_file(elsewhere), "REC new\xff");
  EXPECT_EQ(others(elsewhere.parent_path()), std::vector<std::string>{"real.cfg"});
}

TEST_F(SavedFileTest, ALinkToWhatIsNotOursIsMovedAsideAndItsTargetLeftUntouched) {
  const fs::path outside = temp.make_dir("outside");
  const std::string foreign = "root:x:0:0:root:/root:/bin/bash\n";
  struct Case {
    const char* name;
    fs::path target;  // where the link at stats.cfg points
    // The reason given in brackets in the message.
    std::string why;
  };
  // A damaged config counts as foreign when reached through a link: the link is moved, not the
  // target, unlike a damaged file standing at the path itself. In the last case stats.cfg points
  // to loop and loop points back to stats.cfg.
  const Case cases[] = {
      {"another program's file", outside / "passwd", "a file the game did not write"},
      {"a damaged file of ours", outside / "damaged.cfg", "a file the game did not write"},
      {"a folder", outside / "folder", "a folder"},
      {"a device", "/dev/null", "not a file"},
      {"a loop of links", dir / "loop", "a loop of links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a link removes just the link, so the targets are not touched here. The outside
    // folder is spared because it was made once, before the loop, and only its content is made
    // anew.
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path() != outside) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(outside)) fs::remove_all(entry.path());
    test_support::write_file(outside / "passwd", foreign);
    test_support::write_file(outside / "damaged.cfg", "[s]\nn = \n");
    fs::create_directories(outside / "folder");
    // Made for every case, though only the last one points to it, so it also turns up among the
    // names listed later.
    fs::create_symlink("stats.cfg", dir / "loop");
    fs::create_symlink(c.target, path);

    // Whichever call comes first must move the link aside. Loading first leaves nothing for the
    // save to report, and saving alone must do and say the same by itself.
    for (const bool load_first : {true, false}) {
      SCOPED_TRACE(load_first ? "load, then save" : "save alone");
      if (!load_first) {
        // Takes away the regular file and the link kept by the first round, then sets the same
        // link again, so both rounds start alike.
        fs::remove(path);
        for (const auto& entry : fs::directory_iterator(dir))
          if (entry.path().filename().string().starts_with("stats.cfg.bad-")) fs::remove(entry.path());
        fs::create_symlink(c.target, path);
      }
      const SavedFile fresh{path};
      testing::internal::CaptureStderr();
      if (load_first) {
        EXPECT_TRUE(fresh.load().sections().empty());
      }
      ASSERT_TRUE(fresh.save(counter(1)));
      const std::string said = testing::internal::GetCapturedStderr();

      // The link alone went aside; a regular file of ours stands in its place.
      EXPECT_FALSE(fs::is_symlink(path));
      EXPECT_EQ(test_support::read_file(path), "[s]\nn = 1\n");
      std::vector<std::string> aside;
      // Filtered by prefix, because the loop link is in this folder too.
      for (const std::string& name : others(dir))
        if (name.starts_with("stats.cfg.bad-")) aside.push_back(name);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(fs::is_symlink(dir / aside[0]));
      // The link keeps its stored target unchanged, so the user can still see where it led.
      EXPECT_EQ(fs::read_symlink(dir / aside[0]), c.target);
      // A loop has no final target to name, so the message says "itself" there.
      EXPECT_EQ(said, "dodgeroom: the link " + path.string() + " leads to " +
                          (c.target == dir / "loop" ? std::string("itself") : c.target.string()) +
                          ", which is not one of the game's files (" + c.why + "); moved it to " +
                          (dir / aside[0]).string() + " and starting afresh\n");
      EXPECT_EQ(test_support::read_file(outside / "passwd"), foreign);
      EXPECT_EQ(test_support::read_file(outside / "damaged.cfg"), "[s]\nn = \n");
      EXPECT_TRUE(fs::is_directory(outside / "folder"));
      EXPECT_TRUE(fs::is_empty(outside / "folder"));
      // The three things made above and no more: no temporary or kept file was written beside the
      // targets.
      EXPECT_EQ(others(outside).size(), 3u);
    }
  }
}

// Runs as root only: a tmpfs of a few blocks is the one honest full disk.
TEST_F(SavedFileTest, ASaveOnAFullDiskLeavesTheOldFileWholeAndNothingElse) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path disk = temp.make_dir("disk");
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const SavedFile small{disk / "stats.cfg"};
  // Saved while there is still room, to have an old version that the failed save must preserve.
  ASSERT_TRUE(small.save(counter(1)));
  {
    // Every block left taken.
    std::ofstream filler(disk / "filler", std::ios::binary);
    // Up to 64 blocks of 4096 bytes, 256 KiB, are offered to a 16 KiB disk; the stream's failure
    // ends the loop early. Leaving the scope closes the file before the save is tried.
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size());
  }
  // About 5 KB of text, more than one 4096-byte block, where the old content was a single short
  // entry.
  ConfigFile large;
  for (int i = 0; i < 400; ++i) large.set_value("s", "key" + std::to_string(i), int64_t{i});

  testing::internal::CaptureStderr();
  const engine::SaveResult saved = small.save(large);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.failure, "no space left on the disk");
  EXPECT_EQ(said, "dodgeroom: cannot save " + (disk / "stats.cfg").string() +
                      " (no space left on the disk)\n");
  EXPECT_EQ(test_support::read_file(disk / "stats.cfg"), "[s]\nn = 1\n");
  // Lists the disk with stats.cfg included, to show that the old file is there and the unfinished
  // temporary one is gone.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"filler", "stats.cfg"}));

  // A damaged file on the full disk: kept aside, and no empty file is left in its place.
  test_support::write_file(disk / "stats.cfg", "garbage");
  testing::internal::CaptureStderr();
  // Moving a file aside is a rename and needs no room for its content, so it works on a full disk
  // while the save after it fails.
  EXPECT_TRUE(small.load().sections().empty());
  EXPECT_FALSE(small.save(large));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(disk / "stats.cfg"));
  // Detaches the mount even if it is still in use, so that the temporary folder is no longer
  // covered by it when the test ends.
  umount2(disk.c_str(), MNT_DETACH);
}

TEST_F(SavedFileTest, ASaveGivesUpWhileAnotherHoldsTheFileTooLong) {
  ASSERT_TRUE(file.save(counter(1)));
  // A lock taken with flock belongs to this opening of the file, so it also holds off a save that
  // opens the file again in the same process.
  const int held = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  // Waits 30 milliseconds instead of the usual time, to keep the test short.
  const SavedFile impatient{path, std::chrono::milliseconds(30)};
  EXPECT_FALSE(impatient.save(counter(2)));
  // Closing the only descriptor drops the lock, and the same object can then save.
  close(held);
  EXPECT_TRUE(impatient.save(counter(3)));
  EXPECT_EQ(file.load().get_integer("s", "n", 0), 3);
  // The save that gave up must not leave a temporary file either.
  EXPECT_TRUE(others(dir).empty());
}

// Every save reads the number, adds one and writes it back while other processes do the same.
// Without one lock held over the whole step, two of them could read the same number and one
// addition would be lost.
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
          // The result is joined with ok after the call, so a failed save does not skip the ones
          // that follow.
          on_disk.set_value("s", "n", on_disk.get_integer("s", "n", 0) + 1);
        }) && ok;
      // Leaves the child at once, without returning into the test runner or running destructors,
      // so the parent's temporary folder is not cleaned up from here.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // All children must have ended before the total is read; one that crashed or had a failed save
  // is reported here.
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 8 processes with 10 saves each make 80; a smaller number means that changes were overwritten.
  EXPECT_EQ(file.load().get_integer("s", "n", 0), PROCESSES * SAVES);
  EXPECT_TRUE(others(dir).empty());
}
