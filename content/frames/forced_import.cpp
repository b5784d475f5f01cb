/*
 * Runs the forced texture import: the picture the user chooses replaces the shown texture through
 * ImportPictureIntoTexture with the size test turned off, and the outcome's failures are shown.
 * With logOut, a successful import also writes the texture alone, in a one-member copy of its G1T
 * parent, to a per-pack, per-frame file under the program folder. SingleTextureContainer builds
 * that copy by resolving the parent one level up and rebuilding a node that holds only this
 * texture.
 */
#include "content/frames/forced_import.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "content/failure_boxes.h"
#include "content/frames/frame_import_core.h"
#include "content/frames/frame_messages.h"
#include "content/frames/shown_frame_node.h"
#include "engine/engine_boxes.h"
#include "engine/g1t_container.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"

namespace content {
namespace {

constexpr std::string_view kNotATextureText = "读取当前图片格式失败！";
// The pack writer's own text: the copy is a container like any other.
constexpr std::string_view kCopyUnwritableText = "数据包写入失败！\r\n";

bool WriteFaceTempCopy(engine::CPackTree& pack, const ShownFrame& shown) {
    const std::optional<engine::ByteBuffer> container =
        SingleTextureContainer(pack, pack.frames[shown.frameNumber - 1]);
    if (!container) return true;  // a texture outside a G1T container has no copy
    const std::filesystem::path target = FaceTempPath(shown.packNumber, shown.frameNumber);
    // Missing folders are created first; a failure in either step returns false, and the caller
    // then warns with the copy's path.
    return platform::CreateFolders(target.parent_path()) &&
           platform::ReplaceFileAtomically(target, *container);
}

}  // namespace

std::filesystem::path FaceTempPath(std::uint32_t packNumber, std::uint32_t frameNumber) {
    char folder[16];
    char name[24];
    // %.5u pads to at least five digits: pack 42 gives "00042" and frame 7 gives "00007.data"; a
    // number above 99999 keeps all its digits, and both buffers fit the ten digits of any 32-bit
    // value.
    std::snprintf(folder, sizeof folder, "%.5u", packNumber);
    std::snprintf(name, sizeof name, "%.5u.data", frameNumber);
    return platform::ProgramFolder() / "facetemp" / folder / name;
}

std::optional<engine::ByteBuffer> SingleTextureContainer(engine::CPackTree& pack,
                                                         const engine::PackLocator& texture) {
    const engine::PackNode* node = pack.Resolve(texture);
    // At depth 0 there is no level above in which to look for a parent.
    if (!node || texture.depth == 0) return std::nullopt;
    engine::PackLocator parentLocator = texture;
    parentLocator.depth = texture.depth - 1;
    const engine::PackNode* parent = pack.Resolve(parentLocator);
    if (!parent || parent->kind != engine::PackNodeKind::G1tContainer) return std::nullopt;
    // The parent's header names all its textures; the copy's names only this one.
    std::optional<engine::ByteBuffer> header =
        engine::G1tHeaderOfOneMember(parent->header, texture.path[texture.depth], pack.order);
    if (!header) return std::nullopt;
    engine::PackNode copy;
    copy.kind = parent->kind;
    copy.header = std::move(*header);
    copy.compression = parent->compression;
    // The texture is the copy's only child, and RebuildNode writes the stored container into
    // copy.data.
    copy.children.push_back(*node);
    const engine::Outcome rebuilt = pack.RebuildNode(copy);
    // The rebuild's failures are shown whether or not it succeeded.
    ShowFailures(rebuilt.failures);
    if (!rebuilt) return std::nullopt;
    return std::move(copy.data);
}

FrameTransferResult ForceImportFrame(engine::CPackTree& pack, const ShownFrame& shown, bool importRaw,
                                     bool logOut, FilePrompts& prompts, FrameTransferMemory& memory) {
    const engine::PackNode* node = ShownFrameNode(pack, shown.frameNumber);
    if (!node || node->kind != engine::PackNodeKind::Texture) {
        engine::ShowEngineWarning(kNotATextureText);
        return FrameTransferResult::Refused;
    }
    FileDialogRequest request;
    request.filter = std::string(kPictureOpenFilter);
    request.mustExist = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseOpenFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;
    memory.lastPath = platform::Utf8FromPath(*chosen);

    const FrameCoreOutcome imported = ImportPictureIntoTexture(
        pack, pack.frames[shown.frameNumber - 1], *chosen, {.importRaw = importRaw, .sizeMustMatch = false});
    ShowFailures(FrameCoreFailures(imported, *chosen));
    if (imported.result != FrameCoreResult::Done) return FrameTransferResult::Refused;
    // A copy that cannot be written only warns; the import itself still returns Done.
    if (logOut && !WriteFaceTempCopy(pack, shown))
        engine::ShowEngineWarning(kCopyUnwritableText,
                                  platform::Utf8FromPath(FaceTempPath(shown.packNumber, shown.frameNumber)));
    return FrameTransferResult::Done;
}

}  // namespace content
