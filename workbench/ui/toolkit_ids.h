#pragma once
// Command numbers are the program's logical ids; the toolkit gets ids below 32768, since
// Windows reads them as signed 16-bit numbers.
#include <cstdint>
#include <optional>

namespace workbench {

int ToolkitIdFor(std::uint32_t command);
std::optional<std::uint32_t> CommandForToolkitId(int toolkitId);

}  // namespace workbench
