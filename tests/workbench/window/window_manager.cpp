#include "window_manager.h"

#include <wx/time.h>
#include <wx/uiaction.h>

#include "window_fixture.h"

// Last: Xlib defines names (None, Success, Status) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace windowtests {

struct WindowManager::Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display != nullptr) XCloseDisplay(display);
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
    const wxLongLong until = wxGetLocalTimeMillis() + 10000;
    while (!m_running && wxGetLocalTimeMillis() < until) {
        m_running = !m_connection->Items(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
        if (!m_running) StartedWorkbench::Settle(50);
    }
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
    if (box == nullptr || box->id != m_box) {
        m_box = box ? box->id : 0;
        m_looks = 0;
        return;
    }
    ++m_looks;
    if (m_looks == 3) {
        seen.push_back({stack.back().id == box->id, kept != nullptr && box->owner == kept->id,
                        m_manager.ActiveWindow() == box->id});
        if (seen.size() == 1 && !m_screenshot.empty()) {
            m_poll.Stop();
            CaptureScreen(m_screenshot);
            m_poll.Start(100);
        }
        wxUIActionSimulator keys;
        keys.Char(m_key);
    } else if (m_looks > 20) {
        m_manager.RequestClose(box->id);
    }
}

}  // namespace windowtests
