#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ui/font.hpp"

struct FT_LibraryRec_;

namespace engine {

enum class FontStyle { REGULAR, BOLD };

// The UI's fonts and their shared glyph atlas. The text face is DejaVu Sans from the
// game's fonts folder (the system's copy when that is missing); every style falls back
// to the regular face and then to the colour emoji face for what it lacks.
class FontLibrary {
 public:
  // The folders searched for the font files, in order; assets_dir may be empty.
  static std::vector<std::filesystem::path> default_font_dirs(
      const std::filesystem::path& assets_dir = {});

  explicit FontLibrary(std::vector<std::filesystem::path> search_dirs = default_font_dirs());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  Font& font(FontStyle style = FontStyle::REGULAR);
  GlyphAtlas& atlas() { return _atlas; }

 private:
  void load();
  std::unique_ptr<FontFace> open_first(const char* file_name) const;

  std::vector<std::filesystem::path> _dirs;
  FT_LibraryRec_* _library = nullptr;
  GlyphAtlas _atlas;
  std::vector<std::unique_ptr<FontFace>> _faces;  // before the fonts that point into them
  std::unique_ptr<Font> _regular;
  std::unique_ptr<Font> _bold;
  bool _loaded = false;
};

}  // namespace engine
