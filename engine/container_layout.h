#pragma once
// What splitting a container yields and what its rebuild knows, shared by every format.
#include <cstdint>
#include <vector>

namespace engine {

struct MemberSpan {
    std::uint64_t offset = 0;  // from the container's start
    std::uint64_t length = 0;
};

// A container whose fields fit its bytes: the length of its header copy and its members.
struct ContainerSplit {
    std::uint64_t headerLength = 0;
    std::vector<MemberSpan> members;
};

// Where the rebuilt members lie, and the rebuilt container's whole length.
struct ContainerLayout {
    std::vector<MemberSpan> members;
    std::uint64_t total = 0;
};

// Every field of a container is a 32-bit word.
inline bool FitsWord(std::uint64_t value) { return value <= UINT32_MAX; }

}  // namespace engine
