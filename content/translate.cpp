#include "content/translate.h"

#include <mutex>

namespace content {
namespace {

std::mutex g_translatorMutex;
Translator g_translator;

}  // namespace

std::string Translate(std::string_view text) {
    // The translator is called outside the lock: it may show a box that waits for the UI
    // thread, which may itself be translating.
    Translator translator;
    {
        std::lock_guard lock(g_translatorMutex);
        translator = g_translator;
    }
    return translator ? translator(text) : std::string(text);
}

void SetTranslator(Translator translator) {
    std::lock_guard lock(g_translatorMutex);
    g_translator = std::move(translator);
}

}  // namespace content
