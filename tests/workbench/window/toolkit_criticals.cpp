#include "toolkit_criticals.h"

#include <glib.h>

#include <mutex>

namespace windowtests {
namespace {

std::mutex g_lock;
bool g_recording = false;
std::vector<std::string> g_caught;

std::string FieldText(const GLogField* fields, gsize count, const char* key) {
    for (gsize i = 0; i < count; ++i) {
        if (std::string(fields[i].key) != key || fields[i].value == nullptr) continue;
        const auto* text = static_cast<const char*>(fields[i].value);
        return fields[i].length < 0 ? std::string(text)
                                    : std::string(text, static_cast<std::size_t>(fields[i].length));
    }
    return {};
}

// GTK logs through GLib's structured log, which only a writer function sees; GLib takes one
// writer per process, so it is installed once and records only while an instance lives.
GLogWriterOutput RecordCriticals(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if (level & G_LOG_LEVEL_CRITICAL) {
        const std::lock_guard hold(g_lock);
        if (g_recording)
            g_caught.push_back(FieldText(fields, count, "GLIB_DOMAIN") + ": " +
                               FieldText(fields, count, "MESSAGE"));
    }
    return g_log_writer_default(level, fields, count, data);
}

}  // namespace

ToolkitCriticals::ToolkitCriticals() {
    static std::once_flag installed;
    std::call_once(installed, [] { g_log_set_writer_func(RecordCriticals, nullptr, nullptr); });
    const std::lock_guard hold(g_lock);
    g_caught.clear();
    g_recording = true;
}

ToolkitCriticals::~ToolkitCriticals() {
    const std::lock_guard hold(g_lock);
    g_recording = false;
}

std::vector<std::string> ToolkitCriticals::Messages() const {
    const std::lock_guard hold(g_lock);
    return g_caught;
}

}  // namespace windowtests
