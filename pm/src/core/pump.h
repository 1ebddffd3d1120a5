// Runs the message loop without blocking, for tests that create windows and drive them.
#pragma once

namespace pm {

enum class PumpResult { Idle, Quit };

// Retrieves and dispatches every message that is ready now (posted, input, WM_PAINT, due
// timers) until none is left: Idle. Stops at WM_QUIT, which it consumes: Quit. Throws
// std::runtime_error after max_messages, so that a test whose windows keep posting fails
// instead of hanging.
PumpResult pump_until_idle(int max_messages = 100000);

} // namespace pm
