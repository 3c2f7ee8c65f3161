// How well the autoplayer plays: every campaign level and endless play at each difficulty,
// each over many seeded rounds on the headless fixed-step game, as fast as the processor
// goes, in parallel worker processes. Prints per round kind the clear rate, the median
// time to clear and the median survival (time until the hit, the clear or the cap).
//
//   build/campaign_bench [--seeds=N] [--jobs=J] [--cap=S] [--only=NAME]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/resources/resources.hpp"
#include "game/arena/arena.hpp"
#include "game/campaign/level_presets.hpp"
#include "game/input_bindings.hpp"
#include "game/scenes/arena_enclosed.hpp"
#include "game/services.hpp"
#include "game/ui/home_screen.hpp"

namespace {

// Plays a grid of round kinds and seeds in forked workers and prints one Markdown table row per
// kind. The parent turns the arguments into rows and forks the workers; each worker plays its
// share of the tasks and sends every result back over one shared pipe. The parent reads until all
// write ends are closed, then collects the exit statuses, and only then prints. Row and seed
// follow from the task number alone, so the number of jobs changes who plays a round, not which
// rounds are played.
constexpr double STEP = 1.0 / 60.0;
// Time the opening aim may take before the round is given up.
constexpr double AIM_ALLOWANCE = 30.0;

struct Row {
  std::string name;
  std::string level_id;  // empty: endless play
  std::string preset;
};

// Crosses the pipe as raw bytes, so it must stay trivially copyable: a string or vector member
// would arrive as a pointer into another process.
struct Result {
  int row = 0;
  int won = 0;
  int capped = 0;
  double survival = 0.0;
  double steps = 0.0;
  double seconds = 0.0;  // of the processor's time
};

std::vector<Row> all_rows() {
  std::vector<Row> rows;
  for (const game::LevelDefinition& level : game::LevelPresets::LEVELS)
    rows.push_back({level.display_name, level.id, level.difficulty_preset_name});
  for (const char* preset : {"Easy", "Medium", "Hard"})
    rows.push_back({std::string("Endless ") + preset, "", preset});
  return rows;
}

// One round of the autoplayer, from the arena's start to its end or the cap.
Result play(const Row& row, uint64_t seed, engine::Resources& resources,
            const std::filesystem::path& data_dir, double cap) {
  const auto started = std::chrono::steady_clock::now();
  engine::SceneTree tree;
  // The data directory, headless flag and seed are set before Services is constructed from this
  // tree, so they are already in place for it.
  tree.os().set_data_dir(data_dir);
  tree.os().set_headless(true);
  tree.os().seed(seed);
  tree.provide<engine::Resources>(&resources);
  game::install_input_bindings(tree.input().map());
  engine::PhysicsWorld physics(tree);
  auto services = std::make_unique<game::Services>(tree);
  game::GameState& state = services->game_state;
  if (row.level_id.empty()) {
    state.campaign_mode = false;
    state.set_room_shape("Classic");
    state.set_room_size("Medium");
    state.set_difficulty_preset(row.preset);
  } else {
    game::HomeScreen::choose_level(state, row.level_id);
  }
  game::ArenaSceneOptions options;
  options.hud = false;
  options.overview_camera = false;
  options.autoplay = true;
  tree.set_current_scene(game::make_arena(tree, options), game::ARENA_SCENE_NAME);
  Result result;
  // Survival time need not advance on every step, so the steps are bounded as well: a cap of 600 s
  // allows about (600 + 30) * 60 = 37800 of them.
  const auto limit = static_cast<long>((cap + AIM_ALLOWANCE) / STEP);
  long steps = 0;
  while (!state.is_round_over() && state.survival_time < cap && steps < limit) {
    tree.frame(STEP);
    ++steps;
  }
  result.won = state.phase == game::Phase::WON;
  // Also set when the step limit ended the loop before the survival time reached the cap.
  result.capped = !state.is_round_over();
  result.survival = state.survival_time;
  result.steps = static_cast<double>(steps);
  // The scene goes first, while the services and the physics world still exist. Both teardowns
  // count towards the seconds taken below.
  tree.set_current_scene(nullptr);
  services.reset();
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

// Takes its own copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 1, 2, 4, 10 gives 3.
double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// True only if the key matches and the whole rest is a number: "--seeds=" and "--seeds=12x" both
// fail. A failed parse may already have overwritten out, which does no harm here because main()
// then exits.
bool number_arg(std::string_view arg, std::string_view key, long& out) {
  if (!arg.starts_with(key)) return false;
  char* end = nullptr;
  const std::string value(arg.substr(key.size()));
  out = std::strtol(value.c_str(), &end, 10);
  return end && *end == '\0' && !value.empty();
}

}  // namespace

int main(int argc, char** argv) {
  long seeds = 100;
  long jobs = 4;
  long cap = 600;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (number_arg(arg, "--seeds=", seeds) || number_arg(arg, "--jobs=", jobs) ||
        number_arg(arg, "--cap=", cap))
      continue;
    if (arg.starts_with("--only=")) {
      only = std::string(arg.substr(7));
      continue;
    }
    std::fprintf(stderr, "campaign_bench: unknown argument %s\n", argv[i]);
    return 2;
  }
  if (seeds < 1 || jobs < 1 || cap < 1) {
    std::fputs("campaign_bench: --seeds, --jobs and --cap take whole numbers from 1\n", stderr);
    return 2;
  }
  std::vector<Row> rows = all_rows();
  // An empty "--only=" leaves the list unfiltered. Otherwise a row stays if either its shown name
  // or its level id matches exactly.
  if (!only.empty())
    std::erase_if(rows, [&](const Row& r) { return r.name != only && r.level_id != only; });
  if (rows.empty()) {
    std::fprintf(stderr, "campaign_bench: no round kind is called %s\n", only.c_str());
    return 2;
  }

