#pragma once
// The program's invoker: calls cross to the UI thread through the toolkit's event queue, which
// every event loop drains, modal ones included (a message box on screen does not stop them).
#include "platform/hand_off_ui_invoker.h"

namespace workbench {

class WxUiInvoker final : public platform::HandOffUiInvoker {
  public:
    ~WxUiInvoker() override;

  protected:
    bool OnUiThread() const override;
    bool Deliver(std::function<void()> job) override;
};

}  // namespace workbench
