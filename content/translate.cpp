#include "content/translate.h"

#include <mutex>

namespace content {
namespace {

std::mutex g_translatorMutex;
Translator g_translator;

}  // namespace

std::string Translate(std::string_view text) {
    std::lock_guard lock(g_translatorMutex);
    return g_translator ? g_translator(text) : std::string(text);
}

void SetTranslator(Translator translator) {
    std::lock_guard lock(g_translatorMutex);
    g_translator = std::move(translator);
}

}  // namespace content
