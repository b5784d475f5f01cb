#pragma once
// Fault injection for tests that end a process midway through its file changes, as a crash
// would. Every change to the file system made through this layer (creating, writing, cutting
// or flushing a file, creating a folder, renaming, deleting, flushing a folder) is one step.
#include <cstdint>
#include <optional>

namespace platform {

// The exit code of a process ended by its step limit.
inline constexpr int kFileStepLimitExitCode = 86;

// With a limit set, the process ends at once (no destructors, no buffers flushed) instead of
// taking step `steps` + 1. nullopt switches it off.
void SetFileStepLimitForTests(std::optional<std::uint64_t> steps);

// Called by the layer before each step.
void CountFileStep();

}  // namespace platform
