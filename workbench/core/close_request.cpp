/*
 * Decides whether the main window may close: the plain form refuses while a save or batch runs,
 * and the other form then settles unsaved edits with a yes/no/cancel question.
 */
#include "workbench/core/close_request.h"

#include "content/failure_boxes.h"
#include "platform/message_sink.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

bool MainWindowMayClose() {
    if (!g_bBusy && !g_bBatchRunning) return true;
    content::ShowWarning(Translate("正在处理数据包中……请等待处理完成后再关闭！"), {},
                         content::TextForm::AsItStands);
    return false;
}

bool MainWindowMayClose(const SaveEditsForClose& saveEdits) {
    if (!MainWindowMayClose()) return false;
    if (!g_bCanSave) return true;
    const platform::MessageAnswer answer = platform::ShowMessage(
        {platform::MessageForm::Application, Translate("打开的文件还有未保存的修改。关闭前是否保存？"), "",
         platform::MessageButtons::YesNoCancel, platform::MessageIcon::Question});
    // Cancel, and any other answer such as a closed box, keeps the window open; Yes leaves the
    // decision to whether the save succeeded.
    switch (answer) {
        case platform::MessageAnswer::Yes:
            return saveEdits();
        case platform::MessageAnswer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace workbench
