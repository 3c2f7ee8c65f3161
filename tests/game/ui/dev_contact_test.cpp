/*
 * Checks the contact credit from its settings file to the link a press opens. load_settings()
 * reads contact.cfg and falls back to defaults value by value, chat_link() builds a link or gives
 * none, and the button hands a link to the system's opener. The link and settings tests call those
 * functions directly; the screen tests go through place(), which writes the file, provides the
 * resources and sets a new scene before a click is sent. The opener is replaced by one that
 * records, so no browser starts.
 */
#include "game/ui/dev_contact.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/panel.hpp"
#include "support/screen_fixture.hpp"

using game::DevContact;

namespace {

TEST(DevContactLink, TheNumberIsUsedOnlyWhenItIsDigitsAlone) {
  struct Case {
    const char* number;
    const char* format;
    const char* expected;  // null: no link
  } cases[] = {
      {"4915112345678", "https://chat.example.com/%s", "https://chat.example.com/4915112345678"},
      {"12", "https://chat.example/send?phone=%s&text=hi",
       "https://chat.example/send?phone=12&text=hi"},
      {"", "https://chat.example.com/%s", nullptr},
      {"+4915112345678", "https://chat.example.com/%s", nullptr},
      {"49 151 123", "https://chat.example.com/%s", nullptr},
      {"49151;rm -rf ~", "https://chat.example.com/%s", nullptr},
      {"\xD9\xA1\xD9\xA2", "https://chat.example.com/%s", nullptr},  // digits of another script
      // The format must be a web link with exactly one place for the number.
      {"4915", "https://chat.example.com/", nullptr},
      {"4915", "https://chat.example.com/%s/%s", nullptr},
      {"4915", "https://chat.example.com/%d%s", nullptr},
      {"4915", "file:///etc/%s", nullptr},
      {"4915", "javascript:%s", nullptr},
  };
  for (const Case& c : cases) {
    // Filled in by hand, so the link rules are tested without a settings file.
    DevContact::Settings s;
    s.contact_number = c.number;
    s.contact_link_format = c.format;
    const auto link = s.chat_link();
    if (c.expected) {
      // value_or keeps a missing link a readable failure instead of a read of an empty optional.
      EXPECT_EQ(link.value_or("<none>"), c.expected) << c.number << " " << c.format;
    } else {
      // The streamed message is evaluated only when the check fails, which is when link holds a
      // value, so *link is not read while empty.
      EXPECT_FALSE(link.has_value()) << c.number << " " << c.format << " gave " << *link;
    }
  }
}

class DevContactSettingsTest : public ::testing::Test {
 protected:
  test_support::TempDir dir;
  // Built from dir.path(), so dir has to be declared above it: members are initialised in the
  // order of their declaration.
  engine::Resources resources{dir.path()};
  void write(const std::string& text) { test_support::write_file(dir.path() / "contact.cfg", text); }
};

TEST_F(DevContactSettingsTest, TheFileGivesTheValuesAndAnythingMissingKeepsTheDefault) {
  // Without resources there is no file to look for, and the defaults come back.
  EXPECT_EQ(DevContact::load_settings(nullptr).display_name, "Dodge Room team");
  const DevContact::Settings none = DevContact::load_settings(&resources);
  EXPECT_EQ(none.display_name, "Dodge Room team");
  EXPECT_EQ(none.contact_number, "");
  EXPECT_EQ(none.contact_link_format, "https://chat.example.com/%s");

  write("[contact]\ndisplay_name = \"Ada\"\ncontact_number = \"4930123\"\n");
  // The file leaves out the link format, so two values come from it and the third stays at its
  // default.
  const DevContact::Settings some = DevContact::load_settings(&resources);
  EXPECT_EQ(some.display_name, "Ada");
  EXPECT_EQ(some.contact_number, "4930123");
  EXPECT_EQ(some.contact_link_format, "https://chat.example.com/%s");

  // A number written as a number is not text: it is ignored like any wrong type.
  for (const char* bad : {"[contact]\ncontact_number = 4930123\n", "not toml [[[", "\x89PNG\r\n"}) {
    // Each text replaces the file that held 4930123, so an empty number also shows that nothing is
    // kept from the earlier load.
    write(bad);
    EXPECT_EQ(DevContact::load_settings(&resources).contact_number, "") << bad;
  }
}

TEST(DevContactShippedSettings, ThePackagedFileHoldsNeutralPlaceholders) {
  // The game's own asset folder, found as the game finds it.
  engine::Resources resources{engine::Resources::find_root("")};
  const DevContact::Settings s = DevContact::load_settings(&resources);
  EXPECT_EQ(s.display_name, "Dodge Room team");
  EXPECT_EQ(s.contact_number, "");
  EXPECT_FALSE(s.chat_link().has_value());
}

class DevContactTest : public test_support::ScreenFixture {
 protected:
  DevContactTest() {
    // Keeps the links in the order they were opened, for the tests to compare.
    tree.os().set_link_opener([this](const std::string& link) { opened.push_back(link); });
  }
  // Returns a pointer the tree owns: the next call replaces the scene, and the contact placed
  // before must not be used after that. The layout is settled at the end because click() needs the
  // button's final place.
  DevContact* place(const std::string& cfg) {
    test_support::write_file(assets.path() / "contact.cfg", cfg);
    tree.provide<engine::Resources>(&disk);
    auto scene = std::make_unique<engine::Node>("Scene");
    other = scene->emplace_child<engine::Button>("Other", "Other");
    other->set_focus_mode(engine::FocusMode::ALL);
    other->set_anchors_and_offsets_preset(engine::LayoutPreset::CENTER, {200, 50});
    auto* contact = scene->emplace_child<DevContact>();
    tree.set_current_scene(std::move(scene));
    ui.ensure_layout();
    return contact;
  }
  test_support::TempDir assets;
  engine::Resources disk{assets.path()};
  engine::Button* other = nullptr;
  std::vector<std::string> opened;
};

TEST_F(DevContactTest, ACreditInTheTopLeftCornerThatNeverTakesFocus) {
  DevContact* contact = place("[contact]\ndisplay_name = \"Ada\"\n");
  EXPECT_EQ(contact->layer(), 100);
  engine::Button* b = contact->button();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text(), "\xF0\x9F\x92\xAC Ada");
  EXPECT_TRUE(b->flat());
  EXPECT_EQ(b->focus_mode(), engine::FocusMode::NONE);
  EXPECT_EQ(b->get_theme_font_size(), 14);
  EXPECT_EQ(b->get_theme_color("font_color"), glm::vec4(1, 1, 1, 0.55f));
  EXPECT_EQ(b->get_theme_color("font_hover_color"), glm::vec4(1, 1, 1, 0.9f));
  EXPECT_EQ(b->global_position(), glm::vec2(8, 8));

  // Another button holds the focus first, so a click that moved the focus would be noticed.
  other->grab_focus();
  click(*b);
  EXPECT_TRUE(other->has_focus());
}

TEST_F(DevContactTest, APressOpensTheChatLinkThroughTheSystemsOpener) {
  DevContact* contact = place(
      "[contact]\ncontact_number = \"4930123\"\ncontact_link_format = "
      "\"https://chat.example.com/%s\"\n");
  click(*contact->button());
  EXPECT_EQ(opened, std::vector<std::string>{"https://chat.example.com/4930123"});
}

TEST_F(DevContactTest, WithoutAUsableNumberAPressOpensNothing) {
  for (const char* number : {"", "+4930123", "49 30"}) {
    DevContact* contact = place(std::string("[contact]\ncontact_number = \"") + number + "\"\n");
    click(*contact->button());
  }
  // The list gathers over the three scenes, so one check at the end covers each number tried.
  EXPECT_TRUE(opened.empty());
}

}  // namespace
