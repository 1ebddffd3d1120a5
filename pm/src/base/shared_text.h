// A text shared, never copied, by everyone who reads it: large clipboard texts pass through.
#pragma once

#include <memory>
#include <string>

namespace pm {

// Immutable once made; null where a text may be absent.
using SharedText = std::shared_ptr<const std::string>;

} // namespace pm