  const auto started = std::chrono::steady_clock::now();
  int pipe_ends[2];
  // Made before the first fork so that all workers inherit the same write end.
  if (pipe(pipe_ends) != 0) return 1;
  const long tasks = static_cast<long>(rows.size()) * seeds;
  for (long worker = 0; worker < jobs; ++worker) {
    // The parent goes on to start the next worker. A child runs the rest of the body and leaves
    // through _exit, so it never forks workers of its own.
    if (fork() != 0) continue;
    close(pipe_ends[0]);
    // The rounds' hit lines would drown the table.
    if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dodgeroom-bench-XXXXXX").string();
    // mkdtemp fills in the pattern in place. Each worker gets a directory of its own, shared only
    // by the rounds it plays one after another.
    const std::filesystem::path dir = mkdtemp(pattern.data());
    engine::Resources resources{engine::Resources::find_root({})};
    // Tasks are dealt out in strides: with 4 jobs, worker 1 takes 1, 5, 9 and so on. With 10 rows,
    // task 23 is row 3 with seed 3; seeds start at 1.
    for (long task = worker; task < tasks; task += jobs) {
      Result r = play(rows[task % rows.size()], static_cast<uint64_t>(task / rows.size() + 1),
                      resources, dir, static_cast<double>(cap));
      r.row = static_cast<int>(task % rows.size());
      // A Result is far smaller than PIPE_BUF, so each write is atomic and records from different
      // workers cannot interleave.
      if (write(pipe_ends[1], &r, sizeof r) != sizeof r) _exit(1);
    }
    std::filesystem::remove_all(dir);
    // Skips the static destructors and exit handlers inherited from the parent.
    _exit(0);
  }
  // The parent must drop its own write end, or the read loop below would never see end of file.
  // Reading comes before waiting because workers block once the pipe is full.
  close(pipe_ends[1]);
  std::vector<std::vector<Result>> by_row(rows.size());
  Result r;
  while (read(pipe_ends[0], &r, sizeof r) == sizeof r) by_row[r.row].push_back(r);
  // One worker that was killed or exited with an error makes the whole run return 1, though the
  // table is still printed from the results that arrived.
  int status = 0;
  bool failed = false;
  while (wait(&status) > 0) failed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;

  std::printf(
      "| round | room, difficulty | clear rate | median time to clear | median survival | capped "
      "|\n");
  std::printf("|---|---|---|---|---|---|\n");
  double steps = 0.0;
  double seconds = 0.0;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<double> clears;
    std::vector<double> survivals;
    int capped = 0;
    for (const Result& x : by_row[i]) {
      // For a cleared round the survival time is the time to clear. Capped and lost rounds count
      // only in the survival median.
      if (x.won) clears.push_back(x.survival);
      survivals.push_back(x.survival);
      capped += x.capped;
      steps += x.steps;
      seconds += x.seconds;
    }
    // Matches the room play() sets up for endless rows.
    std::string room = "Classic Medium";
    if (const auto level = game::LevelPresets::get_level(rows[i].level_id))
      room = level->room_shape_name + " " + level->room_size_name;
    // At least 1, so a row without results prints 0 % instead of dividing by zero.
    const double n = static_cast<double>(std::max<size_t>(by_row[i].size(), 1));
    const std::string clear_time =
        clears.empty() ? "-" : std::to_string(median(clears)).substr(0, 5) + " s";
    std::printf("| %s | %s, %s | %.0f %% | %s | %.1f s | %d |\n", rows[i].name.c_str(),
                room.c_str(), rows[i].preset.c_str(), 100.0 * clears.size() / n, clear_time.c_str(),
                median(survivals), capped);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "\n%ld seeds per row, cap %ld s of play; %.0f steps in %.1f s of the workers' time "
      "(%.1f us a step), %.1f s on the clock with %ld workers\n",
      seeds, cap, steps, seconds, seconds / std::max(steps, 1.0) * 1e6, wall, jobs);
  return failed ? 1 : 0;
}
