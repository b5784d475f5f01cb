#pragma once
// A window manager (openbox) on the tests' X server for as long as it lives, and what it
// reports of the windows: stacking, keeping above, owners and the keyboard focus belong to the
// window manager, as on a user's desktop, and a bare X server has none of them.
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace windowtests {

// A top-level window as the window manager lists it.
struct ManagedWindow {
    unsigned long id = 0;
    std::string title;
    unsigned long owner = 0;  // the window it is transient for; 0 when none
    bool keptAbove = false;
};

class WindowManager {
  public:
    // Started and running once this returns (false Running() when it did not come up).
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() const { return m_running; }

    // The managed windows from the bottom of the stack to its top.
    std::vector<ManagedWindow> Stacking() const;
    // The window with the keyboard focus as the window manager sees it; 0 when none.
    unsigned long ActiveWindow() const;
    // Asks `window` to close as the window manager's close button does.
    void RequestClose(unsigned long window) const;

  private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<testsupport::ChildProcess> m_process;
    bool m_running = false;
};

// The first window kept above the others in `stack`, else null.
const ManagedWindow* KeptAbove(const std::vector<ManagedWindow>& stack);

// Every box that comes up while this lives is looked at once the window manager has placed it
// (on top, with the focus, owned by the window kept above when there is one), or once the
// deadline says it never will: is it the top of the stack, owned by the window kept above, with
// the focus? Then `key` is pressed, which answers it only when it has the focus; a box that
// stays is closed as the window manager's close button would. The screen is captured into
// `screenshot` with the first box up (none when empty).
class BoxWatcher {
  public:
    struct SeenBox {
        bool onTop = false;
        bool ownedByKeptAbove = false;
        bool focused = false;
    };

    BoxWatcher(const WindowManager& manager, std::string screenshot, int key);

    std::vector<SeenBox> seen;
    // Whether a box is up, as last looked.
    bool BoxUp() const { return m_box != 0; }

  private:
    void Look();

    const WindowManager& m_manager;
    std::string m_screenshot;
    int m_key;
    unsigned long m_box = 0;
    std::chrono::steady_clock::time_point m_boxSince;
    std::chrono::steady_clock::time_point m_keyAt;
    bool m_keyPressed = false;
    bool m_closeRequested = false;
    wxTimer m_poll;
};

}  // namespace windowtests
