/*
 * Looks for the font files in a list of folders and builds a regular and a bold font over one
 * shared glyph atlas. Nothing is opened until font() is first called; it runs load(), which opens
 * the faces, hands raw pointers to them to both fonts and then keeps the faces in _faces.
 */
#include "engine/ui/font_library.hpp"

#include <ft2build.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include FT_FREETYPE_H

namespace engine {

std::vector<std::filesystem::path> FontLibrary::default_font_dirs(
    const std::filesystem::path& assets_dir) {
  std::vector<std::filesystem::path> dirs;
  if (!assets_dir.empty()) dirs.push_back(assets_dir / "fonts");
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("DODGEROOM_ASSETS"); env && *env)
    dirs.push_back(std::filesystem::path(env) / "fonts");
  // With an error code, read_symlink reports failure instead of throwing, and this folder is
  // skipped.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) dirs.push_back(exe.parent_path() / "assets" / "fonts");
  dirs.push_back("/usr/share/fonts/truetype/dejavu");
  dirs.push_back("/usr/share/fonts/truetype/noto");
  return dirs;
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> search_dirs)
    : _dirs(std::move(search_dirs)) {}

FontLibrary::~FontLibrary() {
  // The fonts point into the faces, and the faces were opened from the library, so they go in that
  // order.
  _regular.reset();
  _bold.reset();
  _faces.clear();
  if (_library) FT_Done_FreeType(_library);
}

std::unique_ptr<FontFace> FontLibrary::open_first(const char* file_name) const {
  for (const auto& dir : _dirs)
    if (auto face = FontFace::open(_library, dir / file_name)) return face;
  return nullptr;
}

void FontLibrary::load() {
  // Set before anything can fail, so missing fonts are searched for and reported once, not on
  // every font() call.
  _loaded = true;
  if (FT_Init_FreeType(&_library) != 0) _library = nullptr;
  auto regular = open_first("DejaVuSans.ttf");
  if (!regular) {
    std::string searched;
    for (const auto& dir : _dirs) searched += (searched.empty() ? "" : ", ") + dir.string();
    std::fprintf(stderr, "dodgeroom: no font DejaVuSans.ttf in %s; texts are not drawn\n",
                 searched.c_str());
  }
  auto bold = open_first("DejaVuSans-Bold.ttf");
  auto emoji = open_first("NotoColorEmoji.ttf");
  std::vector<FontFace*> regular_chain{regular.get(), emoji.get()};
  std::vector<FontFace*> bold_chain{bold.get(), regular.get(), emoji.get()};
  _regular = std::make_unique<Font>(_atlas, regular_chain);
  _bold = std::make_unique<Font>(_atlas, bold_chain);
  // Moving a unique_ptr leaves the face where it is, so the raw pointers in the chains above stay
  // good.
  for (auto* f : {&regular, &bold, &emoji})
    if (*f) _faces.push_back(std::move(*f));
}

Font& FontLibrary::font(FontStyle style) {
  if (!_loaded) load();
  return style == FontStyle::BOLD ? *_bold : *_regular;
}

}  // namespace engine
