// The agent's texts are immutable and shared between the queue, the server and transfers.
#pragma once

#include <memory>
#include <string>

namespace pm::x11 {

using SharedText = std::shared_ptr<const std::string>;

} // namespace pm::x11
