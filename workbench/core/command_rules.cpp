#include "workbench/core/command_rules.h"

#include "resources/resource_ids.h"
#include "workbench/core/language_commands.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

namespace cmd = resources::command;

enum class Rule { NeedsFile, NeedsFrame, Save, Revert, PackLoaded, Never, GamePathSet, Always, NoHandler };

Rule TreeRule(std::uint32_t command) {
    switch (command) {
        case cmd::kNextPack:
        case cmd::kPrevPack:
        case cmd::kFirstPack:
        case cmd::kLastPack:
        case cmd::kGoToPack:
        case cmd::kGoToFrame:
        case cmd::kBatchImport:
        case cmd::kBatchExport:
            return Rule::NeedsFile;
        case cmd::kImport:
        case cmd::kExport:
            return Rule::NeedsFrame;
        case cmd::kSave:
            return Rule::Save;
        case cmd::kRevert:
            return Rule::Revert;
        case cmd::kOpenGameFolder:
        case cmd::kBatchG1lToOgg:
        case cmd::kBatchOggToG1l:
            return Rule::Always;
        // The preview's own commands (data blocks, forced import) are not reached from the tree.
        default:
            return Rule::NoHandler;
    }
}

Rule PreviewRule(std::uint32_t command) {
    switch (command) {
        case cmd::kNextPack:
        case cmd::kPrevPack:
        case cmd::kFirstPack:
        case cmd::kLastPack:
        case cmd::kGoToPack:
        case cmd::kBatchImport:
        case cmd::kBatchExport:
            return Rule::NeedsFile;
        case cmd::kPrevFrame:
        case cmd::kNextFrame:
        case cmd::kGoToFrame:
        case cmd::kImport:
        case cmd::kExport:
            return Rule::NeedsFrame;
        case cmd::kSave:
            return Rule::Save;
        case cmd::kRevert:
            return Rule::Revert;
        case cmd::kForceImport:
            return Rule::Never;
        case cmd::kImportDataBlock:
        case cmd::kExportDataBlock:
            return Rule::PackLoaded;
        case cmd::kOpenGameFolder:
        case cmd::kBatchG1lToOgg:
        case cmd::kBatchOggToG1l:
        case cmd::kSwitchMediaFolder:
            return Rule::Always;
        default:
            return Rule::NoHandler;
    }
}

// The main frame and the application, for what the active pane has no rule of its own.
Rule FrameRule(std::uint32_t command) {
    switch (command) {
        case cmd::kChangeGamePath:
            return Rule::GamePathSet;
        case cmd::kPrevFrame:
        case cmd::kNextFrame:
            return Rule::NeedsFrame;
        case cmd::kCommunityHome:
        case cmd::kCommunityMods:
        case cmd::kAbout:
        case cmd::kExit:
        case cmd::kLanguageChinese:
        case cmd::kLanguageEnglish:
            return Rule::Always;
        default:
            return Rule::NoHandler;
    }
}

bool Allows(Rule rule) {
    switch (rule) {
        case Rule::NeedsFile:
            return g_bFileOpen;
        case Rule::NeedsFrame:
            return g_bFrameCmds;
        case Rule::Save:
            return g_bCanSave;
        case Rule::Revert:
            return g_bCanRevert;
        case Rule::PackLoaded:
            return g_bPackLoaded;
        case Rule::GamePathSet:
            return g_bGamePathSet;
        case Rule::Always:
            return true;
        case Rule::Never:
        case Rule::NoHandler:
            return false;
    }
    return false;
}

}  // namespace

bool CommandEnabled(std::uint32_t command, Pane active) {
    const Rule paneRule = active == Pane::Tree ? TreeRule(command) : PreviewRule(command);
    if (paneRule != Rule::NoHandler && paneRule != Rule::Always) return Allows(paneRule);
    const Rule frameRule = FrameRule(command);
    if (frameRule != Rule::NoHandler) return Allows(frameRule);
    return Allows(paneRule);
}

std::optional<bool> CommandChecked(std::uint32_t command) {
    if (command == cmd::kLanguageChinese) return LanguageChineseChecked();
    if (command == cmd::kLanguageEnglish) return LanguageEnglishChecked();
    return std::nullopt;
}

}  // namespace workbench
