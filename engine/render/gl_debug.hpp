#pragma once

namespace engine {

// The driver's own word on what the renderer does wrong: where it has KHR_debug (core
// since GL 4.3), each distinct GL error or warning it reports goes to standard error once.
// On in debug builds, and with --gl-debug in any build.
class GlDebug {
 public:
  // Installs the report in the current context; false where the driver has no KHR_debug.
  static bool install();
};

}  // namespace engine
