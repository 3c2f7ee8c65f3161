#include "engine/audio/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace engine {
namespace {

// The sound libraries print their own start-up complaints (ALSA's eight lines when there
// is no card); the game says in one line what it means for the player instead.
class QuietStderr {
 public:
  QuietStderr() : _saved(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (_saved >= 0) {
      ::dup2(_saved, STDERR_FILENO);
      ::close(_saved);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int _saved;
};

}  // namespace

// The open mixer. Clips and players hold it, so it closes only after the last of them.
struct SdlAudio::Device {
  ~Device() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // A channel of its own for a long-lived player, kept out of the one-shots' pool.
  int reserve_channel() {
    const int channel = reserved++;
    if (Mix_AllocateChannels(-1) < reserved + FREE_CHANNELS)
      Mix_AllocateChannels(reserved + FREE_CHANNELS);
    Mix_ReserveChannels(reserved);
    return channel;
  }
  // A free channel for a one-shot, with more channels when every one is busy.
  int play_free(Mix_Chunk* chunk) {
    int channel = Mix_PlayChannel(-1, chunk, 0);
    const int count = Mix_AllocateChannels(-1);
    if (channel < 0 && count < MAX_CHANNELS) {
      Mix_AllocateChannels(std::min(count * 2, MAX_CHANNELS));
      channel = Mix_PlayChannel(-1, chunk, 0);
    }
    return channel;
  }

  static constexpr int FREE_CHANNELS = 16;
  static constexpr int MAX_CHANNELS = 256;
  int reserved = 0;
  Player* music_owner = nullptr;  // the player whose stream the mixer plays
  std::vector<Player*> players;   // the live long-lived players
};

namespace {

// A decoded chunk holds the device's own samples: its length follows from their format.
double chunk_length(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return 0.0;
  const int frame_bytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
  return frame_bytes > 0 ? static_cast<double>(chunk->alen) / (frame_bytes * frequency) : 0.0;
}

class SdlClip : public AudioClip {
 public:
  SdlClip(std::string path, Mix_Chunk* chunk, std::shared_ptr<SdlAudio::Device> device)
      : AudioClip(std::move(path), ClipKind::SOUND, chunk_length(chunk)),
        chunk(chunk),
        _device(std::move(device)) {}
  SdlClip(std::string path, Mix_Music* music, std::shared_ptr<SdlAudio::Device> device)
      : AudioClip(std::move(path), ClipKind::STREAM), music(music), _device(std::move(device)) {}
  ~SdlClip() override {
    // Freeing halts whatever still plays it.
    if (chunk) Mix_FreeChunk(chunk);
    if (music) Mix_FreeMusic(music);
  }

  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;

