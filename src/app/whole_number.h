// A whole number as typed in a setting or an argument: digits only, and no more than fits.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane::app {

// Nothing for an empty text, a sign, a blank or a value past 18446744073709551615: strtoull
// would take the first three and wrap the last around.
std::optional<uint64_t> WholeNumber(std::string_view text);

}  // namespace korvane::app
