/*
 * Creates a uniquely named folder under the temporary directory and deletes it with its contents
 * when the object ends. A subclass points the program folder at it for its lifetime. The file
 * helpers write and read whole byte buffers, and writing creates missing parent folders.
 */
#include "tests/support/scratch_folder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/program_folder.h"

namespace testsupport {

ScratchFolder::ScratchFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    // A random number plus a counter shared by every instance keeps names apart across processes
    // and within one process.
    const std::string name = "quarnel-test-" + std::to_string(seed()) + "-" + std::to_string(counter++);
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Owner permissions are added back first so that a test which narrowed them does not block the
    // removal. Errors are ignored so the destructor never throws.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

ScratchProgramFolder::ScratchProgramFolder() { platform::SetProgramFolder(Path()); }
ScratchProgramFolder::~ScratchProgramFolder() { platform::SetProgramFolder({}); }

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check after the write catches a failed open as well as a failed write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // Reads to end of file, so an empty file gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
