#include "game/ui/overlay_panel.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/stats_panel_ui.hpp"
#include "support/screen_fixture.hpp"

namespace {

using game::find_named;
using game::OverlayPanel;

using Builder = std::unique_ptr<OverlayPanel> (*)(engine::SceneTree&);
template <class T, std::unique_ptr<T> (*make)(engine::SceneTree&)>
std::unique_ptr<OverlayPanel> as_overlay(engine::SceneTree& tree) {
  return make(tree);
}
const Builder OVERLAYS[] = {as_overlay<game::OptionsPanel, &game::make_options_panel>,
                            as_overlay<game::SettingsPanel, &game::make_settings_panel>,
                            as_overlay<game::StatsPanelUI, &game::make_stats_panel>};

class OverlayPanelTest : public test_support::ScreenFixture {
 protected:
  OverlayPanelTest() {
    auto scene = std::make_unique<engine::Node>("Scene");
    for (Builder make : OVERLAYS) {
      overlays.push_back(static_cast<OverlayPanel*>(scene->add_child(make(tree))));
      overlays.back()->back_pressed.connect([this] { ++backs; });
    }
    tree.set_current_scene(std::move(scene));
    frames();
  }
  std::vector<OverlayPanel*> overlays;
  int backs = 0;
};

// Each overlay's names are its own: a lookup from outside finds the overlay but none of
// the three Back buttons, and each overlay finds its own.
TEST_F(OverlayPanelTest, ALookupByNameStaysInItsPanel) {
  engine::Node& scene = *tree.current_scene();
  EXPECT_EQ(find_named<engine::Button>(scene, "BackButton"), nullptr);
  EXPECT_EQ(find_named<OverlayPanel>(scene, "StatsPanel"), overlays[2]);
  for (OverlayPanel* overlay : overlays) {
    auto* back = find_named<engine::Button>(*overlay, "BackButton");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->find_ancestor<OverlayPanel>(), overlay) << overlay->name();
  }
}

// Back, Escape, a controller's B and a press on the backdrop each ask once to go back, in
// every overlay; a press on the panel itself does not. The overlay stays for its host to close.
TEST_F(OverlayPanelTest, EveryWayBackAsksOnce) {
  for (OverlayPanel* overlay : overlays) {
    SCOPED_TRACE(overlay->name());
    backs = 0;
    overlay->open();
    frames();
    ASSERT_TRUE(overlay->visible());
    click(*find_named<engine::Button>(*overlay, "BackButton"));
    tap_key(SDLK_ESCAPE);
    engine::InputEventJoypadButton b_down(engine::JoyButton::B, true);
    tree.input_event(b_down);
    engine::InputEventJoypadButton b_up(engine::JoyButton::B, false);
    tree.input_event(b_up);
    click_at({4, 4});
    EXPECT_EQ(backs, 4);
    click(*find_named<engine::Control>(*overlay, "TitleLabel"));
    EXPECT_EQ(backs, 4);
    EXPECT_TRUE(overlay->visible());
    overlay->close();
  }
}

}  // namespace
