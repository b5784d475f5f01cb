/*
 * Loads the language table from a JSON file and finds translations in it. LoadFile picks the
 * reader by extension, and LoadJsonFile reads the file into a padded buffer. ParseJson then fills
 * two parallel vectors: m_records holds each record's texts, and m_sourceCrcs holds the check
 * value of its source member at the same index. AddRecord and SetMember keep those indices in
 * step. FindTranslation searches the check values.
 */
#include "workbench/core/lang_table.h"

#include <algorithm>
#include <cstdio>

#include "engine/alloc_or_warn.h"
#include "engine/path_utils.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "workbench/core/lang_crc64.h"
#include "workbench/core/text_utf16.h"

namespace workbench {

LangLoad CLangTable::LoadFile(const std::filesystem::path& path) {
    if (engine::PathGetExtension(platform::Utf8FromPath(path)) == "json") return LoadJsonFile(path);
    return {LangLoadResult::UnknownFormat, {}};
}

LangLoad CLangTable::LoadJsonFile(const std::filesystem::path& path) {
    // Anything that is not a regular file counts as Missing, a folder included.
    if (!platform::IsRegularFile(path)) return {LangLoadResult::Missing, {}};
    const std::optional<std::vector<std::uint8_t>> content = platform::ReadWholeFile(path);
    if (!content) return {LangLoadResult::Unreadable, {}};
    // The zero bytes behind the content end the text for the parser.
    engine::Expected<engine::ByteBuffer> buffer = engine::AllocateBuffer(content->size() + 256);
    if (!buffer) return {LangLoadResult::OutOfMemory, {buffer.Error()}};
    std::copy(content->begin(), content->end(), buffer->begin());
    return {ParseJson(reinterpret_cast<char*>(buffer->data())), {}};
}

LangLoadResult CLangTable::ParseJson(char* text) {
    // The table is emptied before parsing, so ParseError and NotAnArray leave it empty. Missing
    // and Unreadable leave the previous table in place.
    Clear();
    m_parseError.clear();
    JsonZonePool pool;
    JsonValue top;
    char* end = text;
    const JsonError error = ParseJsonInSitu(text, end, top, pool);
    if (error != JsonError::Ok) {
        char line[96];
        // The offset is where the parser stopped, in bytes from the start of the text.
        std::snprintf(line, sizeof line, "%s at %td", JsonErrorText(static_cast<int>(error)), end - text);
        m_parseError = line;
        std::fprintf(stderr, "%s\n", line);
        return LangLoadResult::ParseError;
    }
    if (top.Tag() != JsonTag::Array || top.ToNode() == nullptr) return LangLoadResult::NotAnArray;

    std::size_t objects = 0;
    for (const JsonNode* element = top.ToNode(); element != nullptr; element = element->next)
        objects += element->value.Tag() == JsonTag::Object ? 1 : 0;
    m_records.reserve(objects);
    m_sourceCrcs.reserve(objects);

    for (const JsonNode* element = top.ToNode(); element != nullptr; element = element->next) {
        if (element->value.Tag() != JsonTag::Object) continue;
        int position = 0;
        // Members are taken by order, not by name. A record is added at an object's first member,
        // so an empty object adds none. Members past the eighth are dropped, and a non-string
        // value becomes empty text.
        for (const JsonNode* member = element->value.ToNode(); member != nullptr; member = member->next) {
            const char* string = member->value.ToString();
            std::u16string memberText = string ? Utf16FromTableText(string) : std::u16string();
            if (position == 0) AddRecord();
            if (position < static_cast<int>(LangRecord{}.texts.size()))
                SetMember(position, std::move(memberText));
            ++position;
        }
    }
    return LangLoadResult::Loaded;
}

int CLangTable::FindTranslation(std::u16string_view text) const {
    if (text.empty()) return -1;
    // This is computed as SetMember computes a stored source, so an identical text gives an
    // identical value.
    const std::uint64_t crc = LangCrc64(text);
    const auto found = std::find(m_sourceCrcs.begin(), m_sourceCrcs.end(), crc);
    if (found == m_sourceCrcs.end()) return -1;
    const int index = static_cast<int>(found - m_sourceCrcs.begin());
    const LangRecord& record = m_records[static_cast<std::size_t>(index)];
    const std::u16string& translation = record.texts[kTranslationMember];
    if (translation.empty() || translation == record.texts[kSourceMember]) return -1;
    return index;
}

void CLangTable::Clear() {
    m_records.clear();
    m_sourceCrcs.clear();
}

void CLangTable::AddRecord() {
    m_records.emplace_back();
    // The check value stays 0 when the record never receives a source member.
    m_sourceCrcs.push_back(0);
}

void CLangTable::SetMember(int position, std::u16string text) {
    // A call before any AddRecord, or with a position outside the eight texts, is silently
    // ignored.
    if (m_records.empty() || position < 0 || position >= static_cast<int>(LangRecord{}.texts.size())) return;
    if (position == kSourceMember) m_sourceCrcs.back() = LangCrc64(text);
    m_records.back().texts[static_cast<std::size_t>(position)] = std::move(text);
}

}  // namespace workbench
