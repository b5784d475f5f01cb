/*
 * Each accessor of GuardedText holds the lock for the whole copy or move of its text.
 */
#include "content/batch/batch_state.h"

namespace content {

std::string GuardedText::Get() const {
    const std::lock_guard<std::mutex> held(m_lock);
    return m_text;
}

void GuardedText::Set(std::string text) {
    const std::lock_guard<std::mutex> held(m_lock);
    m_text = std::move(text);
}

}  // namespace content
