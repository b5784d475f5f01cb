#pragma once
// The printf conversion specifications of a text, so that a translated format string is used
// only with the arguments its source was written for.
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

// Every specification in order, as written ("%d", "%.8X"); "%%" is not one.
std::vector<std::string> ConversionSpecifications(std::string_view text);

bool SameConversionSpecifications(std::string_view source, std::string_view translation);

}  // namespace workbench
