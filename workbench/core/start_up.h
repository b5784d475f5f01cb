#pragma once
// What the start-up decides before any window exists: where the settings file is, which
// language was chosen, and which resource set the windows are built from.

namespace workbench {

// Locates "Quarnel.ini", reads [LANGUAGE] "Select" and, for English, switches Translate on and
// takes the English resource module when it loads and matches. Installs Translate for the
// content layer's texts.
void PrepareStartUp();

}  // namespace workbench
