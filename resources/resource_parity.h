#pragma once
// Whether a language set can stand in for the built-in one: the same menus with the same
// commands, the same dialogs with the same controls, the same strings and its pictures.
#include <string>

#include "resources/resource_model.h"

namespace resources {

// Empty when `candidate` matches `builtIn`; otherwise what differs first.
std::string ResourceSetMismatch(const ResourceSet& builtIn, const ResourceSet& candidate);

}  // namespace resources
