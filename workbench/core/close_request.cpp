#include "workbench/core/close_request.h"

#include "platform/message_sink.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

bool MainWindowMayClose() {
    if (!g_bBusy && !g_bBatchRunning) return true;
    platform::ShowMessage({platform::MessageForm::Application,
                           Translate("正在处理数据包中……请等待处理完成后再关闭！"), "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Warning});
    return false;
}

}  // namespace workbench
