#pragma once

namespace engine {

// How a looping tween repeats: Restart jumps back to the start each time; Yoyo plays forward,
// then backward (in reverse time, so the easing mirrors), and so on; Incremental starts each
// loop where the last one ended, adding the change again.
enum class LoopType { Restart, Yoyo, Incremental };

}  // namespace engine
