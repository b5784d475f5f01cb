/*
 * Keeps the installed invoker in an atomic pointer, read afresh on every call, and sends
 * InvokeOnUiThread and PostToUiThread through it, or through a file-level inline invoker when none
 * is set.
 */
#include "platform/ui_invoker.h"

#include <atomic>

namespace platform {
namespace {

InlineUiInvoker g_inlineInvoker;
std::atomic<UiInvoker*> g_invoker{nullptr};

}  // namespace

InvokeOutcome InlineUiInvoker::InvokeSync(std::function<void()> call) {
    call();
    return InvokeOutcome::Ran;
}

bool InlineUiInvoker::Post(std::function<void()> call) {
    // The post runs before it returns, so nothing is ever queued and the answer is always true.
    call();
    return true;
}

UiInvoker& CurrentUiInvoker() {
    UiInvoker* invoker = g_invoker.load();
    return invoker ? *invoker : g_inlineInvoker;
}

void SetUiInvoker(UiInvoker* invoker) { g_invoker.store(invoker); }

InvokeOutcome InvokeOnUiThread(std::function<void()> call) {
    return CurrentUiInvoker().InvokeSync(std::move(call));
}

bool PostToUiThread(std::function<void()> call) { return CurrentUiInvoker().Post(std::move(call)); }

}  // namespace platform
