/*
 * Remembers which kinds of drawing past runs needed and hands them out to be drawn ahead. The
 * constructor plans the usable lines of the file, next() offers the first planned shot not yet
 * met, met() records what was drawn, and save() writes the known set back. Planned shots keep the
 * file's order, while saved ones come out in the sorted order of the set.
 */
#include "engine/render/warm_up.hpp"

#include <array>
#include <sstream>

#include "engine/resources/file_text.hpp"
#include "engine/resources/saved_file.hpp"

namespace engine {
namespace {

// Far more than the few dozen lines there can be.
constexpr std::uintmax_t MAX_FILE_BYTES = 64 * 1024;

// The positions in both tables must follow the order of the Target and Shader enums, since the
// indices are cast to them and back.
constexpr std::array<const char*, 3> TARGETS{"shadow", "window", "glow"};
constexpr std::array<const char*, 3> SHADERS{"plain", "matte", "sphere"};

template <size_t N>
std::optional<int> index_in(const std::array<const char*, N>& names, const std::string& word) {
  for (size_t i = 0; i < N; ++i)
    if (word == names[i]) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<bool> either(const std::string& word, const char* no, const char* yes) {
  if (word == no) return false;
  if (word == yes) return true;
  return std::nullopt;
}

}  // namespace

WarmUp::WarmUp(bool matte_shader, bool sphere_shader, std::filesystem::path file)
    : _matte(matte_shader), _sphere(sphere_shader), _file(std::move(file)) {
  if (_file.empty()) return;
  const FileText read = FileText::read(_file, MAX_FILE_BYTES);
  if (read.status != FileText::OK) return;
  std::istringstream lines(read.text);
  for (std::string line; std::getline(lines, line);) {
    const std::optional<Shot> shot = shot_of(line);
    // The insertion into _known comes last, so only drawable shots enter it, and a repeated line
    // is planned once.
    if (shot && can_draw(*shot) && _known.insert(*shot).second) _planned.push_back(*shot);
  }
}

bool WarmUp::can_draw(const Shot& s) const {
  if (s.shader == Shader::MATTE && !_matte) return false;
  // Spheres have no bones to follow, so a skinned one is refused.
  if (s.shader == Shader::SPHERE && (!_sphere || s.skinned)) return false;
  // The shadow pass samples nothing and never blends; only what is opaque glows.
  if (s.target == Target::SHADOW && (s.textured || s.transparent)) return false;
  return !(s.target == Target::GLOW && s.transparent);
}

// The first insertion into _met lets repeated calls return early. Shots this renderer cannot draw
// stay out of _known and so out of the file; a drawable one the file lacked makes save() write.
void WarmUp::met(const Shot& shot) {
  if (!_met.insert(shot).second || !can_draw(shot)) return;
  if (_known.insert(shot).second) _learned = true;
}

// Nothing is advanced here: the same shot comes back until it is passed to met(), so the caller
// must report each warm-up draw.
std::optional<WarmUp::Shot> WarmUp::next() const {
  for (const Shot& shot : _planned)
    if (!_met.count(shot)) return shot;
  return std::nullopt;
}

bool WarmUp::save() const {
  // Without a file the answer is false; with one but nothing learned it is true, and the file is
  // left alone.
  if (_file.empty() || !_learned) return !_file.empty();
  std::string text;
  for (const Shot& shot : _known) text += text_of(shot) + "\n";
  // Through a link, only over a file of shots.
  const auto is_ours = [](std::string_view bytes) {
    std::istringstream lines{std::string(bytes)};
    for (std::string line; std::getline(lines, line);)
      if (!shot_of(line)) return false;
    return true;
  };
  return static_cast<bool>(SavedFile(_file, SavedFile::LOCK_WAIT, is_ours).save_bytes(text));
}

std::string WarmUp::text_of(const Shot& s) {
  return std::string(TARGETS[static_cast<size_t>(s.target)]) + " " +
         SHADERS[static_cast<size_t>(s.shader)] + (s.textured ? " textured" : " untextured") +
         (s.transparent ? " transparent" : " opaque") + (s.skinned ? " skinned" : " rigid");
}

// Accepts exactly five words in fixed order, split at any whitespace, so what text_of() writes
// reads back equal. "glow plain untextured opaque" lacks a word and gives nothing, as do a sixth
// word or an unknown one.
std::optional<WarmUp::Shot> WarmUp::shot_of(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string words[5], extra;
  for (std::string& word : words)
    if (!(in >> word)) return std::nullopt;
  if (in >> extra) return std::nullopt;
  const auto target = index_in(TARGETS, words[0]);
  const auto shader = index_in(SHADERS, words[1]);
  const auto textured = either(words[2], "untextured", "textured");
  const auto transparent = either(words[3], "opaque", "transparent");
  const auto skinned = either(words[4], "rigid", "skinned");
  if (!target || !shader || !textured || !transparent || !skinned) return std::nullopt;
  return Shot{static_cast<Target>(*target), static_cast<Shader>(*shader), *textured,
              *transparent, *skinned};
}

}  // namespace engine
