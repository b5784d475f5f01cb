#pragma once
// The rules of the batch parameter dialogs (330 import, 332 export) and of the progress dialog's
// prepare step and text, without windows: the dialogs hand their fields in, these say what the
// batch globals become and whether the dialog may close.
#include <array>
#include <cstdint>
#include <string>

namespace workbench {

// What the parameter dialogs leave behind (the batch kind, folder and range texts).
// The values stay as entered even when a dialog is kept open or cancelled.
struct BatchParameters {
    std::uint32_t kind = 0;  // BatchKind: 0 pictures, 1 sounds, 2 data blocks, 3 models
    std::string folder;      // without trailing separators
    std::string rangeFirst;
    std::string rangeLast;
};

// The kind radios 1015, 1016, 1017 and 1018 in that order (not their order on the screen).
using KindRadios = std::array<bool, 4>;

struct ImportDialogFields {
    KindRadios kinds{};
    std::string folder;  // edit 1009
};

struct ExportDialogFields {
    KindRadios kinds{};
    std::string rangeFirst;  // edit 1002
    std::string rangeLast;   // edit 1003
    std::string folder;      // edit 1009
};

// The first selected radio gives the kind; none selected keeps `previous`.
std::uint32_t KindFromRadios(const KindRadios& kinds, std::uint32_t previous);

// The OK button of dialog 330: true closes it with IDOK; false has shown why it stays open.
bool AcceptImportDialog(const ImportDialogFields& fields, BatchParameters& parameters);
// The OK button of dialog 332: the folder is checked before the range fields.
bool AcceptExportDialog(const ExportDialogFields& fields, BatchParameters& parameters);

// The titles of the folder dialog of button 1010.
std::string ImportFolderPromptTitle();
std::string ExportFolderPromptTitle();

struct BatchRange {
    std::uint32_t first = 1;
    std::uint32_t last = 1;
};

// The range a batch runs over (UM_PREPARE_BATCH): every pack for an import; for an export the
// numbers the range texts begin with, clamped to 1..packCount, an end below the start becoming
// the start. A negative number reads as larger than any pack count.
BatchRange PrepareBatchRange(bool import, const std::string& rangeFirst, const std::string& rangeLast,
                             std::uint32_t packCount);

// Static 1012: the import's status line, or "导出  done/total" for an export.
std::string ProgressText(bool import, const std::string& status, std::uint32_t done, std::uint32_t total);

}  // namespace workbench