 private:
  std::shared_ptr<SdlAudio::Device> _device;
};

const SdlClip* as_sdl(const std::shared_ptr<AudioClip>& clip) {
  return dynamic_cast<const SdlClip*>(clip.get());
}

int mixer_level(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

class SdlAudio::Player : public AudioPlayer {
 public:
  explicit Player(std::shared_ptr<Device> device)
      : _device(std::move(device)), _channel(_device->reserve_channel()) {
    _device->players.push_back(this);
  }
  ~Player() override {
    halt();
    if (_device->music_owner == this) _device->music_owner = nullptr;
    std::erase(_device->players, this);
  }

  void play(const std::shared_ptr<AudioClip>& clip) override {
    const SdlClip* sdl = as_sdl(clip);
    if (!sdl) return;
    halt();
    _clip = clip;
    if (sdl->music) {
      // The mixer has one stream: taking it over stops the other player, which is no end.
      if (_device->music_owner && _device->music_owner != this)
        _device->music_owner->_playing = false;
      _device->music_owner = this;
      apply_volume();
      _playing = Mix_PlayMusic(sdl->music, 0) == 0;
    } else {
      apply_volume();
      _playing = Mix_PlayChannel(_channel, sdl->chunk, 0) >= 0;
    }
  }
  void stop() override {
    halt();
    _playing = false;
  }
  bool is_playing() const override { return _playing && sounding(); }
  void set_volume(float volume) override {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    apply_volume();
  }
  float volume() const override { return _volume; }

  // Delivers the end of a clip that has run out since the last frame.
  void poll() {
    if (!_playing || sounding()) return;
    _playing = false;
    finished.emit();
  }

 private:
  bool streaming() const { return _clip && as_sdl(_clip)->music; }
  // The mixer's one stream has one level: that of the player that holds it.
  void apply_volume() {
    const int level = mixer_level(_volume);
    if (streaming()) {
      if (_device->music_owner == this) Mix_VolumeMusic(level);
    } else {
      Mix_Volume(_channel, level);
    }
  }
  bool sounding() const {
    if (streaming()) return _device->music_owner == this && Mix_PlayingMusic();
    return Mix_Playing(_channel) != 0;
  }
  void halt() {
    if (!_playing) return;
    if (streaming()) {
      if (_device->music_owner == this) Mix_HaltMusic();
    } else {
      Mix_HaltChannel(_channel);
    }
  }

  std::shared_ptr<Device> _device;
  int _channel;
  std::shared_ptr<AudioClip> _clip;
  bool _playing = false;
  float _volume = 1.0f;
};

std::unique_ptr<SdlAudio> SdlAudio::open() {
  bool opened = false;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
      opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
      if (!opened) Mix_Quit();
    }
  }
  if (!opened) {
    std::fprintf(stderr, "dodgeroom: no sound device (%s); sound is off\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto device = std::make_shared<Device>();
  Mix_AllocateChannels(Device::FREE_CHANNELS);
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(device)));
}

SdlAudio::SdlAudio(std::shared_ptr<Device> device) : _device(std::move(device)) {}

SdlAudio::~SdlAudio() = default;

std::shared_ptr<AudioClip> SdlAudio::load_clip(const std::filesystem::path& file, ClipKind kind) {
  const std::string name = file.string();
  std::shared_ptr<AudioClip> clip;
  if (kind == ClipKind::STREAM) {
    if (Mix_Music* music = Mix_LoadMUS(name.c_str()))
      clip = std::make_shared<SdlClip>(name, music, _device);
  } else if (Mix_Chunk* chunk = Mix_LoadWAV(name.c_str())) {
    clip = std::make_shared<SdlClip>(name, chunk, _device);
  }
  // A missing file is a lookup that found nothing; a file that does not decode is a fault.
  if (std::error_code ec; !clip && std::filesystem::is_regular_file(file, ec))
    std::fprintf(stderr, "dodgeroom: cannot decode the sound %s (%s); playing on without it\n",
                 name.c_str(), Mix_GetError());
  return clip;
}

std::unique_ptr<AudioPlayer> SdlAudio::create_player() {
  return std::make_unique<Player>(_device);
}

void SdlAudio::play_oneshot(const std::shared_ptr<AudioClip>& clip, float volume,
                            StereoGains gains) {
  const SdlClip* sdl = as_sdl(clip);
  if (!sdl || !sdl->chunk) return;
  // Under the device's lock, so that not a sample of it sounds at the channel's old level
  // or in the old place. Full level in both ears takes the channel's panning away.
  SDL_LockAudio();
  const int channel = _device->play_free(sdl->chunk);
  if (channel >= 0) {
    Mix_Volume(channel, mixer_level(volume));
    auto ear = [](float gain) {
      return static_cast<Uint8>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255));
    };
    Mix_SetPanning(channel, ear(gains.left), ear(gains.right));
  }
  SDL_UnlockAudio();
  if (channel >= 0) _oneshots.push_back(OneShot{channel, clip});
}

void SdlAudio::set_paused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void SdlAudio::update() {
  std::erase_if(_oneshots, [](const OneShot& shot) {
    const SdlClip* sdl = as_sdl(shot.clip);
    return !Mix_Playing(shot.channel) || Mix_GetChunk(shot.channel) != sdl->chunk;
  });
  // Paused sound has not ended.
  if (_paused) return;
  // A handler may create or destroy players: walk a copy and skip the ones gone since.
  const std::vector<Player*> players = _device->players;
  for (Player* p : players) {
    const auto& live = _device->players;
    if (std::find(live.begin(), live.end(), p) != live.end()) p->poll();
  }
}

}  // namespace engine
