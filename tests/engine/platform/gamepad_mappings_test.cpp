#include "engine/platform/gamepad_mappings.hpp"

#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.hpp"

namespace {

using engine::GamepadMappings;

// SDL's mapping for a made-up controller, or empty.
std::string mapping_of(const char* guid) {
  char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
  std::string text = m ? m : "";
  SDL_free(m);
  return text;
}

constexpr const char* DATA_PAD = "03000000d0d00000d0d0000000000000";
constexpr const char* VARIABLE_PAD = "03000000e0e00000e0e0000000000000";
constexpr const char* OTHER_OS_PAD = "03000000f0f00000f0f0000000000000";

TEST(GamepadMappings, TheDataFolderFirstThenTheVariable) {
  EXPECT_EQ(
      GamepadMappings::sources("/data", "/elsewhere/db.txt"),
      (std::vector<std::filesystem::path>{"/data/gamecontrollerdb.txt", "/elsewhere/db.txt"}));
  EXPECT_EQ(GamepadMappings::sources("/data", nullptr),
            std::vector<std::filesystem::path>{"/data/gamecontrollerdb.txt"});
  EXPECT_EQ(GamepadMappings::sources("/data", ""),
            std::vector<std::filesystem::path>{"/data/gamecontrollerdb.txt"});
}

// A pad SDL does not know is mapped from either place; comments, blank lines and other
// systems' lines are passed over, and a line that is no mapping is said and skipped.
TEST(GamepadMappings, ReadFromTheDataFolderAndFromTheVariablesFile) {
  test_support::TempDir data, elsewhere;
  data.write(GamepadMappings::FILE_NAME,
             "# mappings of my own\n\n" + std::string(DATA_PAD) +
                 ",Data Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\r\n" + OTHER_OS_PAD +
                 ",Other Pad,a:b0,platform:Windows,\n" + "this is not a mapping\n");
  const auto variable_file = elsewhere.write(
      "pads.txt", std::string(VARIABLE_PAD) + ",Variable Pad,a:b1,b:b0,platform:Linux,\n");
  ::setenv(GamepadMappings::FILE_VARIABLE, variable_file.c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(GamepadMappings::load_all(data.path()), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv(GamepadMappings::FILE_VARIABLE);
  EXPECT_NE(mapping_of(DATA_PAD).find("Data Pad"), std::string::npos);
  EXPECT_NE(mapping_of(VARIABLE_PAD).find("Variable Pad"), std::string::npos);
  EXPECT_EQ(mapping_of(OTHER_OS_PAD), "");
  EXPECT_NE(err.find("line 5"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

  // No file at all is the usual case and no error.
  testing::internal::CaptureStderr();
  EXPECT_EQ(GamepadMappings::load_all(elsewhere.path()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
