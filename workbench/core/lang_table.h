#pragma once
// The English text table: records read by position from the objects of "langeng.json", found
// by the check value of their Chinese source text.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/failure.h"
#include "workbench/core/json_reader.h"

namespace workbench {

struct LangRecord {
    // Member 1 is the source text and member 2 its translation; the others are kept unread.
    std::array<std::u16string, 8> texts;
};

// How a load went, so that the caller can decide what to tell the user and whether to retry.
enum class LangLoadResult {
    Loaded,         // the file was read; the table may still be empty (no objects)
    Missing,        // no such file; the table is unchanged
    Unreadable,     // the file exists but cannot be read
    ParseError,     // not valid for the reader; see ParseErrorText
    NotAnArray,     // the top-level value is not a non-empty array
    OutOfMemory,    // the buffer for the file could not be had: the load's failure tells it
    UnknownFormat,  // an extension that no reader handles
};

using LangLoad = engine::Reported<LangLoadResult>;

class CLangTable {
  public:
    static constexpr int kSourceMember = 1;
    static constexpr int kTranslationMember = 2;

    // How the load went, and the boxes to show for it (the allocation failure for OutOfMemory).
    LangLoad LoadFile(const std::filesystem::path& path);
    LangLoad LoadJsonFile(const std::filesystem::path& path);
    // Parses the zero-terminated text in place.
    LangLoadResult ParseJson(char* text);

    // The first record whose source text has the check value of `text` decides; -1 when there
    // is none or its translation is empty or the source itself.
    int FindTranslation(std::u16string_view text) const;

    void Clear();
    void AddRecord();
    void SetMember(int position, std::u16string text);  // in the last record
    void SetSourceText(std::u16string text) { SetMember(kSourceMember, std::move(text)); }
    void SetTranslation(std::u16string text) { SetMember(kTranslationMember, std::move(text)); }

    int Count() const { return static_cast<int>(m_records.size()); }
    const LangRecord& Record(int index) const { return m_records[static_cast<std::size_t>(index)]; }
    // The error text and byte offset of the last parse error, as "bad string at 12".
    const std::string& ParseErrorText() const { return m_parseError; }

  private:
    std::vector<LangRecord> m_records;
    std::vector<std::uint64_t> m_sourceCrcs;
    std::string m_parseError;
};

}  // namespace workbench
