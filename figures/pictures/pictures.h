// The built-in pictures' resources: every figure set, the main window's own picture, icon and close cross.
#pragma once

// Registers the resources under :/pictures. Linking vz_pictures already does this
// at start-up; calling it again is harmless, for code that wants to be explicit.
void vzInitPictures();
