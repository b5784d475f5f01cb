#pragma once
// A failure that carries its reason up to the caller that decides how to tell it: the text of
// its message (the message's id), what follows that text, and the kind of box it belongs in.
// Code below that caller returns the failure and shows nothing.
#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

enum class FailureBox {
    EngineWarning,  // the application's box, warning icon: the engine's fixed text as it stands
    Warning,        // the application's box, warning icon: the text translated first
};

struct Failure {
    FailureBox box = FailureBox::Warning;
    std::string_view text;  // the message before translation; a constant that outlives the failure
    std::string detail;     // what follows the text (a path, a format's name), never translated
};

// A value, or the failure that kept a call from giving one.
template <class T>
class Expected {
  public:
    Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Expected(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool HasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    T& operator*() {
        assert(HasValue());
        return std::get<0>(m_state);
    }
    const T& operator*() const {
        assert(HasValue());
        return std::get<0>(m_state);
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

    const Failure& Error() const {
        assert(!HasValue());
        return std::get<1>(m_state);
    }

  private:
    std::variant<T, Failure> m_state;
};

}  // namespace engine
