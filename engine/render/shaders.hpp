#pragma once

namespace engine::shaders {

extern const char* const SCENE_VS;
extern const char* const SCENE_FS;
extern const char* const DEPTH_VS;
extern const char* const DEPTH_FS;
extern const char* const FULLSCREEN_VS;
extern const char* const SKY_FS;
extern const char* const BRIGHT_FS;
extern const char* const BLUR_FS;
extern const char* const COMPOSITE_FS;

}  // namespace engine::shaders
