#include "window_manager.h"

#include <wx/time.h>
#include <wx/uiaction.h>

#include "window_fixture.h"

// Last: Xlib defines names (None, Success, Status) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace windowtests {

namespace {

// Xlib's error handler is one for the process, and its default ends the process. A window this
// connection asks about may be gone by then (a box answered in between): such errors of ours
// are dropped, the toolkit's go on to its own handler.
Display* g_ownDisplay = nullptr;
XErrorHandler g_toolkitHandler = nullptr;

int DropOwnErrors(Display* display, XErrorEvent* error) {
    if (display == g_ownDisplay) return 0;
    return g_toolkitHandler != nullptr ? g_toolkitHandler(display, error) : 0;
}

}  // namespace

struct WindowManager::Connection {
    Display* display = XOpenDisplay(nullptr);
    Connection() {
        if (display == nullptr) return;
        g_ownDisplay = display;
        g_toolkitHandler = XSetErrorHandler(DropOwnErrors);
    }
    ~Connection() {
        if (display == nullptr) return;
        XSync(display, False);
        XSetErrorHandler(g_toolkitHandler);
        g_ownDisplay = nullptr;
        XCloseDisplay(display);
    }
    Atom Named(const char* name) const { return XInternAtom(display, name, False); }

    // A property of `window` as a list of 32-bit items.
    std::vector<unsigned long> Items(Window window, const char* property, Atom type) const {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> items;
        if (XGetWindowProperty(display, window, Named(property), 0, 4096, False, type, &actualType, &format,
                               &count, &after, &data) == Success &&
            data != nullptr && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        if (data != nullptr) XFree(data);
        return items;
    }

    std::string Title(Window window) const {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(display, window, Named("_NET_WM_NAME"), 0, 4096, False, Named("UTF8_STRING"),
                               &actualType, &format, &count, &after, &data) == Success &&
            data != nullptr)
            title.assign(reinterpret_cast<const char*>(data), count);
        if (data != nullptr) XFree(data);
        return title;
    }
};

WindowManager::WindowManager() : m_connection(std::make_unique<Connection>()) {
    if (m_connection->display == nullptr) return;
    m_process = std::make_unique<testsupport::ChildProcess>(QUARNEL_OPENBOX_PROGRAM,
                                                            std::vector<std::string>{"--sm-disable"});
    const Window root = DefaultRootWindow(m_connection->display);
    const ::testing::AssertionResult up = WaitUntil(
        [&] { return !m_connection->Items(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty(); },
        "the window manager to come up");
    m_running = up;
    if (!up) ADD_FAILURE() << up.message();
    StartedWorkbench::Settle(200);
}

// The process goes with its object; the windows it managed stay on the screen.
WindowManager::~WindowManager() {
    if (m_connection->display != nullptr)
        XDeleteProperty(m_connection->display, DefaultRootWindow(m_connection->display),
                        m_connection->Named("_NET_SUPPORTING_WM_CHECK"));
    m_process.reset();
    if (m_connection->display == nullptr) return;
    // The focus it had set may be gone with it: give the keyboard back to the window under the
    // pointer, as a bare X server starts, or the keys of later tests reach no window.
    XSetInputFocus(m_connection->display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(m_connection->display, False);
}

std::vector<ManagedWindow> WindowManager::Stacking() const {
    std::vector<ManagedWindow> windows;
    if (m_connection->display == nullptr) return windows;
    const Window root = DefaultRootWindow(m_connection->display);
    const Atom above = m_connection->Named("_NET_WM_STATE_ABOVE");
    for (const unsigned long id : m_connection->Items(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
        ManagedWindow window;
        window.id = id;
        window.title = m_connection->Title(id);
        Window owner = 0;
        if (XGetTransientForHint(m_connection->display, id, &owner)) window.owner = owner;
        for (const unsigned long state : m_connection->Items(id, "_NET_WM_STATE", XA_ATOM))
            if (state == above) window.keptAbove = true;
        windows.push_back(window);
    }
    return windows;
}

unsigned long WindowManager::ActiveWindow() const {
    if (m_connection->display == nullptr) return 0;
    const std::vector<unsigned long> active =
        m_connection->Items(DefaultRootWindow(m_connection->display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

void WindowManager::RequestClose(unsigned long window) const {
    if (m_connection->display == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_connection->Named("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_connection->Named("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_connection->display, window, False, NoEventMask, &event);
    XFlush(m_connection->display);
}

namespace {

// The caption of the program's own boxes in both languages; the dialogs have titles of their own.
constexpr const char* kBoxCaption = "Quarnel";

}  // namespace

const ManagedWindow* KeptAbove(const std::vector<ManagedWindow>& stack) {
    for (const ManagedWindow& window : stack)
        if (window.keptAbove) return &window;
    return nullptr;
}

BoxWatcher::BoxWatcher(const WindowManager& manager, std::string screenshot, int key)
    : m_manager(manager), m_screenshot(std::move(screenshot)), m_key(key) {
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    m_poll.Start(100);
}

void BoxWatcher::Look() {
    const std::vector<ManagedWindow> stack = m_manager.Stacking();
    const ManagedWindow* kept = KeptAbove(stack);
    const ManagedWindow* box = nullptr;
    for (const ManagedWindow& window : stack)
        if (window.owner != 0 && !window.keptAbove && window.title == kBoxCaption) box = &window;
    const auto now = std::chrono::steady_clock::now();
    if (box == nullptr || box->id != m_box) {
        m_box = box ? box->id : 0;
        m_boxSince = now;
        m_keyPressed = false;
        m_closeRequested = false;
        return;
    }
    if (!m_keyPressed) {
        const SeenBox look{stack.back().id == box->id, kept != nullptr && box->owner == kept->id,
                           m_manager.ActiveWindow() == box->id};
        // The window manager stacks and focuses a new box in its own time.
        const bool placed = look.onTop && look.focused && (kept == nullptr || look.ownedByKeptAbove);
        if (!placed && now - m_boxSince < kStateDeadline) return;
        seen.push_back(look);
        if (seen.size() == 1 && !m_screenshot.empty()) {
            m_poll.Stop();
            CaptureScreen(m_screenshot);
            m_poll.Start(100);
        }
        wxUIActionSimulator keys;
        keys.Char(m_key);
        m_keyPressed = true;
        m_keyAt = now;
        m_closeRequested = !placed;
        if (!placed) m_manager.RequestClose(box->id);  // the key went elsewhere
    } else if (!m_closeRequested && now - m_keyAt > kStateDeadline) {
        m_closeRequested = true;
        m_manager.RequestClose(box->id);
    }
}

}  // namespace windowtests
