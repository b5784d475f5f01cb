// The toolkit is started once for all window tests; each test runs the workbench's start-up
// itself and closes the main window again.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "workbench/ui/quarnel_app.h"

wxIMPLEMENT_APP_NO_MAIN(workbench::CQuarnelApp);

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv)) return 2;
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
