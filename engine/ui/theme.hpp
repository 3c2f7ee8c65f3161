#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/style_box.hpp"

namespace engine {

// Named colours, font sizes, constants and styles, looked up by control type ("Button")
// and then among the defaults of every type (type "").
class Theme {
 public:
  // The game's look: dark translucent panels with rounded corners, light text, a blue
  // accent for what is pressed or focused; sizes that read well from 720p to 1080p.
  static Theme default_theme();

  void set_color(std::string_view type, std::string_view name, glm::vec4 value);
  void set_font_size(std::string_view type, std::string_view name, int value);
  void set_constant(std::string_view type, std::string_view name, float value);
  void set_stylebox(std::string_view type, std::string_view name, const StyleBox& value);

  std::optional<glm::vec4> color(std::string_view type, std::string_view name) const;
  std::optional<int> font_size(std::string_view type, std::string_view name) const;
  std::optional<float> constant(std::string_view type, std::string_view name) const;
  std::optional<StyleBox> stylebox(std::string_view type, std::string_view name) const;

 private:
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;
  template <class T>
  static std::optional<T> find(const Table<T>& table, std::string_view type, std::string_view name);
  static std::string key(std::string_view type, std::string_view name);

  Table<glm::vec4> _colors;
  Table<int> _font_sizes;
  Table<float> _constants;
  Table<StyleBox> _styleboxes;
};

}  // namespace engine
