// Text tables of any bytes (after the first input byte), read as "langeng.json" is read: the in-place reader
// must stop inside the text, every string it yields must lie inside the text (it is unescaped where it
// stands), and the table built from it must answer a lookup of each of its own source texts.
#include <cstdint>
#include <span>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "workbench/core/json_reader.h"
#include "workbench/core/lang_table.h"

namespace {

struct Text {
    const char* begin;
    const char* end;  // the terminating zero
};

void CheckStringsInside(const workbench::JsonValue& value, const Text& text, int depth) {
    if (depth > workbench::kJsonStackSize + 1) __builtin_trap();
    const auto inside = [&](const char* string) {
        if (string < text.begin || string > text.end) __builtin_trap();
        for (const char* at = string; *at != '\0'; ++at)
            if (at >= text.end) __builtin_trap();
    };
    if (const char* string = value.ToString()) inside(string);
    if (value.Tag() != workbench::JsonTag::Array && value.Tag() != workbench::JsonTag::Object) return;
    for (const workbench::JsonNode* node = value.ToNode(); node != nullptr; node = node->next) {
        if (value.Tag() == workbench::JsonTag::Object)
            inside(static_cast<const workbench::JsonMember*>(node)->key);
        CheckStringsInside(node->value, text, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    std::vector<char> text(input->begin(), input->end());
    text.push_back('\0');
    {
        workbench::JsonZonePool pool;
        workbench::JsonValue top;
        char* end = text.data();
        const Text whole{text.data(), text.data() + input->size()};
        const workbench::JsonError error = workbench::ParseJsonInSitu(text.data(), end, top, pool);
        if (end < whole.begin || end > whole.end) __builtin_trap();
        if (error == workbench::JsonError::Ok) CheckStringsInside(top, whole, 0);
    }
    text.assign(input->begin(), input->end());
    text.push_back('\0');
    workbench::CLangTable table;
    if (table.ParseJson(text.data()) != workbench::LangLoadResult::Loaded) return 0;
    for (int i = 0; i < table.Count(); ++i) {
        const std::u16string& source = table.Record(i).texts[workbench::CLangTable::kSourceMember];
        const int found = table.FindTranslation(source);
        if (found >= table.Count() || found > i) __builtin_trap();
    }
    return 0;
}
