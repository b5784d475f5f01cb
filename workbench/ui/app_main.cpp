/*
 * Registers CQuarnelApp as the toolkit application and the program's entry point.
 */
#include "workbench/ui/quarnel_app.h"

wxIMPLEMENT_APP(workbench::CQuarnelApp);
